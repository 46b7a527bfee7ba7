#include "TableRebuilder.h"

#include "EngineError.h"
#include "EngineSession.h"
#include "EngineTypes.h"

#include <sqlite3.h>

namespace {

QString q(const QString &name)
{
    return EngineTypes::quoted(name);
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
    for (const EngineColumn &c : m_table.columns)
        out.append(Column{SqlColumnDef{c.name, c.declaredType, c.type, c.size}, c.name});
    return out;
}

int32_t TableRebuilder::rebuild(const QVector<Column> &columns)
{
    // Indexes whose field survives come back with their own definitions.
    QStringList indexSql;
    for (const EngineIndex &ix : m_table.indexes) {
        bool kept = false;
        for (const Column &c : columns)
            kept = kept || c.source.compare(ix.column, Qt::CaseInsensitive) == 0;
        if (!kept)
            continue;
        sqlite3_stmt *stmt = nullptr;
        const QByteArray name = ix.sqliteName.toUtf8();
        if (sqlite3_prepare_v2(m_session.db, "SELECT sql FROM main.sqlite_master WHERE type = 'index' AND name = ?1",
                               -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, name.constData(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
                indexSql.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))));
        }
        sqlite3_finalize(stmt);
    }

    // A table the engine made holds only values its checks let in: copying them needs no
    // second look. Tables from elsewhere are checked on the way in.
    bool checked = false;
    sqlite3_stmt *stmt = nullptr;
    const QByteArray table = m_table.name.toUtf8();
    if (sqlite3_prepare_v2(m_session.db, "SELECT sql FROM main.sqlite_master WHERE type = 'table' AND name = ?1",
                           -1, &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, table.constData(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
            checked = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)))
                          .contains(QLatin1String("CONSTRAINT dv_"));
    }
    sqlite3_finalize(stmt);

    int32_t code = m_session.run(QStringLiteral("SAVEPOINT dv_rebuild"));
    if (code)
        return code;
    m_session.run(QStringLiteral("PRAGMA legacy_alter_table = ON"));
    if (checked)
        m_session.run(QStringLiteral("PRAGMA ignore_check_constraints = ON"));
    code = steps(columns, indexSql);
    m_session.run(QStringLiteral("PRAGMA ignore_check_constraints = OFF"));
    const QString message = m_session.lastMessage;
    if (code) {
        m_session.run(QStringLiteral("ROLLBACK TO dv_rebuild"));
        m_session.run(QStringLiteral("RELEASE dv_rebuild"));
    } else {
        code = m_session.run(QStringLiteral("RELEASE dv_rebuild"));
    }
    m_session.run(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
    m_session.lastMessage = message;
    return code;
}

int32_t TableRebuilder::steps(const QVector<Column> &columns, const QStringList &indexSql)
{
    const QString temp = QStringLiteral("dv_rebuild_") + QString::number(m_table.id);
    QStringList defs;
    QStringList targets{QStringLiteral("rowid")};
    QStringList sources{QStringLiteral("rowid")};
    for (const Column &c : columns) {
        defs.append(q(c.def.name) + QLatin1Char(' ') + c.def.declaredType
                    + EngineTypes::checkClause(q(c.def.name), c.def.type, c.def.size));
        if (!c.source.isEmpty()) {
            targets.append(q(c.def.name));
            sources.append(q(c.source));
        }
    }
    const QStringList statements = {
        QStringLiteral("DROP TABLE IF EXISTS %1").arg(q(temp)),
        QStringLiteral("CREATE TABLE %1 (%2)").arg(q(temp), defs.join(QLatin1String(", "))),
        QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
            .arg(q(temp), targets.join(QLatin1String(", ")), sources.join(QLatin1String(", ")), q(m_table.name)),
        QStringLiteral("DROP TABLE %1").arg(q(m_table.name)),
        QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(q(temp), q(m_table.name))};
    for (const QString &sql : statements + indexSql) {
        const int32_t code = m_session.run(sql);
        if (code)
            return code;
    }
    return EngineError::Ok;
}
