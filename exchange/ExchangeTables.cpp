/*
 * Names the three system tables an exchange file carries and builds SQL around them: column lists,
 * quoted literals and a lookup of stored names. prepare creates the tables and brings the form
 * object table to its current columns. Exporter and importer call it before the other helpers.
 */
#include "ExchangeTables.h"

#include "CDBConnection.h"
#include "Recordset.h"
#include "SqlMerge.h"
#include "SystemTables.h"

QString ExchangeTables::name(Table table)
{
    switch (table) {
    case Table::FormList:
        return SystemTables::kFormListTable;
    case Table::FormObjects:
        return SystemTables::kFormObjectTable;
    case Table::Procs:
        break;
    }
    // Procs leaves the switch and reaches this return, as would any value the switch does not
    // list.
    return SystemTables::kProcsTable;
}

QStringList ExchangeTables::columns(Table table)
{
    switch (table) {
    case Table::FormList:
        return SystemTables::formListColumns();
    case Table::FormObjects:
        return SystemTables::formObjectColumns();
    case Table::Procs:
        break;
    }
    return SystemTables::procsColumns();
}

QString ExchangeTables::selectSql(Table table)
{
    QStringList fields;
    for (const QString &column : columns(table))
        fields << QLatin1Char('[') + column + QLatin1Char(']');
    return QStringLiteral("SELECT %1 FROM [%2]").arg(fields.join(QLatin1Char(',')), name(table));
}

QString ExchangeTables::quoted(const QString &name)
{
    // Example: the name a"b becomes "a""b".
    return QLatin1Char('"') + SqlMerge::quoteValue(name) + QLatin1Char('"');
}

bool ExchangeTables::prepare(CDBConnection &connection, bool fixOrder)
{
    // The order check looks at all three tables, so all must exist and be current.
    SystemTables::ensureFormTables(connection);
    SystemTables::ensureProcsTable(connection);
    Recordset objects(&connection);
    // The empty FName only opens the set for its fields; upgradeFormObjects gets the set even when
    // it holds no rows.
    if (objects.openQuietly(QStringLiteral("SELECT * FROM [dSysDorvaneFormsObj_DoNoEdit] WHERE [FName] = \"\"")))
        SystemTables::upgradeFormObjects(objects);
    return !fixOrder || SystemTables::fixColumnOrder(connection);
}

ExchangeTables::Found ExchangeTables::find(CDBConnection &connection, ExchangeFile::Kind kind,
                                           const QString &name)
{
    const QString sql = kind == ExchangeFile::Kind::Forms
        ? QStringLiteral("SELECT * FROM [dSysDorvaneFormsLst_DoNoEdit] WHERE [FName] = \"")
        : QStringLiteral("SELECT * FROM [dSysDorvaneProcs_DoNoEdit] WHERE [ProcName] = \"");
    Recordset rs(&connection);
    if (!rs.openQuietly(sql + SqlMerge::quoteValue(name) + QLatin1Char('"')))
        return Found::CannotTell;
    // Any row at all gives Yes; a failed open is CannotTell rather than No, so callers can refuse
    // instead of adding a duplicate.
    return rs.recordCount() > 0 ? Found::Yes : Found::No;
}
