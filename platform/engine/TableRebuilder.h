#pragma once

#include "SqlStatement.h"

#include <QString>
#include <QVector>

#include <cstdint>

class EngineSession;
struct EngineTable;

// Rebuilds a table with a new column list (added, dropped or reordered fields) in one
// savepoint: a new table is filled from the old one with the same rowids, the old one is
// dropped, the new one takes its name and the indexes come back. All or nothing.
class TableRebuilder {
public:
    struct Column {
        SqlColumnDef def;
        QString source; // the old column it is filled from; empty for a new, empty column
    };

    TableRebuilder(EngineSession &session, const EngineTable &table);
    // The table's current columns, each filled from itself.
    QVector<Column> currentColumns() const;
    int32_t rebuild(const QVector<Column> &columns);

private:
    int32_t steps(const QVector<Column> &columns, const QStringList &indexSql);
    EngineSession &m_session;
    const EngineTable &m_table;
};
