#include "EngineSchema.h"

#include "EngineTypes.h"
#include "TableDefinition.h"

#include <sqlite3.h>

#include <QStringList>

#include <algorithm>
#include <climits>

namespace {

QString columnText(sqlite3_stmt *stmt, int col)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, col));
    // A SQL NULL gives a null QString rather than an empty one.
    return text ? QString::fromUtf8(text) : QString();
}

EngineColumn makeColumn(const char *name, int type, int size, const char *declared)
{
    EngineColumn c;
    // Latin-1 suffices for the ASCII literals addCatalogue passes.
    c.name = QString::fromLatin1(name);
    c.type = type;
    c.size = size;
    c.declaredType = QString::fromLatin1(declared);
    return c;
}

}

int EngineTable::columnIndex(const QString &wanted) const
{
    for (int i = 0; i < columns.size(); ++i) {
        // Case-insensitive; the first match wins and -1 means no such column.
        if (columns.at(i).name.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const EngineColumn *EngineTable::column(const QString &wanted) const
{
    const int i = columnIndex(wanted);
    // Points into columns, so it is valid only until that vector changes.
    return i < 0 ? nullptr : &columns.at(i);
}

const EngineIndex *EngineTable::index(const QString &wanted) const
{
    for (const EngineIndex &i : indexes) {
        if (i.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return &i;
    }
    return nullptr;
}

int EngineTable::indexCount() const
{
    QStringList names;
    for (const EngineIndex &i : indexes) {
        // Counts distinct SQLite indexes: load adds one entry per key column, so an index over two
        // columns appears twice but counts once.
        if (!names.contains(i.sqliteName))
            names.append(i.sqliteName);
    }
    return int(names.size());
}

EngineSchema::EngineSchema()
{
    addCatalogue();
}

void EngineSchema::clear()
{
    m_tables.clear();
    m_byName.clear();
    m_ids.clear();
    // Known ids are forgotten and numbering restarts at 1, so tables loaded afterwards get new
    // ids.
    m_nextId = 1;
    m_orderKept = false;
    m_orderForeign = false;
    addCatalogue();
}

void EngineSchema::renameId(const QString &from, const QString &to)
{
    // take removes the old key; a name without an id returns 0 and adds nothing.
    const qint64 id = m_ids.take(from.toLower());
    if (id)
        m_ids.insert(to.toLower(), id);
}

QString EngineSchema::dialectIndexName(const QString &sqliteName)
{
    const int dot = sqliteName.lastIndexOf(QLatin1Char('.'));
    // "Orders~2.ix" gives "ix"; a name without a dot is returned whole.
    return dot < 0 ? sqliteName : sqliteName.mid(dot + 1);
}

const QString EngineSchema::kOrderTable = QStringLiteral("dv.table_order");

// The kept order as the rank of each lower-case table name; false when none is kept.
bool EngineSchema::readOrder(sqlite3 *db, QHash<QString, int> *ranks)
{
    // Both flags are reset on every read, so a dropped order table stops counting.
    m_orderKept = false;
    m_orderForeign = false;
    sqlite3_stmt *stmt = nullptr;
    bool exists = false;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM main.sqlite_master WHERE name = 'dv.table_order' COLLATE NOCASE", -1,
                           &stmt, nullptr)
        == SQLITE_OK)
        exists = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    stmt = nullptr;
    if (!exists)
        return false;
    if (sqlite3_prepare_v2(db, "SELECT name FROM main.\"dv.table_order\" ORDER BY position", -1, &stmt, nullptr)
        != SQLITE_OK) {
        // Made by another program: left alone.
        sqlite3_finalize(stmt);
        // orderStatements then returns nothing, so the table is never rewritten.
        m_orderForeign = true;
        return false;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW)
        ranks->insert(columnText(stmt, 0).toLower(), int(ranks->size()));
    sqlite3_finalize(stmt);
    m_orderKept = true;
    return true;
}

QStringList EngineSchema::orderStatements() const
{
    if (m_orderForeign)
        return {};
    QStringList rows;
    // Rows are numbered from 1 in userTables order, which follows the ids load assigned.
    for (const EngineTable *t : userTables())
        rows.append(QStringLiteral("(%1, %2)").arg(rows.size() + 1).arg(EngineTypes::sqlLiteral(t->name)));
    // The whole table is emptied and refilled; with no user tables it is only emptied.
    QStringList statements = {
        QStringLiteral("CREATE TABLE IF NOT EXISTS main.%1 (position INTEGER PRIMARY KEY, name TEXT NOT NULL)")
            .arg(EngineTypes::quoted(kOrderTable)),
        QStringLiteral("DELETE FROM main.%1").arg(EngineTypes::quoted(kOrderTable))};
    if (!rows.isEmpty())
        statements.append(QStringLiteral("INSERT INTO main.%1 (position, name) VALUES %2")
                              .arg(EngineTypes::quoted(kOrderTable), rows.join(QLatin1String(", "))));
    return statements;
}

bool EngineSchema::load(sqlite3 *db)
{
    QHash<QString, int> ranks;
    const bool ordered = readOrder(db, &ranks);
    QVector<EngineTable> tables;
    sqlite3_stmt *list = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT m.name, m.type, coalesce(l.wr, 0), m.sql FROM main.sqlite_master AS m "
                           "LEFT JOIN pragma_table_list AS l ON l.schema = 'main' AND l.name = m.name "
                           "WHERE m.type IN ('table','view') AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                           "AND m.name <> 'dv.table_order' COLLATE NOCASE ORDER BY m.rowid",
                           -1, &list, nullptr)
        != SQLITE_OK) {
        sqlite3_finalize(list);
        return false;
    }
    while (sqlite3_step(list) == SQLITE_ROW) {
        EngineTable t;
        t.name = columnText(list, 0);
        t.isView = columnText(list, 1) == QLatin1String("view");
        t.withoutRowid = sqlite3_column_int(list, 2) != 0;
        TableDefinition definition;
        // Views never qualify; a table qualifies only when its SQL parses and all its CHECKs are
        // the engine's own.
        t.engineChecksOnly = !t.isView && definition.parse(columnText(list, 3)) && definition.onlyEngineChecks();
        tables.append(t);
    }
    sqlite3_finalize(list);

    for (EngineTable &t : tables) {
        sqlite3_stmt *info = nullptr;
        const QByteArray sql = "SELECT name, type FROM pragma_table_info(?1)";
        // A failed prepare leaves the table without columns instead of failing the load.
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &info, nullptr) == SQLITE_OK) {
            const QByteArray name = t.name.toUtf8();
            sqlite3_bind_text(info, 1, name.constData(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(info) == SQLITE_ROW) {
                EngineColumn c;
                c.name = columnText(info, 0);
                c.declaredType = columnText(info, 1);
                EngineTypes::mapDeclaredType(c.declaredType, &c.type, &c.size);
                t.columns.append(c);
            }
        }
        sqlite3_finalize(info);
        if (t.isView)
            continue;
        sqlite3_stmt *idx = nullptr;
        // origin 'c' keeps only indexes made by CREATE INDEX, not those from PRIMARY KEY or
        // UNIQUE; key = 1 and cid >= 0 keep the key columns that are table columns, dropping the
        // rowid and expressions.
        const char *idxSql =
            "SELECT il.name, ix.name, ix.desc FROM pragma_index_list(?1) AS il, "
            "pragma_index_xinfo(il.name) AS ix WHERE il.origin = 'c' AND ix.key = 1 "
            "AND ix.cid >= 0 ORDER BY il.seq DESC, ix.seqno";
        if (sqlite3_prepare_v2(db, idxSql, -1, &idx, nullptr) == SQLITE_OK) {
            const QByteArray name = t.name.toUtf8();
            sqlite3_bind_text(idx, 1, name.constData(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(idx) == SQLITE_ROW) {
                EngineIndex i;
                i.sqliteName = columnText(idx, 0);
                i.name = dialectIndexName(i.sqliteName);
                i.column = columnText(idx, 1);
                i.descending = sqlite3_column_int(idx, 2) != 0;
                t.indexes.append(i);
            }
        }
        sqlite3_finalize(idx);
    }

    // Tables the kept order does not know (made since, or by another program) follow it in
    // the order they were made.
    if (ordered) {
        // Names the order does not know rank INT_MAX, and the stable sort keeps them in rowid
        // order after the known ones.
        const auto rank = [&ranks](const EngineTable &t) { return ranks.value(t.name.toLower(), INT_MAX); };
        std::stable_sort(tables.begin(), tables.end(),
                         [&rank](const EngineTable &a, const EngineTable &b) { return rank(a) < rank(b); });
    }
    QHash<QString, qint64> ids;
    for (EngineTable &t : tables) {
        const QString key = t.name.toLower();
        // A known name keeps its id and a new name takes the next one. Sorting by id then keeps
        // old tables in place: with order B, A on a first load, B gets 1 and A gets 2, and a table
        // made later gets 3.
        qint64 id = m_ids.value(key);
        if (!id)
            id = m_nextId++;
        t.id = id;
        ids.insert(key, id);
    }
    std::stable_sort(tables.begin(), tables.end(),
                     [](const EngineTable &a, const EngineTable &b) { return a.id < b.id; });
    // Replaced, not merged, so ids of dropped tables are forgotten.
    m_ids = ids;
    m_tables = tables;
    m_byName.clear();
    for (int i = 0; i < m_tables.size(); ++i)
        m_byName.insert(m_tables.at(i).name.toLower(), i);
    addCatalogue();
    return true;
}

