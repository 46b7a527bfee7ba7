#pragma once

#include <QString>

// Event code of a database that reaches outside it (starts a program, deletes or writes a
// file) asks the user first: allow once, always allow for this database, or refuse. An
// "always" is kept in the settings per database file; a refusal fails the call. Code that
// belongs to no database (a script file run by its own author) is not asked.
class CodePermission {
public:
    enum class Reach { StartProgram, ChangeFiles };
    enum Choice { AllowOnce = 0, AlwaysAllow = 1, Refuse = 2 };

    // Whether the code of the database may do it now; asks unless it is always allowed.
    // what names the program or file as the user is told. On refusal, refusal holds the
    // message for the code's error.
    static bool ask(Reach reach, const QString &database, const QString &what, const QString &action,
                    QString &refusal);

    static bool isAlwaysAllowed(Reach reach, const QString &database);
    static void setAlwaysAllowed(Reach reach, const QString &database, bool on);

    static QString title() { return QStringLiteral("Event Code Permission"); }
    static QStringList choices();

private:
    static QString keyOf(const QString &database);
    static QString wordOf(Reach reach);
};
