#pragma once

#include <QString>

// Create Shortcut on the Dbase, Queries and Forms pages: asks whether to go on, for the
// shortcut's name and, for a table, for table or single-record view; asks before
// replacing a shortcut of the same name; writes the desktop entry into the applications
// folder (the ProgramsPath setting) and says how it went. Every prompt goes through the
// dialog service.
class ShortcutCommand {
public:
    enum class Kind { Table = 0, Query = 1, Form = 2 };

    ShortcutCommand(Kind kind, const QString &databasePath, const QString &itemName);

    // The kind word of the messages ("table", "query", "form") and the name offered.
    static QString kindWord(Kind kind);
    static QString defaultShortcutName(Kind kind);

    // The launcher the shortcut starts; by default the one beside the running program.
    void setLauncher(const QString &path) { m_launcher = path; }

    // The whole dialogue. Returns the path of the file written, "" when nothing was.
    QString run();

private:
    bool askShortcutName(QString &name) const;

    Kind m_kind;
    QString m_databasePath;
    QString m_itemName;
    QString m_launcher;
};
