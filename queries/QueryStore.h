#pragma once

#include <QList>
#include <QString>

class CDBConnection;

// The stored queries of the open database: named SQL texts in dSysDorvaneProcs_DoNoEdit.
class QueryStore {
public:
    struct Entry {
        QString name;
        QString sql;
    };

    explicit QueryStore(CDBConnection &connection) : m_connection(connection) {}

    // Every stored query in the engine's order, names trimmed.
    QList<Entry> list() const;
    bool exists(const QString &name) const;
    // The stored SQL text; false when there is no such query.
    bool sqlText(const QString &name, QString &sql) const;
    bool add(const QString &name, const QString &sql);
    bool updateText(const QString &name, const QString &sql);
    bool rename(const QString &oldName, const QString &newName);
    bool remove(const QString &name);

    // The name between double quotes, inner double quotes doubled.
    static QString quoted(const QString &name);

private:
    CDBConnection &m_connection;
};
