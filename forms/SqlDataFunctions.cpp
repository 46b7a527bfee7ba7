/*
 * Registers the SQL-based script functions. Each handler opens its own Recordset on the session's
 * connection from an SQL argument, reads it or changes it, and answers through the result and
 * error strings. columnMath hands the work to ColumnMath and turns its marker results into error
 * texts. deleteRecords runs its deletes under one BulkTransaction. findRecord finds the position,
 * in another recordset, of the n-th record of an SQL by matching bookmarks. randomUnique draws
 * whole numbers until it finds one that no record's field holds.
 */
#include "SqlDataFunctions.h"

#include "BulkTransaction.h"
#include "CDBConnection.h"
#include "ColumnMath.h"
#include "FieldTypes.h"
#include "FormFunctionChecks.h"
#include "FormSession.h"
#include "Recordset.h"
#include "ScriptNumber.h"
#include "SqlMerge.h"
#include "ValueConverter.h"

#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {
// The texts for "yes"/"no" answers: _isunique gives one of them, and the record-finding functions
// give "0" when nothing is found.
const QString kOne = QStringLiteral("1");
const QString kZero = QStringLiteral("0");

// "Parameter n should be numeric. Value 'x' is non-numeric."
bool recordNumber(const QString &text, int position, int &number, QString &error)
{
    // The number is read as event code writes numbers, then converted to an int by ScriptNumber.
    // The position argument is the parameter's place, counted from 1, that appears in the message.
    double value = 0;
    if (!ScriptNumber::read(text, value)) {
        error = QStringLiteral("Parameter %1 should be numeric. Value '%2' is non-numeric.").arg(position).arg(text);
        return false;
    }
    number = ScriptNumber::toInt(value);
    return true;
}

// Only these three field types get their result rewritten into event code's number form; any other
// type keeps ColumnMath's text.
bool isNumber(int type)
{
    return type == FieldTypes::SmallInteger || type == FieldTypes::Integer || type == FieldTypes::Float;
}

// The condition "[field] ="value"" that the data functions add to an SQL text, the value's
// double quotes doubled so that it is matched as written.
QString keyCondition(const QString &field, const QString &value)
{
    return QStringLiteral("[%1] =\"%2\"").arg(field, SqlMerge::quoteValue(value));
}
} // namespace

void SqlDataFunctions::addTo(FormFunctionTable &table)
{
    for (const char *name : {"_fldmax", "_fldmin", "_fldsum", "_fldaverage"}) {
        const QString function = QLatin1String(name);
        // The name is captured by value, so the one shared handler knows which of the four
        // functions was called.
        table.add(function, [this, function](Interpreter &, const ScriptArgs &args, QString &result,
                                             QString &error) { columnMath(function, args, result, error); });
    }
    table.add(QStringLiteral("_count"), [this](Interpreter &, const ScriptArgs &args, QString &result,
                                               QString &error) {
        // A bad SQL gives "Invalid SQL" and an empty result; an SQL with no rows gives "0".
        Recordset work(&m_session.connection());
        if (!work.openQuietly(args.at(0)))
            error = QStringLiteral("Invalid SQL");
        else
            result = QString::number(work.recordCount());
    });
    table.add(QStringLiteral("delrecsql"), [this](Interpreter &, const ScriptArgs &args, QString &, QString &error) {
        deleteRecords(args, error);
    });
    table.add(QStringLiteral("_getsqlfld"), [this](Interpreter &, const ScriptArgs &args, QString &result,
                                                   QString &error) { sqlField(args, result, error); });
    table.add(QStringLiteral("_isunique"), [this](Interpreter &, const ScriptArgs &args, QString &result,
                                                  QString &error) { isUnique(args, result, error); });
    table.add(QStringLiteral("_recfindrec"), [this](Interpreter &, const ScriptArgs &args, QString &result,
                                                    QString &error) {
        // The form's own records are the target here: the record number is parameter 1 and the SQL
        // is parameter 2. hasForm fills the error when there is no form.
        if (FormFunctionChecks::hasForm(m_session, error))
            findRecord(m_session.records(), args.at(0), 1, args.at(1), result, error);
    });
    table.add(QStringLiteral("_recfindrecsql"), [this](Interpreter &, const ScriptArgs &args, QString &result,
                                                       QString &error) {
        // Source SQL is parameter 1, the record number parameter 2 and the SQL parameter 3; the
        // number's position is passed so that its error message names the right parameter.
        Recordset source(&m_session.connection());
        if (!source.openQuietly(args.at(0))) {
            error = QStringLiteral("'sourceSQL' parameter has errors. %1")
                        .arg(m_session.connection().interpretError(source.lastError()));
            return;
        }
        findRecord(source, args.at(1), 2, args.at(2), result, error);
    });
    table.add(QStringLiteral("_randunique"), [this](Interpreter &, const ScriptArgs &args, QString &result,
                                                    QString &error) { randomUnique(args, result, error); });
}

