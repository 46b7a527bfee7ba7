#pragma once

#include <QString>
#include <QStringList>

class CDBConnection;

// What the query windows need to know about the open database: the table an SQL text
// reads from, the user's tables and a table's fields.
class QuerySource {
public:
    static const QString kNoTable; // "!Null"

    // The first name after FROM (quoted, single-quoted or bracketed names allowed)
    // when the catalogue knows it as a table; otherwise "!Null".
    static QString sourceTable(CDBConnection &connection, const QString &sql);
    // The user tables by name, system tables left out.
    static QStringList userTables(CDBConnection &connection);
    // The field names of a table in their order; empty when it cannot be opened.
    static QStringList fieldNames(CDBConnection &connection, const QString &table);
    // The field names with their type codes, in order.
    static QList<QPair<QString, int>> fieldTypes(CDBConnection &connection, const QString &table);
};
