/*
 * Builds the record-source list from two catalogue queries and the current custom statement: user
 * tables first, then stored queries, then one SQL entry.
 */
#include "FormSourceList.h"

#include "FormRecordSource.h"
#include "Recordset.h"
#include "SystemTables.h"

const QString FormSourceList::kCustomSqlEntry = QStringLiteral("SQL  : Set Custom SQL");

QStringList FormSourceList::entries(CDBConnection &connection, const QString &currentSql)
{
    QStringList out;
    Recordset rs(&connection);
    // A query that fails to open adds nothing, so that group is left out; the loop stops when a
    // move fails or the end is reached.
    if (rs.openQuietly(QStringLiteral("SELECT [TableName] FROM MSysTables")))
        for (bool more = rs.moveFirst(); more && !rs.isEof(); more = rs.moveNext()) {
            const QString name = rs.fieldText(0);
            if (!SystemTables::isSystemTable(name))
                out << QStringLiteral("Table: ") + name;
        }
    if (rs.openQuietly(QStringLiteral("SELECT [ProcName] FROM dSysDorvaneProcs_DoNoEdit")))
        for (bool more = rs.moveFirst(); more && !rs.isEof(); more = rs.moveNext())
            out << QStringLiteral("Query: ") + rs.fieldText(0);
    // A table or query source has no statement of its own.
    const FormRecordSource::Kind kind = FormRecordSource::kindOf(currentSql);
    // Text of Sql kind gives its statement through nameOf; text of Unknown kind is taken whole as
    // the statement.
    const QString statement = kind == FormRecordSource::Kind::Sql       ? FormRecordSource::nameOf(currentSql)
                              : kind == FormRecordSource::Kind::Unknown ? currentSql
                                                                        : QString();
    // A blank or all-space statement lists the placeholder kCustomSqlEntry instead.
    out << (statement.trimmed().isEmpty() ? kCustomSqlEntry : sqlEntry(statement));
    return out;
}

bool FormSourceList::isSqlEntry(const QString &entry)
{
    return FormRecordSource::kindOf(entry) == FormRecordSource::Kind::Sql;
}

QString FormSourceList::sqlEntry(const QString &statement)
{
    // Checking first keeps the prefix from being doubled.
    return isSqlEntry(statement) ? statement : QStringLiteral("SQL  : ") + statement;
}
