/*
 * Changes a table's layout in the SQLite file, either by copying it into a new table that takes
 * its place or by dropping a field in place. rebuild reads the table's stored CREATE text through
 * TableDefinition and builds the new field list from the given columns, reusing a kept field's
 * stored definition or making a new field from its type with the engine's check. It then runs the
 * create, copy, drop, rename and the re-creation of indexes and triggers as one list inside a
 * savepoint, so a failure at any step rolls all of it back. Failure messages go both to the
 * rebuilder and to the session's last message.
 */
#include "TableRebuilder.h"

#include "EngineError.h"
#include "EngineSession.h"
#include "EngineTypes.h"
#include "TableDefinition.h"

#include <sqlite3.h>

namespace {

QString q(const QString &name)
{
    return EngineTypes::quoted(name);
}

QString textColumn(sqlite3_stmt *stmt, int column)
{
    // A NULL value comes back as a null QString, which the callers treat as empty.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    return text ? QString::fromUtf8(text) : QString();
}

}

TableRebuilder::TableRebuilder(EngineSession &session, const EngineTable &table)
    : m_session(session)
    , m_table(table)
{
}

QVector<TableRebuilder::Column> TableRebuilder::currentColumns() const
{
    QVector<Column> out;
    // Each column maps to itself, its source being its current name, so passing this list
    // unchanged to rebuild copies every field as it is.
    for (const EngineColumn &c : m_table.columns)
        out.append(Column{SqlColumnDef{c.name, c.declaredType, c.type, c.size}, c.name});
    return out;
}

int32_t TableRebuilder::refuse(int32_t code, const QString &message)
{
    m_message = message;
    // The session gets the message too, so a reader of its last message sees why nothing changed.
    m_session.lastMessage = message;
    return code;
}

