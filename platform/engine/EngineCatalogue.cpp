/*
 * Refreshes the connection's temporary catalogue tables from session.schema. rebuild creates the
 * three tables if needed and empties them. It then inserts one row per user table, per column and
 * per index, through three prepared Insert statements that are rebound and rerun for each row. The
 * first failure stops it and returns session.codeFor of the connection's error.
 */
#include "EngineCatalogue.h"

#include "EngineError.h"
#include "EngineSession.h"

#include <sqlite3.h>

namespace {

class Insert {
public:
    // When preparing fails, SQLite leaves m_stmt null, which ok() reports. Finalizing a null
    // statement does nothing.
    Insert(sqlite3 *db, const char *sql) { sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~Insert() { sqlite3_finalize(m_stmt); }
    Insert(const Insert &) = delete;
    Insert &operator=(const Insert &) = delete;
    bool ok() const { return m_stmt != nullptr; }
    void bind(int i, qint64 v) { sqlite3_bind_int64(m_stmt, i, v); }
    void bind(int i, const QString &v)
    {
        const QByteArray utf8 = v.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because utf8 is gone when
        // bind returns.
        sqlite3_bind_text(m_stmt, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    int run()
    {
        const int rc = sqlite3_step(m_stmt);
        // Resetting after each step lets the same statement be rebound and run for the next row.
        // Bindings stay until they are overwritten.
        sqlite3_reset(m_stmt);
        return rc;
    }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

}

int32_t EngineCatalogue::rebuild(EngineSession &session)
{
    // IF NOT EXISTS creates the tables on the first call, and the DELETEs make every later call a
    // full replacement rather than an append.
    int32_t code = session.run(QStringLiteral(
        "CREATE TEMP TABLE IF NOT EXISTS MSysTables (TableName varchar(255), TableID int);"
        "CREATE TEMP TABLE IF NOT EXISTS MSysFields (TableID int, FieldName varchar(255), FieldID int, "
        "FieldType int, FieldSize int);"
        "CREATE TEMP TABLE IF NOT EXISTS MSysIndexes (TableID int, FieldID int, IndexName varchar(255), "
        "IndexFlags int);"
        "DELETE FROM temp.MSysTables; DELETE FROM temp.MSysFields; DELETE FROM temp.MSysIndexes;"));
    if (code)
        return code;
    Insert table(session.db, "INSERT INTO temp.MSysTables VALUES (?1, ?2)");
    Insert field(session.db, "INSERT INTO temp.MSysFields VALUES (?1, ?2, ?3, ?4, ?5)");
    Insert index(session.db, "INSERT INTO temp.MSysIndexes VALUES (?1, ?2, ?3, ?4)");
    // A failed prepare leaves its error on the connection, so the code is read from there.
    if (!table.ok() || !field.ok() || !index.ok())
        return session.codeFor(sqlite3_errcode(session.db));
    for (const EngineTable *t : session.schema.userTables()) {
        table.bind(1, t->name);
        table.bind(2, t->id);
        if (table.run() != SQLITE_DONE)
            return session.codeFor(sqlite3_errcode(session.db));
        // FieldID is the field's position: the same number in MSysFields and MSysIndexes.
        for (int i = 0; i < t->columns.size(); ++i) {
            const EngineColumn &c = t->columns.at(i);
            field.bind(1, t->id);
            field.bind(2, c.name);
            field.bind(3, i + 1);
            field.bind(4, c.type);
            field.bind(5, c.size);
            if (field.run() != SQLITE_DONE)
                return session.codeFor(sqlite3_errcode(session.db));
        }
        for (const EngineIndex &ix : t->indexes) {
            index.bind(1, t->id);
            // Adding 1 gives the same 1-based number that MSysFields uses as FieldID for that
            // column.
            index.bind(2, t->columnIndex(ix.column) + 1);
            index.bind(3, ix.name);
            // An ascending index gets flags 0.
            index.bind(4, ix.descending ? descendingFlag : 0);
            if (index.run() != SQLITE_DONE)
                return session.codeFor(sqlite3_errcode(session.db));
        }
    }
    return EngineError::Ok;
}
