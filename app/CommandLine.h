#pragma once

#include <QString>
#include <QStringList>

// The command line a shortcut passes: a database path, then optionally a blank, a switch
// ("/t", "/s", "/q" or "/f", any case), a blank and the name of a table, query or form.
// A POSIX path holds "/", so the switch is only recognised as a whole word: blank, "/",
// one letter, blank, and at least one character after it.
class CommandLine {
public:
    enum Mode { NoMode = 0, TableView = 1, SingleRecord = 2, Query = 3, Form = 4 };

    CommandLine() = default;
    explicit CommandLine(const QString &text);

    // The program's arguments (without the program itself) joined with single blanks.
    static CommandLine fromArguments(const QStringList &arguments);

    QString databasePath() const { return m_databasePath; }
    Mode mode() const { return m_mode; }
    QString name() const { return m_name; }
    bool hasDatabase() const { return !m_databasePath.isEmpty(); }

    // The switch of a mode as it is written: "/t", "/s", "/q" or "/f" ("" for NoMode).
    static QString switchText(Mode mode);

    // The command line written out again, with the database path made absolute against
    // the current folder (for handing to an instance that runs in another folder).
    QString withAbsolutePath() const;

    // Forgets the switch and the name (a target that failed its checks).
    void dropTarget();
    void clear();

private:
    void parse(const QString &text);
    static Mode modeForLetter(QChar letter);

    QString m_databasePath;
    QString m_name;
    Mode m_mode = NoMode;
};
