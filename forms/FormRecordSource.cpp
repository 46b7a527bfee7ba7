/*
 * Resolves a form's record source text into SQL and opens it into the caller's recordset. A source
 * begins with a five-letter kind (Table, Query, or SQL padded with spaces), and its name starts at
 * the eighth character. A table must be found in the system table list and is read with SELECT *,
 * a query supplies its stored SQL text, and an SQL source is used as it is. SQL holding query
 * variables goes through the caller's prompt, which may open the records itself. Other failures
 * show a message box before returning Failed.
 */
#include "FormRecordSource.h"

#include "CDBConnection.h"
#include "DialogService.h"
#include "QueryVariables.h"
#include "Recordset.h"

namespace {

QString quoted(const QString &name)
{
    // Wraps a name in double quotes and doubles any inner quote, e.g. a"b becomes "a""b", for use
    // as a string value in the lookups.
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// Shows the message with an exclamation icon and returns Failed, so callers can return its result
// directly.
FormRecordSource::Result fail(const QString &text, const QString &title = FormRecordSource::errorTitle())
{
    DialogService::instance().messageBox(text, title, MsgIcon::Exclamation);
    return FormRecordSource::Result::Failed;
}

} // namespace

FormRecordSource::Kind FormRecordSource::kindOf(const QString &source)
{
    // The comparison ignores case, so "table" also matches; the SQL kind must include its two
    // trailing spaces.
    const QString kind = source.left(5);
    if (kind.compare(QLatin1String("Table"), Qt::CaseInsensitive) == 0)
        return Kind::Table;
    if (kind.compare(QLatin1String("Query"), Qt::CaseInsensitive) == 0)
        return Kind::Query;
    if (kind.compare(QLatin1String("SQL  "), Qt::CaseInsensitive) == 0)
        return Kind::Sql;
    return Kind::Unknown;
}

QString FormRecordSource::nameOf(const QString &source)
{
    // Drops the first seven characters: the five-letter kind and the two characters after it.
    return source.mid(7);
}

FormRecordSource::Result FormRecordSource::open(CDBConnection &connection, const QString &source,
                                                bool allowVariables, const VariablePrompt &prompt,
                                                Recordset &records, QString &sql)
{
    const Kind kind = kindOf(source);
    const QString name = nameOf(source);
    Recordset lookup(&connection);
    switch (kind) {
    case Kind::Table:
        // The table must exist before a SELECT * is built from its name; an empty lookup result
        // counts as missing.
        if (!lookup.openQuietly(QStringLiteral("SELECT [TableName] FROM [MSysTables] WHERE [TableName] = ") + quoted(name))
            || lookup.recordCount() < 1)
            return fail(QStringLiteral("Cannot load form!\nCannot find input table \"%1\" required by the form "
                                       "source. Make sure the table name is spelled correctly and it exists.")
                            .arg(name));
        sql = QStringLiteral("SELECT * FROM [%1]").arg(name);
        break;
    case Kind::Query:
        if (!lookup.openQuietly(QStringLiteral("SELECT [SQLText] FROM [dSysDorvaneProcs_DoNoEdit] WHERE [ProcName] = ")
                                + quoted(name))
            || lookup.recordCount() < 1)
            return fail(QStringLiteral("Cannot find input query %1 required by the form source. Make sure the "
                                       "table name is spelled correctly and it exists.")
                            .arg(name));
        // The SQL text of the first matching row becomes the source.
        lookup.moveFirst();
        sql = lookup.fieldText(0);
        break;
    case Kind::Sql:
        sql = name;
        break;
    case Kind::Unknown:
        // A damaged form row: say what it holds rather than run it.
        return fail(QStringLiteral("Cannot load form!\nThe form's record source \"%1\" names no table, query or "
                                   "SQL statement.")
                        .arg(source));
    }
    // The lookup is closed once the SQL is known, before the form's own records are opened.
    lookup.close();

    // A negative count marks badly formed variable names, and a positive count is the number of
    // variables the SQL uses.
    const int variables = QueryVariables::count(sql);
    // This is checked before the sign, so when variables are not allowed even a malformed count
    // gets the not-allowed message.
    if (variables != 0 && !allowVariables)
        return fail(QStringLiteral("The form's SQL source cannot contain variableswhen loading the form in this way."));
    if (variables < 0)
        return fail(QStringLiteral("The form's source query contains variables. However there are errors in the "
                                   "variable names. Please check over the variables."),
                    QStringLiteral("Variable Error"));
    if (variables > 0) {
        // A missing or refusing prompt cancels without a message. If the prompt has already opened
        // records, they are not opened again.
        if (!prompt || !prompt(connection, records, sql))
            return Result::Cancelled;
        // A failed open here returns Failed without showing a message.
        return records.isOpen() || records.openQuietly(sql) ? Result::Opened : Result::Failed;
    }
    // The test open is the open: a million-row source is keyed once, not twice.
    if (records.openQuietly(sql))
        return Result::Opened;
    // A query source gets the query message, while table and SQL sources both get the SQL message.
    return fail(kind == Kind::Query ? QStringLiteral("Input Query contains errors. Please fix the query from the Query tab.")
                                    : QStringLiteral("Input SQL source contains errors. "));
}
