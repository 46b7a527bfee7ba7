/*
 * Reads, stores and prunes per-field column widths, kept as rows of MSysDORFields with Name, Table
 * and Size columns. Each call works through short-lived Recordsets on the shared connection.
 * sourceTable and keepsWidths decide whether a view's table takes part at all. width and store
 * convert between pixels and the stored twips.
 */
#include "ColumnWidths.h"

#include "CDBConnection.h"
#include "Recordset.h"
#include "SqlMerge.h"
#include "SystemTables.h"

namespace {
// Marks an SQL text whose source is not a table of the database; keepsWidths refuses it.
const QString kNull = QStringLiteral("!Null");
constexpr int kTwipsPerPixel = 15;
}

QString ColumnWidths::sourceTable(const QString &sql) const
{
    const QString name = SqlMerge::fromName(sql);
    if (name.isEmpty())
        return kNull;
    Recordset catalogue(&m_connection);
    const QString lookup = QStringLiteral("SELECT * FROM MSysTables WHERE [TableName] = \"%1\"")
                               .arg(SqlMerge::quoteValue(name));
    // A failed lookup and a name with no catalogue row both give the marker.
    if (!catalogue.openQuietly(lookup) || catalogue.recordCount() < 1)
        return kNull;
    return name;
}

bool ColumnWidths::keepsWidths(const QString &sourceTable)
{
    return !sourceTable.isEmpty() && sourceTable != kNull
        && sourceTable.compare(SystemTables::kFieldsTable, Qt::CaseInsensitive) != 0;
}

int ColumnWidths::width(const QString &table, const QString &field) const
{
    if (!keepsWidths(table))
        return 0;
    Recordset row(&m_connection);
    if (!SystemTables::openFieldSize(row, table, field) || row.recordCount() < 1 || !row.moveFirst())
        return 0;
    const int twips = row.fieldText(QStringLiteral("Size")).toInt();
    // Integer division: 1500 twips give 100 pixels and 20 give 1; zero, negative or unreadable
    // sizes give 0.
    return twips > 0 ? twips / kTwipsPerPixel : 0;
}

void ColumnWidths::store(const QString &table, const QString &field, int pixels) const
{
    // A field named by the marker is never stored.
    if (!keepsWidths(table) || field == kNull)
        return;
    Recordset row(&m_connection);
    if (!SystemTables::openFieldSize(row, table, field))
        return;
    // An existing row gets the new size. Otherwise a row with name, table and size is added, 100
    // pixels being stored as "1500".
    if (row.recordCount() > 0 && row.moveFirst()) {
        row.setField(QStringLiteral("Size"), QString::number(pixels * kTwipsPerPixel), false);
    } else {
        if (!row.addNew())
            return;
        row.setField(QStringLiteral("Name"), field, false);
        row.setField(QStringLiteral("Table"), table, false);
        row.setField(QStringLiteral("Size"), QString::number(pixels * kTwipsPerPixel), false);
    }
    // A failed update is cancelled rather than left pending.
    if (!row.update())
        row.cancelUpdate();
}

QStringList ColumnWidths::tableFields(const QString &table) const
{
    QStringList names;
    Recordset catalogue(&m_connection);
    if (!catalogue.openQuietly(QStringLiteral("SELECT * FROM MSysTables WHERE [TableName] = \"%1\"")
                                   .arg(SqlMerge::quoteValue(table)))
        || catalogue.recordCount() < 1 || !catalogue.moveFirst())
        return names;
    const QString id = catalogue.fieldText(QStringLiteral("TableID"));
    // The same recordset is reopened on the fields catalogue with the table's id.
    if (!catalogue.openQuietly(QStringLiteral("SELECT * FROM MSysFields WHERE TableID = %1").arg(id)))
        return names;
    for (bool more = catalogue.moveFirst(); more && !catalogue.isEof(); more = catalogue.moveNext())
        names << catalogue.fieldText(QStringLiteral("FieldName"));
    return names;
}

void ColumnWidths::removeStale(const QString &table) const
{
    if (!keepsWidths(table))
        return;
    // The table's own fields, not the shown ones: a query showing some of them keeps the
    // widths of the others.
    const QStringList fields = tableFields(table);
    // When the table's fields cannot be read, nothing is deleted.
    if (fields.isEmpty())
        return;
    // Names are lower-cased and enclosed in tildes, so matching ignores case and needs whole
    // names: fields Name and City give "~name~city~", in which "cit" is not found.
    const QString known = QLatin1Char('~') + fields.join(QLatin1Char('~')).toLower() + QLatin1Char('~');
    Recordset rows(&m_connection);
    const QString sql = QStringLiteral("SELECT * FROM MSysDORFields WHERE [Table]= \"%1\"")
                            .arg(SqlMerge::quoteValue(table));
    if (!rows.openQuietly(sql))
        return;
    const int nameIndex = rows.fieldIndex(QStringLiteral("Name"));
    if (nameIndex < 0)
        return;
    // Walk from the end so that deleting a row does not move the ones still to visit.
    for (int row = rows.recordCount() - 1; row >= 0; --row) {
        if (!rows.moveTo(row))
            continue;
        const QString name = rows.fieldText(nameIndex).toLower();
        if (!known.contains(QLatin1Char('~') + name + QLatin1Char('~')))
            rows.deleteCurrent();
    }
}
