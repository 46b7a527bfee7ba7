#pragma once

#include "SqlStatement.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

class EngineSession;
struct EngineTable;

// Changes a table's field list in one savepoint, all or nothing. Adding a field before
// another or moving one rebuilds the table: a new table with the fields in their new order
// (each with its own definition as written, constraints included), filled from the old
// one with the same rowids; then the old one is dropped, the new one takes its name, and
// the indexes, triggers and AUTOINCREMENT counter come back. Dropping a field is SQLite's
// own, which refuses (and changes nothing) when anything else still needs the field.
class TableRebuilder {
public:
    struct Column {
        SqlColumnDef def;
        QString source; // the old column it is filled from; empty for a new, empty column
    };

    TableRebuilder(EngineSession &session, const EngineTable &table);
    // The table's current columns, each filled from itself.
    QVector<Column> currentColumns() const;
    // Rebuilds with the columns in this order (old ones by source, new ones empty).
    int32_t rebuild(const QVector<Column> &columns);
    int32_t dropColumn(const QString &name);
    // The message of the last refusal, for the engine's lastMessage.
    QString message() const { return m_message; }

private:
    QString schemaText(const char *sql, const QString &name) const;
    QStringList schemaTexts(const char *type) const;
    QString unusedTableName(const QString &prefix) const;
    int32_t refuse(int32_t code, const QString &message);
    int32_t inSavepoint(const QStringList &statements, bool ignoreChecks);

    EngineSession &m_session;
    const EngineTable &m_table;
    QString m_message;
};