// The first text of a one-parameter query over the schema, "" when none.
QString TableRebuilder::schemaText(const char *sql, const QString &name) const
{
    QString out;
    sqlite3_stmt *stmt = nullptr;
    // A query that fails to prepare or yields no row gives the same empty result; finalize runs
    // either way and is harmless on a null statement.
    if (sqlite3_prepare_v2(m_session.db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
        const QByteArray utf8 = name.toUtf8();
        sqlite3_bind_text(stmt, 1, utf8.constData(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            out = textColumn(stmt, 0);
    }
    sqlite3_finalize(stmt);
    return out;
}

// The CREATE texts of the table's indexes or triggers, in the order they were made.
QStringList TableRebuilder::schemaTexts(const char *type) const
{
    QStringList out;
    sqlite3_stmt *stmt = nullptr;
    // Indexes and triggers are matched to the table name case-insensitively; entries with no SQL
    // text, SQLite's automatic indexes, are left out because the new table's own constraints make
    // them again.
    if (sqlite3_prepare_v2(m_session.db,
                           "SELECT sql FROM main.sqlite_master WHERE type = ?1 AND tbl_name = ?2 COLLATE NOCASE "
                           "AND sql IS NOT NULL ORDER BY rowid",
                           -1, &stmt, nullptr)
        == SQLITE_OK) {
        // type is always a string literal here, so SQLITE_STATIC is enough.
        sqlite3_bind_text(stmt, 1, type, -1, SQLITE_STATIC);
        const QByteArray table = m_table.name.toUtf8();
        sqlite3_bind_text(stmt, 2, table.constData(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            out.append(textColumn(stmt, 0));
    }
    sqlite3_finalize(stmt);
    return out;
}

// A name no table, view, index or trigger of the file has, so a user's own table is never
// taken for the rebuild's.
QString TableRebuilder::unusedTableName(const QString &prefix) const
{
    QString name = prefix;
    // Tries prefix, then prefix_2, prefix_3 and so on, ignoring case as SQLite names do. Example:
    // with dv_rebuild_7 taken, the result is dv_rebuild_7_2.
    for (int i = 2; !schemaText("SELECT name FROM main.sqlite_master WHERE name = ?1 COLLATE NOCASE", name).isEmpty(); ++i)
        name = prefix + QLatin1Char('_') + QString::number(i);
    return name;
}

int32_t TableRebuilder::inSavepoint(const QStringList &statements, bool ignoreChecks)
{
    // If the savepoint cannot be opened nothing has run yet, so its code is returned as it is.
    int32_t code = m_session.run(QStringLiteral("SAVEPOINT dv_rebuild"));
    if (code)
        return code;
    // The old name is taken over as it is: nothing that refers to it is rewritten.
    m_session.run(QStringLiteral("PRAGMA legacy_alter_table = ON"));
    // skipChecks is turned off again after the loop whether or not a statement failed.
    m_session.skipChecks(ignoreChecks);
    for (const QString &sql : statements) {
        code = m_session.run(sql);
        if (code)
            break;
    }
    m_session.skipChecks(false);
    m_session.run(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
    const QString message = m_session.lastMessage;
    if (code) {
        // ROLLBACK TO undoes the work but keeps the savepoint open, so RELEASE is still needed;
        // the first failure's code is returned, not theirs.
        m_session.run(QStringLiteral("ROLLBACK TO dv_rebuild"));
        m_session.run(QStringLiteral("RELEASE dv_rebuild"));
    } else {
        // On success the release itself can still fail, and its code is then what the caller sees.
        code = m_session.run(QStringLiteral("RELEASE dv_rebuild"));
    }
    m_session.lastMessage = message;
    m_message = message;
    return code;
}

int32_t TableRebuilder::rebuild(const QVector<Column> &columns)
{
    TableDefinition definition;
    // The stored text is found by exact name here, unlike the case-insensitive index and trigger
    // lookups.
    if (!definition.parse(schemaText("SELECT sql FROM main.sqlite_master WHERE type = 'table' AND name = ?1",
                                     m_table.name)))
        return refuse(EngineError::Fail,
                      QStringLiteral("The definition of table %1 could not be read; it was not changed").arg(m_table.name));

    const QString temp = unusedTableName(QStringLiteral("dv_rebuild_") + QString::number(m_table.id));
    // For a rowid table the rowid is copied as well, so rows keep their ids.
    const bool rowids = !definition.withoutRowid();
    QStringList defs;
    QStringList targets;
    QStringList sources;
    if (rowids) {
        targets.append(QStringLiteral("rowid"));
        sources.append(QStringLiteral("rowid"));
    }
    for (const Column &c : columns) {
        // A column without a source is new: it gets its declared type plus the engine's check and
        // receives nothing from the copy.
        if (c.source.isEmpty()) {
            defs.append(q(c.def.name) + QLatin1Char(' ') + c.def.declaredType
                        + EngineTypes::checkClause(q(c.def.name), c.def.type, c.def.size));
            continue;
        }
        // A kept column reuses its stored definition, constraints included; targets and sources
        // pair the new name with the old one by position.
        const QString own = definition.definition(c.source);
        if (own.isEmpty())
            return refuse(EngineError::Fail,
                          QStringLiteral("The field %1 of table %2 could not be read; the table was not changed")
                              .arg(c.source, m_table.name));
        defs.append(own);
        targets.append(q(c.def.name));
        sources.append(q(c.source));
    }
    // Table constraints follow all the fields.
    defs += definition.constraints();

    // The counter of an AUTOINCREMENT key goes on from where it was, not from the largest key.
    const QString sequence =
        schemaText("SELECT seq FROM main.sqlite_sequence WHERE name = ?1", m_table.name);
    // Index and trigger texts are read before anything runs and replayed after the rename, because
    // dropping the old table drops them; by then the table has its old name again.
    QStringList statements = {
        QStringLiteral("CREATE TABLE %1 (%2) %3").arg(q(temp), defs.join(QLatin1String(", ")), definition.options()),
        QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
            .arg(q(temp), targets.join(QLatin1String(", ")), sources.join(QLatin1String(", ")), q(m_table.name)),
        QStringLiteral("DROP TABLE %1").arg(q(m_table.name)),
        QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(q(temp), q(m_table.name))};
    statements += schemaTexts("index");
    statements += schemaTexts("trigger");
    if (!sequence.isEmpty())
        statements.append(QStringLiteral("UPDATE main.sqlite_sequence SET seq = %1 WHERE name = %2 AND seq < %1")
                              .arg(sequence.toLongLong())
                              .arg(EngineTypes::sqlLiteral(m_table.name)));
    // The table is made anew at the end of SQLite's list of tables: its place is kept.
    statements += m_session.schema.orderStatements();
    // A table holding only values the engine's own checks let in needs no second look.
    return inSavepoint(statements, definition.onlyEngineChecks());
}

int32_t TableRebuilder::dropColumn(const QString &name)
{
    // The field's own indexes go with it, as the device engine's do.
    QStringList statements;
    QStringList dropped;
    // Only indexes on this field are dropped, each sqliteName once, since one index can appear in
    // several entries.
    for (const EngineIndex &ix : m_table.indexes) {
        if (ix.column.compare(name, Qt::CaseInsensitive) != 0 || dropped.contains(ix.sqliteName))
            continue;
        bool alone = true;
        // An index is dropped only when every entry with its name is on this field.
        for (const EngineIndex &other : m_table.indexes)
            alone = alone && (other.sqliteName != ix.sqliteName || other.column.compare(name, Qt::CaseInsensitive) == 0);
        if (!alone)
            continue; // SQLite refuses the drop and names the index
        dropped.append(ix.sqliteName);
        statements.append(QStringLiteral("DROP INDEX main.%1").arg(q(ix.sqliteName)));
    }
    statements.append(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(q(m_table.name), q(name)));
    // If the savepoint fails to open, the loop runs nothing and the failure path below reports it.
    int32_t code = m_session.run(QStringLiteral("SAVEPOINT dv_drop"));
    for (int i = 0; !code && i < statements.size(); ++i)
        code = m_session.run(statements.at(i));
    if (!code)
        return m_session.run(QStringLiteral("RELEASE dv_drop"));
    // The reason is saved before the rollback can replace the session's message.
    const QString reason = m_session.lastMessage;
    m_session.run(QStringLiteral("ROLLBACK TO dv_drop; RELEASE dv_drop"));
    // Syntax and Fail codes are both reported as Fail; any other code passes through unchanged.
    return refuse(code == EngineError::Syntax || code == EngineError::Fail ? EngineError::Fail : code,
                  QStringLiteral("The field %1 cannot be dropped from table %2 (%3); the table was not changed")
                      .arg(name, m_table.name, reason));
}
