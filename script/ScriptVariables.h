#pragma once

#include <QString>
#include <QStringView>

// The eleven event-code variables $0 to $9 and $keych. They live for the whole program
// run and are shared by every form and event; names match exactly.
class ScriptVariables {
public:
    // The variable's value, or nullptr when no variable has that name.
    static QString *find(QStringView name);
    static bool set(QStringView name, const QString &value);
    static QString value(QStringView name);
    // Empties all eleven (program start; tests).
    static void reset();
};
