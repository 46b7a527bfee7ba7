#pragma once

#include "CommandLine.h"

#include <QString>
#include <QStringList>

// One desktop shortcut to a table, stored query or form: a desktop entry named after the
// shortcut in the applications folder, whose Exec line starts the launcher with three
// arguments, the database path, the switch and the item's name. The launcher hands them
// on unchanged, and the main program joins them with blanks and parses the command line.
class ShortcutFile {
public:
    ShortcutFile(const QString &folder, const QString &shortcutName, const QString &databasePath,
                 CommandLine::Mode mode, const QString &itemName);

    // The launcher the shortcut starts; by default dorvane_shrt beside the running program.
    void setLauncher(const QString &path) { m_launcher = path; }
    QString launcher() const { return m_launcher; }
    static QString defaultLauncher();

    // folder/shortcut name.desktop, or "" when the name cannot be a file of the folder
    // (empty, "." or "..", or holding "/" or a NUL).
    QString filePath() const;
    bool exists() const;

    // The launcher's arguments: the database path, the switch and the item's name.
    QStringList arguments() const;
    // True when the main program reads these arguments back as the same database, switch
    // and name. A path holding a blank, a slash, a letter and a blank, or a name with
    // blanks at its ends, would not.
    bool readsBack() const;

    // The desktop entry's text.
    QString content() const;
    // Writes the entry, replacing an old one whole (the old one stays if the write fails);
    // creates the folder if needed. False when the name is unusable, the target does not
    // read back, the launcher is missing or the file cannot be written.
    bool write() const;

private:
    QString m_folder;
    QString m_shortcutName;
    QString m_databasePath;
    CommandLine::Mode m_mode;
    QString m_itemName;
    QString m_launcher;
};
