// Statements that rebuild a table: data, rowids, types, sizes and indexes survive, and a
// rebuild that fails leaves the table exactly as it was.

#include "TempDatabase.h"

#include "EngineError.h"

#include <QFile>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

class Rebuild : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(temp.exec("CREATE TABLE [t] ('A' int,'B' varchar(5),'C' datetime,'D' bit)"), 0);
        ASSERT_EQ(temp.exec("INSERT INTO [t] VALUES (1,\"one\",#1/2/2003#,True)"), 0);
        ASSERT_EQ(temp.exec("INSERT INTO [t] VALUES (2,\"two\",NULL,False)"), 0);
        ASSERT_EQ(temp.exec("CREATE INDEX 'B' on 't' ('B' Desc)"), 0);
        ASSERT_EQ(temp.exec("CREATE INDEX 'A' on 't' ('A')"), 0);
    }
    QStringList layout()
    {
        return temp.rows("SELECT [FieldName], [FieldType], [FieldSize] FROM MSysFields, MSysTables "
                         "WHERE MSysFields.TableID = MSysTables.TableID AND [TableName] = 't' ORDER BY [FieldID]");
    }
    QStringList indexes()
    {
        return temp.rows("SELECT [IndexName], [FieldName], [IndexFlags] FROM MSysIndexes, MSysFields "
                         "WHERE MSysIndexes.TableID = MSysFields.TableID AND MSysIndexes.FieldID = MSysFields.FieldID "
                         "ORDER BY [IndexName]");
    }
    TempDatabase temp;
};

TEST_F(Rebuild, MoveKeepsDataTypesSizesIndexesAndRowOrder)
{
    auto before = temp.db().openCursor("SELECT * FROM [t]", nullptr);
    before->moveLast();
    const qint64 mark = before->bookmark();

    ASSERT_EQ(temp.exec("ALTER TABLE [t] MOVE [D] BEFORE [A]"), 0);
    EXPECT_EQ(layout(), QStringList({"D|11|2", "A|3|4", "B|202|5", "C|7|8"}));
    EXPECT_EQ(temp.rows("SELECT * FROM [t]"), QStringList({"-1|1|one|2003-01-02 00:00:00", "0|2|two|<null>"}));
    EXPECT_EQ(indexes(), QStringList({"A|A|0", "B|B|1"}));
    // Keys survive: a cursor opened before still finds its rows.
    ASSERT_TRUE(before->moveToBookmark(mark));
    // Checks survive too.
    EXPECT_EQ(temp.exec("UPDATE [t] SET [B] = \"sixsix\""), EngineError::TooLong);

    ASSERT_EQ(temp.exec("ALTER TABLE [t] MOVE [D]"), 0);
    EXPECT_EQ(layout(), QStringList({"A|3|4", "B|202|5", "C|7|8", "D|11|2"}));
}

TEST_F(Rebuild, AddBeforeAndDropKeepTheRest)
{
    ASSERT_EQ(temp.exec("ALTER TABLE [t] ADD [N] Varchar(3) BEFORE [B]"), 0);
    EXPECT_EQ(layout(), QStringList({"A|3|4", "N|202|3", "B|202|5", "C|7|8", "D|11|2"}));
    EXPECT_EQ(temp.rows("SELECT [A], [N], [B] FROM [t]"), QStringList({"1|<null>|one", "2|<null>|two"}));
    EXPECT_EQ(temp.exec("UPDATE [t] SET [N] = \"four\""), EngineError::TooLong);

    ASSERT_EQ(temp.exec("ALTER TABLE [t] DROP [B]"), 0);
    EXPECT_EQ(layout(), QStringList({"A|3|4", "N|202|3", "C|7|8", "D|11|2"}));
    EXPECT_EQ(indexes(), QStringList({"A|A|0"}));
    EXPECT_EQ(temp.rows("SELECT [A] FROM [t]"), QStringList({"1", "2"}));
}

TEST_F(Rebuild, FailingRebuildLeavesTheTableAsItWas)
{
    // A table made by another tool, holding a text longer than its declared size: copying
    // it into a checked table fails half-way through the rebuild.
    temp.db().close();
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(temp.path()).constData(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw,
                           "CREATE TABLE plain (k int, s varchar(3), x text);"
                           "INSERT INTO plain VALUES (1, 'ok', 'a'), (2, 'much too long', 'b');"
                           "CREATE INDEX \"plain.k\" ON plain (k);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    ASSERT_EQ(temp.db().open(temp.path()), 0);

    const QStringList rows = temp.rows("SELECT * FROM [plain]");
    EXPECT_EQ(temp.exec("ALTER TABLE [plain] MOVE [x] BEFORE [k]"), EngineError::TooLong);
    EXPECT_EQ(temp.exec("ALTER TABLE [plain] ADD [y] int BEFORE [s]"), EngineError::TooLong);
    EXPECT_EQ(temp.fields("SELECT * FROM [plain]"), QStringList({"k", "s", "x"}));
    EXPECT_EQ(temp.rows("SELECT * FROM [plain]"), rows);
    EXPECT_EQ(temp.rows("SELECT [TableName] FROM MSysTables ORDER BY [TableID]"), QStringList({"t", "plain"}));
    EXPECT_EQ(temp.rows("SELECT count(*) FROM MSysIndexes"), QStringList({"3"}));
    // And the plain table's own statements still work.
    EXPECT_EQ(temp.exec("ALTER TABLE [plain] MOVE [s]"), EngineError::TooLong);
    EXPECT_EQ(temp.exec("UPDATE [plain] SET [s] = \"no\" WHERE [k] = 2"), 0);
    EXPECT_EQ(temp.exec("ALTER TABLE [plain] MOVE [x] BEFORE [k]"), 0);
    EXPECT_EQ(temp.fields("SELECT * FROM [plain]"), QStringList({"x", "k", "s"}));
}

TEST_F(Rebuild, RebuildInsideABulkTransactionIsKeptOrDroppedWithIt)
{
    ASSERT_EQ(temp.db().beginBulk(), 0);
    ASSERT_EQ(temp.exec("ALTER TABLE [t] MOVE [C] BEFORE [A]"), 0);
    temp.db().rollbackBulk();
    EXPECT_EQ(layout(), QStringList({"A|3|4", "B|202|5", "C|7|8", "D|11|2"}));
}

}
