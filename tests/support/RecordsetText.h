#pragma once

#include "CDBConnection.h"
#include "Recordset.h"

#include <QStringList>

#include <gtest/gtest.h>

// What a database holds, as text, for the tests' expectations.
namespace RecordsetText {

// Every row of a query as "a|b|c" display texts.
inline QStringList rows(CDBConnection &connection, const QString &sql)
{
    Recordset rs(&connection);
    QStringList out;
    EXPECT_TRUE(rs.openQuietly(sql)) << sql.toStdString();
    for (bool more = rs.moveFirst(); more && !rs.isEof(); more = rs.moveNext()) {
        QStringList fields;
        for (int i = 0; i < rs.fieldCount(); ++i)
            fields << rs.fieldText(i);
        out << fields.join(QLatin1Char('|'));
    }
    return out;
}

// The table's field names in order; empty when it cannot be opened.
inline QStringList columns(CDBConnection &connection, const QString &table)
{
    Recordset rs(&connection);
    QStringList names;
    if (rs.openQuietly(QStringLiteral("SELECT * FROM [%1]").arg(table)))
        for (int i = 0; i < rs.fieldCount(); ++i)
            names << rs.fieldName(i);
    return names;
}

inline bool tableExists(CDBConnection &connection, const QString &table)
{
    Recordset rs(&connection);
    return rs.openQuietly(QStringLiteral("SELECT * FROM [%1]").arg(table));
}

} // namespace RecordsetText
