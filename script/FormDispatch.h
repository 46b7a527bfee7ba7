#pragma once

#include "ScriptArgs.h"

#include <QString>

class Interpreter;

// The form-level side of event code: the built-ins that work on a form's records, data and
// objects, and the [field] and {object} references. The form view implements it and hands
// itself to Interpreter::runCode; the interpreter asks it for every name that the core
// functions do not know.
class FormDispatch {
public:
    virtual ~FormDispatch() = default;

    // Runs the built-in called name (the catalogue's lower-case spelling) with its
    // arguments (args.count of them). Returns false when name is not one of its
    // functions. A failure fills error (without marker); the result may be set as well.
    virtual bool callFunction(Interpreter &interpreter, const QString &name,
                              const ScriptArgs &args, QString &result, QString &error) = 0;

    // The value of a field of the current record; false when the field does not exist.
    virtual bool fieldValue(const QString &field, QString &value) = 0;
    // The current value of a form object; false when no object has that name.
    virtual bool objectValue(const QString &name, QString &value) = 0;

    // A run failed: a wait-message window the code opened must close.
    virtual void closeWaitMessage() {}

    // The database file the code belongs to; "" for code of no database. Code of a
    // database asks the user before it reaches outside it (CodePermission).
    virtual QString databasePath() const { return QString(); }
};
