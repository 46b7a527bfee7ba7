/*
 * Registers four script functions for the records of a related table. Three of them go through
 * related(): it adds a key condition to the given SQL, opens a work recordset inside a
 * BulkTransaction, and then reads the first match, writes a value into every match, or deletes
 * every match, committing only at the end. addrelfld goes through add(), which opens the SQL
 * unfiltered and appends one record holding the key and the value, with no bulk transaction. Every
 * failure is reported through the error string and leaves the result untouched.
 */
#include "RelatedFieldFunctions.h"

#include "BulkTransaction.h"
#include "CDBConnection.h"
#include "FormFunctionChecks.h"
#include "FormSession.h"
#include "Recordset.h"
#include "SqlMerge.h"
#include "ValueConverter.h"

namespace {
// Shared by related() and add(): both reject a value with this text when fits() refuses it, before
// any record is touched.
const QString kMismatch = QStringLiteral("Type mismatch. Value cannot be stored in field");

QString missingField(const QString &field)
{
    return QStringLiteral("Field \"%1\" does not exist in the table with the given SQL").arg(field);
}

// The value converted for the field, or false when it does not fit.
bool fits(const Recordset &records, int field, const QString &value)
{
    // Without a connection nothing fits, so the caller reports a type mismatch rather than failing
    // later.
    const CDBConnection *connection = records.connection();
    return connection
           && !ValueConverter::isInvalid(connection->converter().toValue(
               records.fieldType(field), records.fieldDefinedSize(field), value, false));
}
} // namespace

void RelatedFieldFunctions::addTo(FormFunctionTable &table)
{
    table.add(QStringLiteral("_getrelfld"), [this](Interpreter &, const ScriptArgs &args, QString &result,
                                                   QString &error) {
        // Get never writes, so no value is passed.
        related(Mode::Get, QString(), args.at(0), args.at(1), args.at(2), args.at(3), result, error);
    });
    table.add(QStringLiteral("setrelfld"), [this](Interpreter &, const ScriptArgs &args, QString &result,
                                                  QString &error) {
        related(Mode::Set, args.at(0), args.at(1), args.at(2), args.at(3), args.at(4), result, error);
    });
    table.add(QStringLiteral("delrelfld"), [this](Interpreter &, const ScriptArgs &args, QString &result,
                                                  QString &error) {
        // Delete looks up no field, so the field is passed empty; related() skips the field check
        // for this mode.
        related(Mode::Delete, QString(), QString(), args.at(0), args.at(1), args.at(2), result, error);
    });
    table.add(QStringLiteral("addrelfld"), [this](Interpreter &, const ScriptArgs &args, QString &, QString &error) {
        // add() reads its five arguments by position itself, and the function gives no result.
        add(args, error);
    });
}

void RelatedFieldFunctions::related(Mode mode, const QString &value, const QString &fieldName,
                                    const QString &keyValue, const QString &keyFieldName, const QString &sql,
                                    QString &result, QString &error)
{
    const QString field = fieldName.trimmed();
    const QString keyField = keyFieldName.trimmed();
    // The key value is matched as written: its double quotes are doubled.
    const QString condition = QStringLiteral("[%1] =\"%2\"").arg(keyField, SqlMerge::quoteValue(keyValue));
    CDBConnection &connection = m_session.connection();
    // Constructed before the recordset, so the recordset is destroyed first. Every early return
    // below leaves without calling commit.
    BulkTransaction transaction(connection);
    Recordset work(&connection);
    // For key field "Id" and key value a"b, the condition merged into the SQL is [Id] ="a""b".
    if (!work.openQuietly(SqlMerge::mergeWhere(sql.trimmed(), condition))) {
        error = QStringLiteral("The field \"%1\" or 'value' parameter in the function is invalid and/or the SQL "
                               "statement is invalid")
                    .arg(keyField);
        return;
    }
    // No matching record is not an error: Get leaves the result empty, Set and Delete change
    // nothing, and no commit is made.
    if (work.recordCount() == 0)
        return;
    const int index = mode == Mode::Delete ? -1 : work.fieldIndex(field);
    if (mode != Mode::Delete && index < 0) {
        error = missingField(field);
        return;
    }
    // Only the first match is read, even when several records hold the key value.
    if (mode == Mode::Get) {
        if (work.moveFirst())
            result = FormFunctionChecks::codeText(work, index);
        return;
    }
    // The value is checked once against the field's type before the loop, so a mismatch leaves
    // every matching record unchanged.
    if (mode == Mode::Set && !fits(work, index, value)) {
        error = kMismatch;
        return;
    }
    for (bool more = work.moveFirst(); more && !work.isEof(); more = work.moveNext()) {
        QString problem;
        bool done = false;
        if (mode == Mode::Delete) {
            done = work.deleteCurrent();
        } else {
            // A setField failure fills problem, an update failure does not; cancelUpdate drops the
            // pending edit so the recordset is not left in the middle of one.
            done = FormFunctionChecks::setField(work, index, value, problem) && work.update();
            if (!done)
                work.cancelUpdate();
        }
        if (!done) {
            // The text from setField is preferred; otherwise the recordset's last database error
            // is translated.
            error = problem.isEmpty() ? connection.interpretError(work.lastError()) : problem;
            return;
        }
    }
    work.close();
    // The recordset is closed first; commit runs only when the transaction reports itself open,
    // and a non-zero code becomes the error.
    if (transaction.isOpen()) {
        const int32_t code = transaction.commit();
        if (code != 0)
            error = connection.interpretError(code);
    }
}

// Arguments by position: value, field, key value, key field, SQL. Both fields must exist, and both
// values must fit their fields, before a new record is started.
void RelatedFieldFunctions::add(const ScriptArgs &args, QString &error)
{
    const QString field = args.at(1).trimmed();
    const QString keyField = args.at(3).trimmed();
    CDBConnection &connection = m_session.connection();
    Recordset work(&connection);
    if (!work.openQuietly(args.at(4).trimmed())) {
        error = QStringLiteral("SQL statement is invalid");
        return;
    }
    const int index = work.fieldIndex(field);
    const int keyIndex = work.fieldIndex(keyField);
    if (index < 0 || keyIndex < 0) {
        // When both fields are missing, the value field is the one named.
        error = missingField(index < 0 ? field : keyField);
        return;
    }
    if (!fits(work, index, args.at(0)) || !fits(work, keyIndex, args.at(2))) {
        error = kMismatch;
        return;
    }
    QString problem;
    // The short-circuit stops at the first failing step, with the key set before the value;
    // cancelUpdate runs on any failure, including a failed addNew.
    if (!work.addNew() || !FormFunctionChecks::setField(work, keyIndex, args.at(2), problem)
        || !FormFunctionChecks::setField(work, index, args.at(0), problem) || !work.update()) {
        error = problem.isEmpty() ? connection.interpretError(work.lastError()) : problem;
        work.cancelUpdate();
    }
}
