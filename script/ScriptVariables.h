#pragma once

#include <QString>
#include <QStringView>

// The eleven event-code variables $0 to $9 and $keych. They live for the whole program
// run and are shared by every form and event; names match exactly. Each remembers the
// number its text reads as when the evaluator stored one, so loops need not read it again.
class ScriptVariables {
public:
    // The slot of a variable (0 to 10), or -1 when no variable has that name.
    static int index(QStringView name);
    // The variable's value, or nullptr when no variable has that name.
    static const QString *find(QStringView name);
    static bool set(QStringView name, const QString &value);
    static QString value(QStringView name);

    static const QString &valueAt(int index);
    // The text and, when number is given, the number that text reads as.
    static void setAt(int index, const QString &value, const double *number = nullptr);
    static void setAt(int index, QString &&value, const double *number = nullptr);
    // The number the value reads as, when it is known without reading.
    static bool knownNumber(int index, double &number);

    // Empties all eleven (program start; tests).
    static void reset();
};
