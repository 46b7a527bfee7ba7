#pragma once

#include <QString>
#include <QStringList>

class CDBConnection;

// The column widths the table view remembers per table and field in MSysDORFields,
// in twips (pixels × 15).
class ColumnWidths {
public:
    explicit ColumnWidths(CDBConnection &connection) : m_connection(connection) {}

    // The table an SQL text reads from, or "!Null" when the name after FROM is not a
    // table of the database (or there is no FROM).
    QString sourceTable(const QString &sql) const;
    // Whether widths are read and stored for this source table.
    static bool keepsWidths(const QString &sourceTable);

    // The stored width in pixels, or 0 when none is stored.
    int width(const QString &table, const QString &field) const;
    // Stores the width (pixels); failures are silent.
    void store(const QString &table, const QString &field, int pixels) const;
    // Deletes the rows of the table whose field the table no longer has.
    void removeStale(const QString &table) const;

private:
    QStringList tableFields(const QString &table) const;

    CDBConnection &m_connection;
};
