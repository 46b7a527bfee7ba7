/*
 * Shared checks and conversions for the form-level built-ins. Each one returns false or nullptr on
 * failure and writes the reason into the caller's error or problem text. They cover having a form,
 * finding an object by name, reading numeric and 0/1 parameters, refusing a call inside given
 * events, turning a table name into a query, and reading and writing a recordset field as text.
 */
#include "FormFunctionChecks.h"

#include "CDBConnection.h"
#include "EngineCursor.h"
#include "EngineError.h"
#include "FieldTypes.h"
#include "FormObject.h"
#include "FormSession.h"
#include "Interpreter.h"
#include "NumberText.h"
#include "Recordset.h"
#include "ScriptNumber.h"
#include "ValueConverter.h"

bool FormFunctionChecks::hasForm(const FormSession &session, QString &error)
{
    if (session.hasForm())
        return true;
    error = QStringLiteral("This function can only be used in the event code of a form.");
    return false;
}

FormObject *FormFunctionChecks::object(const FormSession &session, const QString &name, QString &error)
{
    if (!hasForm(session, error))
        return nullptr;
    // The name is trimmed for the lookup, so " Name " finds Name, but the message quotes the name
    // as it was given.
    FormObject *found = session.object(name.trimmed());
    if (!found)
        error = QStringLiteral("An object named '%1' does not exist on the form!").arg(name);
    return found;
}

bool FormFunctionChecks::integer(const QString &text, int position, int &value, QString &error)
{
    double number = 0;
    if (!ScriptNumber::read(text, number)) {
        error = QStringLiteral("Parameter %1 must be numeric!").arg(position);
        return false;
    }
    value = ScriptNumber::toInt(number);
    return true;
}

bool FormFunctionChecks::flag(const QString &text, bool &on)
{
    // Only the exact texts count: " 1", "true" or "2" fail and leave on unchanged.
    if (text != QLatin1String("1") && text != QLatin1String("0"))
        return false;
    on = text == QLatin1String("1");
    return true;
}

bool FormFunctionChecks::notInEvent(const Interpreter &interpreter, const QStringList &events, QString &error)
{
    const RunContext *run = interpreter.currentRun();
    // With no run under way there is no event to refuse; the event name is compared without regard
    // to case.
    if (run && events.contains(run->eventName, Qt::CaseInsensitive)) {
        error = QStringLiteral("Function cannot be called in this event");
        return false;
    }
    return true;
}

QString FormFunctionChecks::selectOf(const QString &sqlOrTable)
{
    const QString text = sqlOrTable.trimmed();
    // "select" counts only when it is followed by the end, a space or '*'. So "select*from t" is
    // returned as it stands, while "Selections" is taken as a table name.
    if (text.startsWith(QLatin1String("select"), Qt::CaseInsensitive)
        && (text.size() == 6 || text.at(6).isSpace() || text.at(6) == QLatin1Char('*')))
        return text;
    QString name = text;
    // One pair of brackets is removed, so "[Orders]" and "Orders" both become SELECT * FROM
    // [Orders].
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    return QStringLiteral("SELECT * FROM [%1]").arg(name);
}

QString FormFunctionChecks::codeText(Recordset &records, int field)
{
    if (records.fieldType(field) == FieldTypes::Float) {
        const QVariant value = records.fieldValue(field);
        // Only a Float field whose value really holds a double is rewritten; any other value, such
        // as an empty one, keeps the recordset's shown text.
        if (value.metaType().id() == QMetaType::Double)
            return numberToText(value.toDouble());
    }
    return records.fieldText(field);
}

bool FormFunctionChecks::setField(Recordset &records, int field, const QString &text, QString &problem)
{
    EngineCursor *cursor = records.cursor();
    CDBConnection *connection = records.connection();
    // Without a cursor or a connection, or with an index outside 0..fieldCount()-1, the engine's
    // generic failure text is reported.
    if (!cursor || !connection || field < 0 || field >= records.fieldCount()) {
        problem = CDBConnection::errorMessage(EngineError::Fail);
        return false;
    }
    const QVariant value = connection->converter().toValue(records.fieldType(field), records.fieldDefinedSize(field),
                                                           text, false, &problem);
    // The converter has already written its reason into problem.
    if (ValueConverter::isInvalid(value))
        return false;
    const int32_t code = cursor->setValue(field, value);
    if (code != EngineError::Ok) {
        problem = connection->interpretError(code);
        return false;
    }
    problem.clear();
    return true;
}
