#pragma once

#include <QChar>
#include <QHash>
#include <QString>
#include <QVector>

// The list of built-in functions that event code may call, read from funct.lan beside
// the program. Every five lines of the file form one record:
//   1 display text (the call pattern shown in the code editor)
//   2 function name (trimmed and lower-cased on load)
//   3 parameter counts: "min-max", or one number for both
//   4 category letter
//   5 help text, "{n}" a line break and "{n2}" a blank line
//
// Category letters and the editor list each belongs to:
//   A Date/Time      B Numbers        C Inspection     D Text
//   E Form Object    F List/Combo Box G Records        H Program Flow
//   I Database       J Form           K Files and programs (listed with Database)
//   Z Dialogs and sounds (listed with Program Flow)
class FunctionCatalogue {
public:
    struct Record {
        QString display;
        QString name;
        QChar category;
        QString help;
    };
    struct Entry {
        QString name;
        int minimum = 0;
        int maximum = 0;
    };

    // Reads the file; false (and an empty catalogue) when it cannot be opened.
    bool load(const QString &path);
    // Reads records from text (the file's content).
    void loadText(const QString &text);
    void clear();
    bool isLoaded() const { return m_loaded; }

    // Exact lookup of a lower-cased name: the index of the first entry of that name, or -1.
    int find(const QString &name) const;
    // The interpreter's lookup: the first entry, in file order, equal to name or to
    // "_" + name (never "_msgbox" for "msgbox"); -1 when none.
    int lookup(const QString &name) const;

    int count() const { return m_entries.size(); }
    const Entry &entry(int index) const { return m_entries.at(index); }
    const QVector<Record> &records() const { return m_records; }

    // The editor list a category letter belongs to, e.g. "Functions: Date/Time".
    static QString categoryList(QChar letter);
    // "{n}" becomes "\r\n" and "{n2}" a blank line.
    static QString helpForDisplay(const QString &help);
    // Parses a count line: "2" gives 2 and 2, "1-3" 1 and 3, "-1" -1 and -1.
    static bool parseCounts(const QString &line, int &minimum, int &maximum);

    // The catalogue shared by every interpreter of the program.
    static FunctionCatalogue &shared();
    // Loads the shared catalogue from funct.lan in the program's folder unless it is
    // loaded already; false when the file cannot be read.
    static bool loadShared();
    static QString defaultPath();

private:
    QVector<Entry> m_entries;
    QVector<Record> m_records;
    QHash<QString, int> m_index;
    bool m_loaded = false;
};