void SqlDataFunctions::columnMath(const QString &name, const ScriptArgs &args, QString &result, QString &error)
{
    const QString field = args.at(0).trimmed();
    Recordset work(&m_session.connection());
    if (!work.openQuietly(args.at(1))) {
        error = QStringLiteral("Error in SQL");
        return;
    }
    if (name == QLatin1String("_fldsum"))
        result = ColumnMath::sum(field, work, false);
    else if (name == QLatin1String("_fldaverage"))
        result = ColumnMath::average(field, work, false);
    else
        result = ColumnMath::minMax(field, name == QLatin1String("_fldmax") ? ColumnMath::Max : ColumnMath::Min,
                                    work, false);
    // "-1e" and "-2e" are marker results from ColumnMath, not values. They are cleared so the
    // script receives only the error.
    if (result == QLatin1String("-1e")) {
        result.clear();
        error = QStringLiteral("The field '%1' does not exist").arg(field);
    } else if (result == QLatin1String("-2e")) {
        result.clear();
        error = QStringLiteral("The operation can not be performed on a field of this type.");
    } else if (result.isEmpty() && work.recordCount() > 0 && name != QLatin1String("_fldsum")
               && name != QLatin1String("_fldaverage")) {
        // Records, but not one value among them (or the sorted records could not be read).
        error = QStringLiteral("Could not determine max/min for the field '%1'").arg(field);
    } else if (isNumber(work.fieldType(work.fieldIndex(field)))) {
        // Numbers come back in event code's own form (a "." point), whatever the locale shows.
        if (const std::optional<double> number = ValueConverter::parseNumber(result))
            result = ScriptNumber::toText(*number);
    }
}

// Every record of the SQL is deleted, or none: the deletes run in one transaction.
void SqlDataFunctions::deleteRecords(const ScriptArgs &args, QString &error)
{
    // The transaction is constructed before the recordset, so the recordset goes first. A failed
    // delete returns before commit is called.
    CDBConnection &connection = m_session.connection();
    BulkTransaction transaction(connection);
    Recordset work(&connection);
    if (!work.openQuietly(args.at(0))) {
        error = QStringLiteral("Invalid SQL");
        return;
    }
    for (bool more = work.moveFirst(); more && !work.isEof(); more = work.moveNext()) {
        if (!work.deleteCurrent()) {
            error = connection.interpretError(work.lastError());
            return;
        }
    }
    work.close();
    // When the transaction is not open there is nothing to commit, and the call ends with no
    // error.
    if (!transaction.isOpen())
        return;
    const int32_t code = transaction.commit();
    if (code != 0)
        error = connection.interpretError(code);
}

void SqlDataFunctions::sqlField(const ScriptArgs &args, QString &result, QString &error)
{
    const QString field = args.at(0).trimmed();
    int number = 0;
    if (!recordNumber(args.at(1), 2, number, error))
        return;
    Recordset work(&m_session.connection());
    if (!work.openQuietly(args.at(2))) {
        error = QStringLiteral("SQL in parameter 3 has errors. %1")
                    .arg(m_session.connection().interpretError(work.lastError()));
        return;
    }
    const int index = work.fieldIndex(field);
    if (index < 0) {
        error = QStringLiteral("Field '%1' does not exist in the table with the given SQL").arg(field);
        return;
    }
    // moveTo counts from 0. A number outside 1..recordCount gives an empty result with no error:
    // asking for record 3 of 2 records returns "".
    if (number >= 1 && number <= work.recordCount() && work.moveTo(number - 1))
        result = FormFunctionChecks::codeText(work, index);
}

void SqlDataFunctions::isUnique(const ScriptArgs &args, QString &result, QString &error)
{
    const QString field = args.at(0).trimmed();
    Recordset work(&m_session.connection());
    // The plain SQL is opened first only to check that the field exists; the same recordset is
    // then reopened on the filtered SQL.
    if (!work.openQuietly(args.at(2))) {
        error = QStringLiteral("Error in SQL statment. Parameter 3");
        return;
    }
    if (work.fieldIndex(field) < 0) {
        error = QStringLiteral("Field: [%1] does not exist").arg(field);
        return;
    }
    const QString filtered = SqlMerge::mergeWhere(args.at(2).trimmed(), keyCondition(field, args.at(1)));
    if (!work.openQuietly(filtered)) {
        error = QStringLiteral("Error in SQL statment. Parameter 3");
        return;
    }
    // At most one record holding the value counts as unique. Example: value "A" in one record
    // gives "1", because that record may be the one being checked; in two records it gives "0".
    result = work.recordCount() <= 1 ? kOne : kZero;
}

