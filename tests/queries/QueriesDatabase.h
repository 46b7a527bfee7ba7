/*
 * Gives each test its own database file in a temporary directory, with the program's system tables
 * and two small user tables. The constructor creates the file with a CREATE DATABASE statement,
 * opens it, adds the system tables, then seeds the rows. The helpers run statements under EXPECT,
 * add stored queries through a Recordset, and read any query back as "a|b|c" text rows. PrintTo
 * lets gtest print the texts when a check fails.
 */
#pragma once

#include "CDBConnection.h"
#include "Recordset.h"
#include "RecordsetText.h"
#include "SystemTables.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// Readable failure messages for texts and lists of texts.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList &list, std::ostream *out)
{
    *out << '{' << list.join(QStringLiteral("; ")).toStdString() << '}';
}

// A fresh database with the program's system tables and two user tables:
// [Town List] (Name, People) and Staff (Name, Age, Town).
class QueriesDatabase {
public:
    QueriesDatabase()
        : m_path(m_dir.filePath(QStringLiteral("queries.cdb")))
    {
        // execute() returns 0 on success. The path is bracketed like the bracketed table names in
        // the seed statements.
        EXPECT_EQ(m_connection.execute(QStringLiteral("CREATE DATABASE [%1]").arg(m_path)), 0);
        EXPECT_TRUE(m_connection.open(m_path));
        // The system tables must exist before addQuery, ListPage or the password store touch them.
        SystemTables::ensureProcsTable(m_connection);
        SystemTables::ensureFormTables(m_connection);
        run({QStringLiteral("CREATE TABLE [Town List] ('Name' varchar(40), 'People' int)"),
             QStringLiteral("INSERT INTO [Town List] VALUES (\"Oslo\", 700)"),
             QStringLiteral("INSERT INTO [Town List] VALUES (\"Bergen\", 280)"),
             QStringLiteral("CREATE TABLE Staff ('Name' varchar(40), 'Age' int, 'Town' varchar(40))"),
             QStringLiteral("INSERT INTO Staff VALUES (\"Ann\", 30, \"Oslo\")"),
             QStringLiteral("INSERT INTO Staff VALUES (\"Bob\", 45, \"Bergen\")")});
    }

    CDBConnection &connection() { return m_connection; }
    // Opening the same file again is how PasswordFlowTest drops a remembered password.
    void reopen() { EXPECT_TRUE(m_connection.open(m_path)); }

    void run(const QStringList &statements)
    {
        for (const QString &sql : statements)
            EXPECT_EQ(m_connection.execute(sql), 0) << sql.toStdString();
    }

    void addQuery(const QString &name, const QString &sql)
    {
        // Field 0 takes the name and field 1 the SQL, which queries() reads back as "name|sql". A
        // failed ASSERT here only leaves this helper; the calling test goes on.
        Recordset rs(&m_connection);
        ASSERT_TRUE(rs.openQuietly(QStringLiteral("SELECT * FROM dSysDorvaneProcs_DoNoEdit")));
        ASSERT_TRUE(rs.addNew());
        ASSERT_TRUE(rs.setField(0, name));
        ASSERT_TRUE(rs.setField(1, sql));
        ASSERT_TRUE(rs.update());
    }

    // Every row of a query as "a|b|c".
    QStringList rows(const QString &sql) { return RecordsetText::rows(m_connection, sql); }

    // Each stored query as "name|sql", in table order.
    QStringList queries() { return rows(QStringLiteral("SELECT * FROM dSysDorvaneProcs_DoNoEdit")); }

private:
    // Declared before m_path because m_path's initializer calls m_dir.filePath. Reordering these
    // members would build the path from a directory not yet constructed. Being declared last,
    // m_connection is destroyed before the directory is removed.
    QTemporaryDir m_dir;
    QString m_path;
    CDBConnection m_connection;
};
