/*
 * Answers catalogue questions for the query windows, each through a Recordset opened and dropped
 * within the call. sourceTable takes the first FROM name that SqlMerge finds and keeps it only if
 * the catalogue table lists it. userTables walks that catalogue in name order and drops system
 * tables. fieldNames is built on fieldTypes, which opens the whole table and reads each column's
 * name and type code. A failed open gives kNoTable or an empty list.
 */
#include "QuerySource.h"

#include "CDBConnection.h"
#include "Recordset.h"
#include "SqlMerge.h"
#include "SystemTables.h"

const QString QuerySource::kNoTable = QStringLiteral("!Null");

QString QuerySource::sourceTable(CDBConnection &connection, const QString &sql)
{
    // Trimmed so that blanks around the name cannot stop it matching the catalogue row.
    const QString name = SqlMerge::fromName(sql).trimmed();
    if (name.isEmpty())
        return kNoTable;
    Recordset catalogue(&connection);
    // quoteValue escapes the name inside the double-quoted literal, so a name that holds a double
    // quote still makes one string.
    const QString lookup = QStringLiteral("SELECT * FROM MSysTables WHERE [TableName] = \"%1\"")
                               .arg(SqlMerge::quoteValue(name));
    // An unknown name and an unreadable catalogue both give "!Null", so callers cannot tell them
    // apart.
    if (!catalogue.openQuietly(lookup) || catalogue.recordCount() < 1)
        return kNoTable;
    return name;
}

QStringList QuerySource::userTables(CDBConnection &connection)
{
    Recordset catalogue(&connection);
    QStringList names;
    if (!catalogue.openQuietly(QStringLiteral("SELECT * FROM MSysTables ORDER BY TableName")))
        return names;
    // On an empty catalogue moveFirst returns false and the loop body never runs.
    for (bool more = catalogue.moveFirst(); more && !catalogue.isEof(); more = catalogue.moveNext()) {
        // Column 0 of the catalogue is taken as the table name.
        const QString name = catalogue.fieldText(0);
        if (!SystemTables::isSystemTable(name))
            names << name;
    }
    return names;
}

QStringList QuerySource::fieldNames(CDBConnection &connection, const QString &table)
{
    QStringList names;
    for (const auto &field : fieldTypes(connection, table))
        names << field.first;
    return names;
}

QList<QPair<QString, int>> QuerySource::fieldTypes(CDBConnection &connection, const QString &table)
{
    QList<QPair<QString, int>> fields;
    // "!Null" from sourceTable leads here to an empty list without a query being sent.
    if (table.isEmpty() || table == kNoTable)
        return fields;
    Recordset rs(&connection);
    // SELECT * is opened only so that its column metadata can be read; no rows are fetched here.
    if (!rs.openQuietly(QStringLiteral("SELECT * FROM [%1]").arg(table)))
        return fields;
    for (int i = 0; i < rs.fieldCount(); ++i)
        fields << qMakePair(rs.fieldName(i), rs.fieldType(i));
    return fields;
}
