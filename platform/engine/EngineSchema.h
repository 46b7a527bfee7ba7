#pragma once

#include <QHash>
#include <QString>
#include <QVector>

struct sqlite3;

struct EngineColumn {
    QString name;
    QString declaredType;
    int type = 0;
    int size = 0;
};

// One key field of an index; an index over several fields has one entry per field.
struct EngineIndex {
    QString sqliteName; // the name inside SQLite: unique over the file
    QString name;       // the name the dialect uses: unique within its table
    QString column;
    bool descending = false;
};

struct EngineTable {
    QString name;
    qint64 id = 0;
    bool isView = false;
    bool isCatalogue = false;
    bool withoutRowid = false; // such a table has no keys for a keyset: it opens read-only
    bool engineChecksOnly = true; // no CHECK constraint but the engine's own type checks
    QVector<EngineColumn> columns;
    QVector<EngineIndex> indexes;

    int columnIndex(const QString &name) const;
    const EngineColumn *column(const QString &name) const;
    const EngineIndex *index(const QString &name) const;
    // Indexes, each counted once however many fields it has.
    int indexCount() const;
};

// What the engine knows of a database's tables: read from SQLite after every change,
// plus the three catalogue tables. Table ids live as long as the schema object and
// survive renames and rebuilds.
class EngineSchema {
public:
    EngineSchema();

    // Re-reads the tables, columns and indexes of the main database.
    bool load(sqlite3 *db);
    void clear();
    // Keeps a table's id across a rename.
    void renameId(const QString &from, const QString &to);

    const EngineTable *table(const QString &name) const;
    // User tables in catalogue order (by id), without views and catalogue tables.
    QVector<const EngineTable *> userTables() const;
    // For tests and the fuzzer: a schema from given tables.
    void setTables(const QVector<EngineTable> &tables);

    // The dialect index name of an SQLite index name ("table.index" or a plain name).
    static QString dialectIndexName(const QString &sqliteName);

    // Tables are listed in the order they were made, which SQLite keeps for them; a rebuild
    // makes a table anew, at the end of SQLite's list. So once a table has been rebuilt the
    // engine keeps the order itself, in a table of its own whose name no dialect statement
    // can give or reach (it holds a "."), and writes it again after every change of tables.
    static const QString kOrderTable;
    // The order is kept in the file (load found the table).
    bool keepsOrder() const { return m_orderKept; }
    // The statements that write the present order of the user tables; none when a table of
    // that name that is not the engine's is in the way.
    QStringList orderStatements() const;

private:
    void addCatalogue();
    bool readOrder(sqlite3 *db, QHash<QString, int> *ranks);
    QVector<EngineTable> m_tables;
    QHash<QString, int> m_byName; // lower-case name -> position in m_tables
    QHash<QString, qint64> m_ids; // lower-case name -> id
    qint64 m_nextId = 1;
    bool m_orderKept = false;
    bool m_orderForeign = false;
};
