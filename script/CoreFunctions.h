#pragma once

#include "ScriptArgs.h"

#include <QString>

class Interpreter;

// The built-ins that need no form: text, numbers, dates and times, message boxes, sounds,
// running code, starting programs and deleting files. A function reports failure by filling
// error (without marker); Interpreter wraps it.
class CoreFunctions {
public:
    using Function = void (*)(Interpreter &interpreter, const ScriptArgs &args, QString &result,
                              QString &error);

    // The function of that catalogue name, or nullptr when it belongs to the form level.
    static Function find(const QString &name);
    // Whether a function's result stays text in arithmetic (str and the date functions
    // that format).
    static bool isTextResult(const QString &name);
};
