#pragma once

#include <QString>
#include <QStringList>

// The recently used databases: at most four full paths, most recent first, kept in the
// settings group "Recent" as the values "1" to "4" (an empty slot as the empty string).
class RecentList {
public:
    static constexpr int kSize = 4;
    static constexpr int kDisplayLength = 50;

    RecentList() = default;

    // Reads the four values from the settings (materialising absent ones as "").
    void load();
    // Writes all four values, an empty slot as "".
    void save() const;

    // Puts the path at the top; a path already listed (ignoring case) moves up instead of
    // appearing twice; the fifth entry drops out.
    void add(const QString &path);
    void removeAt(int index);
    void clear();

    // The path in slot index (0-based), "" when the slot is empty or out of range.
    QString path(int index) const;
    QStringList paths() const { return m_paths; }
    int count() const { return int(m_paths.size()); }
    bool contains(const QString &path) const;

    // The menu text of slot index: the path shortened for display, without the leading
    // documents folder; "Recent DBs Used" for an empty first slot, "-" for another empty one.
    QString menuText(int index) const;

    // Shortens a path to at most maxLength characters, keeping its start and file name.
    static QString shortenPath(const QString &path, int maxLength = kDisplayLength);
    // The folder whose prefix the menu leaves out (the user's documents folder).
    static QString documentsPrefix();

private:
    int indexOf(const QString &path) const;

    QStringList m_paths;
};
