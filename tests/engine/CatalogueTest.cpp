/*
 * Tests the catalogue that the engine serves over a SQLite file through MSysTables, MSysFields and
 * MSysIndexes. The tables are checked after each kind of DDL statement, and table and field ids
 * are shown to stay fixed across renames, moves and drops. Index names belong to their own table.
 * The catalogue is not written into the file, and tables that plain SQLite made get engine types
 * and sizes. runElsewhere closes the engine connection, runs raw SQL through SQLite and reopens,
 * which lets the tests mix the engine with another program's changes. Table order is shown to
 * survive rebuilds and reopening, and tables created through a second connection appear without a
 * reopen.
 */
#include "TempDatabase.h"

#include <QFile>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

TEST(Catalogue, FollowsEveryDdlStatementWithStableIds)
{
    TempDatabase temp;
    ASSERT_EQ(temp.exec("CREATE TABLE [b] ('x' int,'y' text)"), 0);
    ASSERT_EQ(temp.exec("CREATE TABLE [a] ('z' varchar(7))"), 0);
    // Creation order, table name first.
    EXPECT_EQ(temp.fields("SELECT * FROM MsysTables").value(0), QStringLiteral("TableName"));
    EXPECT_EQ(temp.rows("SELECT * FROM MsysTables"), QStringList({"b|1", "a|2"}));
    EXPECT_EQ(temp.rows("SELECT * FROM MsysTables ORDER BY TableName"), QStringList({"a|2", "b|1"}));

    // The rename keeps id 1 for c. After the MOVE, y becomes FieldID 1 and x becomes FieldID 2.
    ASSERT_EQ(temp.exec("ALTER TABLE [b] TO [c]"), 0);
    ASSERT_EQ(temp.exec("ALTER TABLE [c] MOVE [y] BEFORE [x]"), 0);
    ASSERT_EQ(temp.exec("CREATE INDEX 'x' on 'c' ('x' Desc)"), 0);
    ASSERT_EQ(temp.exec("CREATE INDEX 'z' on 'a' ('z')"), 0);
    EXPECT_EQ(temp.rows("SELECT * FROM MsysTables"), QStringList({"c|1", "a|2"}));
    EXPECT_EQ(temp.rows("SELECT [TableID], [FieldName], [FieldID] FROM MSysFields ORDER BY [TableID], [FieldID]"),
              QStringList({"1|y|1", "1|x|2", "2|z|1"}));
    // The second value of each index row matches the indexed field's FieldID (x is 2 after the
    // move, z is 1). The last value is 1 for the Desc index and 0 for the plain one.
    EXPECT_EQ(temp.rows("SELECT * FROM MSysIndexes ORDER BY [TableID]"), QStringList({"1|2|x|1", "2|1|z|0"}));

    ASSERT_EQ(temp.exec("DROP INDEX 'c'.'x'"), 0);
    ASSERT_EQ(temp.exec("DROP TABLE [a]"), 0);
    EXPECT_EQ(temp.rows("SELECT * FROM MsysTables"), QStringList({"c|1"}));
    EXPECT_EQ(temp.rows("SELECT count(*) FROM MSysIndexes"), QStringList({"0"}));
    // Dropping table a also removes its MSysFields rows, those with TableID 2.
    EXPECT_EQ(temp.rows("SELECT count(*) FROM MSysFields WHERE TableID = 2"), QStringList({"0"}));
}

TEST(Catalogue, IndexNamesBelongToTheirTable)
{
    TempDatabase temp;
    ASSERT_EQ(temp.exec("CREATE TABLE [one] ('Name' text)"), 0);
    ASSERT_EQ(temp.exec("CREATE TABLE [two] ('Name' text)"), 0);
    EXPECT_EQ(temp.exec("CREATE INDEX 'Name' on 'one' ('Name')"), 0);
    EXPECT_EQ(temp.exec("CREATE INDEX 'Name' on 'two' ('Name')"), 0);
    // After the rename, the new table "one" gets id 3. It can reuse the index name Name, because
    // "three" (id 1) and "two" still hold their own.
    ASSERT_EQ(temp.exec("ALTER TABLE [one] TO [three]"), 0);
    ASSERT_EQ(temp.exec("CREATE TABLE [one] ('Name' text)"), 0);
    EXPECT_EQ(temp.exec("CREATE INDEX 'Name' on 'one' ('Name')"), 0);
    EXPECT_EQ(temp.rows("SELECT [TableID], [IndexName] FROM MSysIndexes ORDER BY [TableID]"),
              QStringList({"1|Name", "2|Name", "3|Name"}));
    // DROP INDEX is qualified by the table, so only the index of id 1 goes.
    EXPECT_EQ(temp.exec("DROP INDEX 'three'.'Name'"), 0);
    EXPECT_EQ(temp.rows("SELECT [TableID] FROM MSysIndexes ORDER BY [TableID]"), QStringList({"2", "3"}));
}