// The n-th record of the SQL found among the target's records by its bookmark; the
// target stays on its own record.
void SqlDataFunctions::findRecord(Recordset &target, const QString &number, int numberPosition,
                                  const QString &sql, QString &result, QString &error)
{
    int n = 0;
    if (!recordNumber(number, numberPosition, n, error))
        return;
    Recordset work(&m_session.connection());
    if (!work.openQuietly(sql)) {
        error = QStringLiteral("'SQL' parameter has errors. %1")
                    .arg(m_session.connection().interpretError(work.lastError()));
        return;
    }
    // "0" is the answer whenever the number is out of range or the record is not among the
    // target's records.
    result = kZero;
    if (n < 1 || n > work.recordCount() || !work.moveTo(n - 1))
        return;
    const qint64 wanted = work.bookmark();
    // The target's current bookmark is saved and restored afterwards. A negative bookmark is not
    // restored, and the target stays wherever the search left it.
    const qint64 remembered = target.bookmark();
    if (target.moveToBookmark(wanted))
        result = QString::number(target.position() + 1);
    if (remembered >= 0)
        target.moveToBookmark(remembered);
}

// Arguments by position: low, high, field, SQL and number of tries. Only whole numbers inside
// [low, high] are drawn.
void SqlDataFunctions::randomUnique(const ScriptArgs &args, QString &result, QString &error)
{
    double low = 0;
    double high = 0;
    double tries = 0;
    if (!ScriptNumber::read(args.at(0), low)) {
        error = QStringLiteral("Parameter 1 must be numeric");
        return;
    }
    if (!ScriptNumber::read(args.at(1), high)) {
        error = QStringLiteral("Parameter 2 must be numeric");
        return;
    }
    if (low > high) {
        error = QStringLiteral("Parameter 1 must be less than parameter 2");
        return;
    }
    if (!ScriptNumber::read(args.at(4), tries) || tries < 0) {
        error = QStringLiteral("Parameter 5 must be >= 0");
        return;
    }
    const QString field = args.at(2).trimmed();
    const QString sql = args.at(3).trimmed();
    const QString missing =
        QStringLiteral("Field '%1' does not exist in the table with the given SQL, and/or the given SQL is invalid")
            .arg(field);
    Recordset work(&m_session.connection());
    if (!work.openQuietly(sql) || work.fieldIndex(field) < 0) {
        error = missing;
        return;
    }
    // Example: low 1.5 and high 4.2 give the values 2..4. With low 1.2 and high 1.8 no whole
    // number fits, and the result is empty with no error.
    const qint64 first = qint64(std::ceil(low));
    const qint64 last = qint64(std::floor(high));
    if (first > last)
        return;
    // Reopens the work recordset filtered on the value. An SQL that fails counts as taken and sets
    // failed, so the loop stops instead of accepting the value.
    const auto taken = [&](qint64 value, bool &failed) {
        const QString filtered =
            SqlMerge::mergeWhere(sql, QStringLiteral("[%1] = \"%2\"").arg(field, QString::number(value)));
        failed = !work.openQuietly(filtered);
        return failed || work.recordCount() > 0;
    };
    // Draws as asked; without a limit, after a good many draws the values still free are
    // counted out, so that a full range ends the search instead of looping for ever.
    const qint64 draws = tries >= 1 ? qint64(tries) : 200;
    for (qint64 i = 0; i < draws; ++i) {
        // bounded(n) gives 0..n-1, so the +1 makes last reachable: first 2 and last 4 give
        // bounded(3), which maps 0..2 to 2..4.
        const qint64 value = first + qint64(QRandomGenerator::global()->bounded(quint64(last - first) + 1));
        bool failed = false;
        if (!taken(value, failed)) {
            result = QString::number(value);
            return;
        }
        if (failed) {
            error = missing;
            return;
        }
    }
    // With an explicit limit, running out of draws ends with an empty result and no error.
    if (tries >= 1)
        return;
    QSet<qint64> used;
    // The count below reads the unfiltered SQL; a failure to reopen it ends with an empty result.
    if (!work.openQuietly(sql))
        return;
    const int index = work.fieldIndex(field);
    for (bool more = work.moveFirst(); more && !work.isEof(); more = work.moveNext()) {
        double value = 0;
        // Only field texts that read as numbers inside the range are collected; the set removes
        // duplicates, so two records holding 3 use up one value.
        if (ScriptNumber::read(work.fieldText(index), value) && value >= double(first) && value <= double(last))
            used.insert(qint64(value));
    }
    const quint64 free = quint64(last - first + 1) - quint64(used.size());
    // Every value in the range is taken: the result stays empty and no error is set.
    if (free == 0)
        return;
    // The pick-th free value: each used value at or below it pushes it one further.
    QList<qint64> sorted = used.values();
    std::sort(sorted.begin(), sorted.end());
    // Example: range 1..5 with used {2, 3} leaves 3 free values; a pick of 1 moves past 2 to 3,
    // then past 3 to 4. The answer is 4, the second of the free values 1, 4, 5. The ascending sort
    // lets each step count the used values it has just passed.
    qint64 value = first + qint64(QRandomGenerator::global()->bounded(free));
    for (qint64 usedValue : std::as_const(sorted))
        if (usedValue <= value)
            ++value;
    result = QString::number(value);
}
