#pragma once

#include <QString>
#include <QStringList>

class FormObject;
class FormSession;
class Interpreter;
class Recordset;

// The checks the form-level built-ins share, each filling the error text of event code
// in the system's own words when it fails.
class FormFunctionChecks {
public:
    // The functions that work on the shown form fail in code that runs without one (a
    // database alone, in the headless runner).
    static bool hasForm(const FormSession &session, QString &error);
    // "An object named '%s' does not exist on the form!"
    static FormObject *object(const FormSession &session, const QString &name, QString &error);
    // A number read as event code reads numbers, truncated to an integer:
    // "Parameter %d must be numeric!" with the parameter's position.
    static bool integer(const QString &text, int position, int &value, QString &error);
    // "1" or "0"; false for anything else.
    static bool flag(const QString &text, bool &on);
    // "Function cannot be called in this event" when the running code's event is one of
    // events.
    static bool notInEvent(const Interpreter &interpreter, const QStringList &events, QString &error);
    // A whole statement or table name: "SELECT * FROM [name]" for a name alone.
    static QString selectOf(const QString &sqlOrTable);

    // The field's value in the current record as event code takes it: as shown, except
    // that a decimal number has a "." point whatever the locale shows, so that code can
    // compute with it.
    static QString codeText(Recordset &records, int field);

    // Puts the text into the field of the recordset's current or new record, converted to
    // the field's type; false, the record untouched, with the reason in problem (the
    // conversion's own words, or the engine's error text).
    static bool setField(Recordset &records, int field, const QString &text, QString &problem);

    // The result that stops the run without a message, as cancel() does: the form refused
    // what the code asked (the user cancelled, or a save failed and said why).
    static QString stopRun() { return QStringLiteral("+2rexSv"); }
};