TEST(Catalogue, NeverLandsInTheFileAndReadsPlainFiles)
{
    TempDatabase temp;
    ASSERT_EQ(temp.exec("CREATE TABLE [t] ('x' int)"), 0);
    temp.db().close();
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(temp.path()).constData(), &raw), SQLITE_OK);
    sqlite3_stmt *stmt = nullptr;
    // group_concat joins every table name into one row, so a single step shows that the file holds
    // only t and no catalogue tables.
    sqlite3_prepare_v2(raw, "SELECT group_concat(name) FROM sqlite_master WHERE type = 'table'", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)), "t");
    sqlite3_finalize(stmt);
    // A table made elsewhere with SQLite's own type names.
    ASSERT_EQ(sqlite3_exec(raw, "CREATE TABLE other (id INTEGER PRIMARY KEY, label TEXT, price REAL, "
                                "stamp TIMESTAMP, flag BOOLEAN, code CHAR(4), data BLOB, misc)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    ASSERT_EQ(temp.db().open(temp.path()), 0);
    // The test reads the type and size that each SQLite declaration maps to, in column order. TEXT
    // and the untyped misc column both give 203|32000, the same as a text field made by the
    // engine.
    EXPECT_EQ(temp.rows("SELECT [FieldType], [FieldSize] FROM MSysFields WHERE TableID = 2 ORDER BY FieldID"),
              QStringList({"3|4", "203|32000", "5|8", "7|8", "11|2", "202|4", "205|65469", "203|32000"}));
}

}

namespace {

// Runs SQL on the file through SQLite itself, as another program would, while the engine's
// connection is closed.
void runElsewhere(TempDatabase &temp, const char *sql)
{
    // The engine connection is closed while SQLite writes, and reopened after, so the engine reads
    // the file fresh.
    temp.db().close();
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(temp.path()).constData(), &raw), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    ASSERT_EQ(temp.db().open(temp.path()), 0);
}

// SQLite lists a rebuilt table last; the catalogue keeps its place, also in the next session.
TEST(Catalogue, KeepsItsOrderAfterRebuildsFromOneSessionToTheNext)
{
    TempDatabase temp;
    const auto names = [&temp] { return temp.rows("SELECT [TableName] FROM MSysTables").join(QLatin1Char(',')); };
    // Closes and reopens the same file and returns the open code, so the test can show that the
    // order comes back in a new session.
    const auto reopen = [&temp] {
        temp.db().close();
        return temp.db().open(temp.path());
    };
    for (const char *table : {"a", "b", "c"})
        ASSERT_EQ(temp.exec(QStringLiteral("CREATE TABLE [%1] ('x' int,'y' text)").arg(table)), 0);
    ASSERT_EQ(temp.exec("INSERT INTO [a] VALUES (1, \"one\")"), 0);
    // In SQLite, a MOVE rebuilds a table, which puts a last in SQLite's own listing. The catalogue
    // must still show a, b, c.
    ASSERT_EQ(temp.exec("ALTER TABLE [a] MOVE [y] BEFORE [x]"), 0);
    EXPECT_EQ(names(), "a,b,c");
    ASSERT_EQ(reopen(), 0);
    EXPECT_EQ(names(), "a,b,c");
    EXPECT_EQ(temp.rows("SELECT * FROM [a]"), QStringList({"one|1"}));

    // Renames, drops and new tables after a rebuild.
    ASSERT_EQ(temp.exec("ALTER TABLE [b] TO [B2]"), 0);
    ASSERT_EQ(temp.exec("DROP TABLE [a]"), 0);
    ASSERT_EQ(temp.exec("CREATE TABLE [a] ('x' int)"), 0);
    // Column z is added ahead of x, which rebuilds c. The order of the result comes from the
    // steps: B2 kept b's place, a was dropped, and the new a was appended after c.
    ASSERT_EQ(temp.exec("ALTER TABLE [c] ADD [z] int BEFORE [x]"), 0);
    EXPECT_EQ(names(), "B2,c,a");
    ASSERT_EQ(reopen(), 0);
    EXPECT_EQ(names(), "B2,c,a");

    // Tables made by another program come after the ones the order knows; the order itself
    // is no table of the catalogue.
    runElsewhere(temp, "CREATE TABLE d (x)");
    EXPECT_EQ(names(), "B2,c,a,d");
}

// A table of the order's name made by another program is left alone and blocks nothing.
TEST(Catalogue, ATableInTheWayOfTheOrderBlocksNoRebuild)
{
    TempDatabase temp;
    ASSERT_EQ(temp.exec("CREATE TABLE [t] ('x' int,'y' text)"), 0);
    // A raw table made under that name does not appear in the catalogue's list, and the engine's
    // CREATE and MOVE still succeed around it.
    runElsewhere(temp, "CREATE TABLE \"dv.table_order\" (other)");
    ASSERT_EQ(temp.exec("CREATE TABLE [u] ('x' int)"), 0);
    EXPECT_EQ(temp.exec("ALTER TABLE [t] MOVE [y] BEFORE [x]"), 0) << temp.db().lastMessage().toStdString();
    EXPECT_EQ(temp.rows("SELECT [TableName] FROM MSysTables"), QStringList({"t", "u"}));
}

TEST(Catalogue, SeesTablesMadeThroughAnotherConnection)
{
    TempDatabase temp;
    EngineDatabase other;
    ASSERT_EQ(other.open(temp.path()), 0);
    // The second connection's CREATE must show up in temp's catalogue without temp reopening, and
    // an insert through temp must then find the table.
    ASSERT_EQ(other.execute(QStringLiteral("CREATE TABLE [late] ('x' int)")), 0);
    EXPECT_EQ(temp.rows("SELECT [TableName] FROM MSysTables"), QStringList({"late"}));
    EXPECT_EQ(temp.exec("INSERT INTO [late] VALUES (1)"), 0);
}

}
