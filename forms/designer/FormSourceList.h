#pragma once

#include <QString>
#include <QStringList>

class CDBConnection;

// The record sources a form can have, as the property sheet and the form wizard list
// them: "Table: " and each user table, "Query: " and each stored query, and last one SQL
// entry ("SQL  : Set Custom SQL", or "SQL  : " and the statement once there is one).
class FormSourceList {
public:
    static const QString kCustomSqlEntry;

    // currentSql: the custom statement set so far (with or without its "SQL  : " prefix);
    // a table or query source text is no statement.
    static QStringList entries(CDBConnection &connection, const QString &currentSql = QString());
    static bool isSqlEntry(const QString &entry);
    // "SQL  : " + statement; a text that has the prefix already is kept as it is.
    static QString sqlEntry(const QString &statement);
};