void EngineSchema::setTables(const QVector<EngineTable> &tables)
{
    m_tables = tables;
    m_byName.clear();
    for (int i = 0; i < m_tables.size(); ++i) {
        // Only tables without an id get one; m_ids is left unchanged here.
        if (!m_tables[i].id)
            m_tables[i].id = m_nextId++;
        m_byName.insert(m_tables.at(i).name.toLower(), i);
    }
    addCatalogue();
}

void EngineSchema::addCatalogue()
{
    using T = EngineTypes;
    EngineTable tables;
    tables.name = QStringLiteral("MSysTables");
    tables.isCatalogue = true;
    tables.columns = {makeColumn("TableName", T::VarChar, 255, "varchar(255)"),
                      makeColumn("TableID", T::Integer, 4, "int")};
    EngineTable fields;
    fields.name = QStringLiteral("MSysFields");
    fields.isCatalogue = true;
    fields.columns = {makeColumn("TableID", T::Integer, 4, "int"),
                      makeColumn("FieldName", T::VarChar, 255, "varchar(255)"),
                      makeColumn("FieldID", T::Integer, 4, "int"),
                      makeColumn("FieldType", T::Integer, 4, "int"),
                      makeColumn("FieldSize", T::Integer, 4, "int")};
    EngineTable indexes;
    indexes.name = QStringLiteral("MSysIndexes");
    indexes.isCatalogue = true;
    indexes.columns = {makeColumn("TableID", T::Integer, 4, "int"),
                       makeColumn("FieldID", T::Integer, 4, "int"),
                       makeColumn("IndexName", T::VarChar, 255, "varchar(255)"),
                       makeColumn("IndexFlags", T::Integer, 4, "int")};
    static const QStringList names = {QStringLiteral("msystables"), QStringLiteral("msysfields"),
                                      QStringLiteral("msysindexes")};
    // Old catalogue entries, and any user table named like one, are removed, so lookups find the
    // in-memory catalogue, which always ends the list.
    m_tables.erase(std::remove_if(m_tables.begin(), m_tables.end(),
                                  [](const EngineTable &t) {
                                      return t.isCatalogue || names.contains(t.name.toLower());
                                  }),
                   m_tables.end());
    m_tables.append(tables);
    m_tables.append(fields);
    m_tables.append(indexes);
    m_byName.clear();
    for (int i = 0; i < m_tables.size(); ++i)
        m_byName.insert(m_tables.at(i).name.toLower(), i);
}

const EngineTable *EngineSchema::table(const QString &name) const
{
    const auto it = m_byName.constFind(name.toLower());
    // Points into m_tables, so it is valid only until the next load, setTables or clear.
    return it == m_byName.constEnd() ? nullptr : &m_tables.at(it.value());
}

QVector<const EngineTable *> EngineSchema::userTables() const
{
    QVector<const EngineTable *> out;
    for (const EngineTable &t : m_tables) {
        // Returned in m_tables order, which follows the ids.
        if (!t.isView && !t.isCatalogue)
            out.append(&t);
    }
    return out;
}
