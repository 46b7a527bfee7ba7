// Statements that rebuild a table: data, rowids, types, sizes and indexes survive, and a
// rebuild that fails leaves the table exactly as it was.

#include "TempDatabase.h"

#include "EngineCursor.h"
#include "EngineError.h"

#include <QFile>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

// The fixture creates table t with int, varchar(5), datetime and bit fields and two rows. Index B
// (descending) is created before index A.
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
    // Each row is name|type|size in FieldID order, so it shows the field order a rebuild leaves
    // behind.
    QStringList layout()
    {
        return temp.rows("SELECT [FieldName], [FieldType], [FieldSize] FROM MSysFields, MSysTables "
                         "WHERE MSysFields.TableID = MSysTables.TableID AND [TableName] = 't' ORDER BY [FieldID]");
    }
    // The join runs over all tables, not only t, so index entries from other tables would appear
    // too.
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
    // This cursor is opened before the rebuild and placed on the last row. Its bookmark is used
    // afterwards to check that row keys survive.
    auto before = temp.db().openCursor("SELECT * FROM [t]", nullptr);
    before->moveLast();
    const qint64 mark = before->bookmark();

    ASSERT_EQ(temp.exec("ALTER TABLE [t] MOVE [D] BEFORE [A]"), 0);
    EXPECT_EQ(layout(), QStringList({"D|11|2", "A|3|4", "B|202|5", "C|7|8"}));
    // The bit field reads back as -1 for True and 0 for False.
    EXPECT_EQ(temp.rows("SELECT * FROM [t]"), QStringList({"-1|1|one|2003-01-02 00:00:00", "0|2|two|<null>"}));
    EXPECT_EQ(indexes(), QStringList({"A|A|0", "B|B|1"}));
    // Keys survive: a cursor opened before still finds its rows.
    ASSERT_TRUE(before->moveToBookmark(mark));
    // Checks survive too.
    EXPECT_EQ(temp.exec("UPDATE [t] SET [B] = \"sixsix\""), EngineError::TooLong);

    // MOVE without BEFORE puts the field last.
    ASSERT_EQ(temp.exec("ALTER TABLE [t] MOVE [D]"), 0);
    EXPECT_EQ(layout(), QStringList({"A|3|4", "B|202|5", "C|7|8", "D|11|2"}));
}

TEST_F(Rebuild, AddBeforeAndDropKeepTheRest)
{
    // N gets size 3 and is placed between A and B, and the existing rows read NULL in it.
    ASSERT_EQ(temp.exec("ALTER TABLE [t] ADD [N] Varchar(3) BEFORE [B]"), 0);
    EXPECT_EQ(layout(), QStringList({"A|3|4", "N|202|3", "B|202|5", "C|7|8", "D|11|2"}));
    EXPECT_EQ(temp.rows("SELECT [A], [N], [B] FROM [t]"), QStringList({"1|<null>|one", "2|<null>|two"}));
    // "four" has 4 characters, one over N's size of 3, so the new field's size check is already in
    // force.
    EXPECT_EQ(temp.exec("UPDATE [t] SET [N] = \"four\""), EngineError::TooLong);

    // Dropping B also removes index B, which leaves only A.
    ASSERT_EQ(temp.exec("ALTER TABLE [t] DROP [B]"), 0);
    EXPECT_EQ(layout(), QStringList({"A|3|4", "N|202|3", "C|7|8", "D|11|2"}));
    EXPECT_EQ(indexes(), QStringList({"A|A|0"}));
    EXPECT_EQ(temp.rows("SELECT [A] FROM [t]"), QStringList({"1", "2"}));
}

TEST_F(Rebuild, FailingRebuildLeavesTheTableAsItWas)
{
    // A table made by another tool, holding a row its own CHECK refuses (written while the
    // tool ignored checks): copying it fails half-way through the rebuild.
    temp.db().close();
    // A raw SQLite connection makes a table that bypasses the engine's rules.
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(temp.path()).constData(), &raw), SQLITE_OK);
    // With checks ignored, the row with k = -2 gets in. 'much too long' also exceeds varchar(3),
    // which SQLite does not enforce.
    ASSERT_EQ(sqlite3_exec(raw,
                           "CREATE TABLE plain (k int CHECK (k > 0), s varchar(3), x text);"
                           "PRAGMA ignore_check_constraints = 1;"
                           "INSERT INTO plain VALUES (1, 'ok', 'a'), (-2, 'much too long', 'b');"
                           "PRAGMA ignore_check_constraints = 0;"
                           "CREATE INDEX \"plain.k\" ON plain (k);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    // The engine reopens the file to pick up the new table.
    ASSERT_EQ(temp.db().open(temp.path()), 0);

    // The rows are snapshotted so the failed rebuilds can be compared against them.
    const QStringList rows = temp.rows("SELECT * FROM [plain]");
    // Copying the k = -2 row into the rebuilt table trips the CHECK, so both statements fail with
    // CannotStore.
    EXPECT_EQ(temp.exec("ALTER TABLE [plain] MOVE [x] BEFORE [k]"), EngineError::CannotStore);
    EXPECT_EQ(temp.exec("ALTER TABLE [plain] ADD [y] int BEFORE [s]"), EngineError::CannotStore);
    EXPECT_EQ(temp.fields("SELECT * FROM [plain]"), QStringList({"k", "s", "x"}));
    EXPECT_EQ(temp.rows("SELECT * FROM [plain]"), rows);
    EXPECT_EQ(temp.rows("SELECT [TableName] FROM MSysTables ORDER BY [TableID]"), QStringList({"t", "plain"}));
    // The three expected entries are t's A and B and plain.k, so the failed rebuilds neither lost
    // nor duplicated any index.
    EXPECT_EQ(temp.rows("SELECT count(*) FROM MSysIndexes"), QStringList({"3"}));
    // And the plain table's own statements still work.
    EXPECT_EQ(temp.exec("ALTER TABLE [plain] MOVE [s]"), EngineError::CannotStore);
    // Fixing the refused row is what lets the next rebuild through.
    EXPECT_EQ(temp.exec("UPDATE [plain] SET [k] = 2 WHERE [k] = -2"), 0);
    EXPECT_EQ(temp.exec("ALTER TABLE [plain] MOVE [x] BEFORE [k]"), 0);
    EXPECT_EQ(temp.fields("SELECT * FROM [plain]"), QStringList({"x", "k", "s"}));
    // Its fields keep their own definitions: no size check was added to them.
    EXPECT_EQ(temp.rows("SELECT [s] FROM [plain] WHERE [k] = 2"), QStringList({"much too long"}));
}

TEST_F(Rebuild, RebuildInsideABulkTransactionIsKeptOrDroppedWithIt)
{
    // The rebuild runs inside the bulk transaction, so the rollback must undo it together with
    // everything else.
    ASSERT_EQ(temp.db().beginBulk(), 0);
    ASSERT_EQ(temp.exec("ALTER TABLE [t] MOVE [C] BEFORE [A]"), 0);
    temp.db().rollbackBulk();
    EXPECT_EQ(layout(), QStringList({"A|3|4", "B|202|5", "C|7|8", "D|11|2"}));
}

}

namespace {

// What SQLite keeps as the CREATE text of a table or index, read by a second connection.
QString storedSql(const QString &file, const char *name)
{
    // A second, read-only connection reads sqlite_master directly, so the text is SQLite's own and
    // not the engine's view.
    sqlite3 *raw = nullptr;
    QString sql;
    // If opening fails, sql stays empty. The handle is closed regardless, because SQLite can hand
    // one back even when open fails.
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *stmt = nullptr;
        // The name is bound to ?1 with SQLITE_STATIC because the caller's string outlives the
        // statement.
        sqlite3_prepare_v2(raw, "SELECT sql FROM sqlite_master WHERE name = ?1", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, name, -1, SQLITE_STATIC);
        // Only the first matching row is read, and no match returns an empty string.
        if (sqlite3_step(stmt) == SQLITE_ROW)
            sql = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(raw);
    return sql;
}

// A table made by another tool, with everything a rebuild must keep.
class ForeignTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The engine is closed while the raw connection builds the schema, then reopened at the
        // end of SetUp.
        temp.db().close();
        sqlite3 *raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(temp.path()).constData(), &raw), SQLITE_OK);
        // Deleting id 3 leaves the AUTOINCREMENT counter at 3, so the next id is 4 rather than 3.
        // The log is emptied so only later inserts appear in it.
        ASSERT_EQ(sqlite3_exec(raw,
                               "CREATE TABLE orders (id INTEGER PRIMARY KEY AUTOINCREMENT, code TEXT NOT NULL UNIQUE,"
                               " qty int DEFAULT 1 CHECK (qty >= 0), note text, UNIQUE (code, qty));"
                               "CREATE INDEX orders_code_qty ON orders (code, qty DESC);"
                               "CREATE TABLE log (what text);"
                               "CREATE TRIGGER orders_log AFTER INSERT ON orders BEGIN INSERT INTO log VALUES (new.code); END;"
                               "INSERT INTO orders (code, qty) VALUES ('a', 1), ('b', 2), ('c', 3);"
                               "DELETE FROM orders WHERE id = 3; DELETE FROM log;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
        ASSERT_EQ(temp.db().open(temp.path()), 0);
    }
    QString schema(const char *name) { return storedSql(temp.path(), name); }
    TempDatabase temp;
};

TEST_F(ForeignTable, MoveAndAddBeforeKeepKeysConstraintsTriggersAndIndexes)
{
    // ByNote is an engine-made index added before the rebuilds, so they must carry it along.
    ASSERT_EQ(temp.exec("CREATE INDEX 'ByNote' on 'orders' ('note')"), 0);
    ASSERT_EQ(temp.exec("ALTER TABLE [orders] MOVE [note] BEFORE [id]"), 0) << temp.db().lastMessage().toStdString();
    ASSERT_EQ(temp.exec("ALTER TABLE [orders] ADD [extra] int BEFORE [qty]"), 0) << temp.db().lastMessage().toStdString();
    EXPECT_EQ(temp.fields("SELECT * FROM [orders]"), QStringList({"note", "id", "code", "extra", "qty"}));
    EXPECT_EQ(temp.rows("SELECT [id], [code], [qty] FROM [orders] ORDER BY [id]"), QStringList({"1|a|1", "2|b|2"}));

    // The key goes on from the AUTOINCREMENT counter; the default and the trigger work.
    ASSERT_EQ(temp.exec("INSERT INTO [orders] ([code]) VALUES (\"d\")"), 0);
    // Id 4 shows the AUTOINCREMENT counter survived, since the highest remaining id is 2. qty 1
    // comes from the DEFAULT.
    EXPECT_EQ(temp.rows("SELECT [id], [qty] FROM [orders] WHERE [code] = \"d\""), QStringList({"4|1"}));
    EXPECT_EQ(temp.rows("SELECT [what] FROM [log]"), QStringList({"d"}));
    // NOT NULL, UNIQUE and CHECK still refuse what they refused.
    EXPECT_EQ(temp.exec("INSERT INTO [orders] ([qty]) VALUES (5)"), EngineError::CannotStore);
    // Code "a" already exists, so UNIQUE refuses it.
    EXPECT_EQ(temp.exec("INSERT INTO [orders] ([code]) VALUES (\"a\")"), EngineError::CannotStore);
    // -1 fails CHECK (qty >= 0).
    EXPECT_EQ(temp.exec("INSERT INTO [orders] ([code], [qty]) VALUES (\"e\", -1)"), EngineError::CannotStore);
    // The new int field extra refuses the text "x".
    EXPECT_EQ(temp.exec("UPDATE [orders] SET [extra] = \"x\""), EngineError::TypeConversion);
    // The two-field index and the engine's own index are there.
    EXPECT_EQ(schema("orders_code_qty"), QStringLiteral("CREATE INDEX orders_code_qty ON orders (code, qty DESC)"));
    // Only these two names are expected, so the UNIQUE constraints add no entries here.
    EXPECT_EQ(temp.rows("SELECT DISTINCT [IndexName] FROM [MSysIndexes] ORDER BY [IndexName]"),
              QStringList({"ByNote", "orders_code_qty"}));
    EXPECT_TRUE(schema("orders").contains(QLatin1String("AUTOINCREMENT")));
}

TEST_F(ForeignTable, DropRefusesAFieldOthersNeedAndChangesNothing)
{
    const QString before = schema("orders");
    ASSERT_FALSE(before.isEmpty());
    // Each of these fields is used by the key, a constraint, the index or the trigger. Each drop
    // must fail, name the field in its message, and leave the stored CREATE text unchanged.
    for (const char *field : {"id", "code", "qty"}) {
        EXPECT_NE(temp.exec(QStringLiteral("ALTER TABLE [orders] DROP [%1]").arg(QLatin1String(field))), 0) << field;
        EXPECT_TRUE(temp.db().lastMessage().contains(QLatin1String(field))) << temp.db().lastMessage().toStdString();
        EXPECT_EQ(schema("orders"), before);
    }
    // Nothing else refers to note in this fixture, so its drop goes through.
    ASSERT_EQ(temp.exec("ALTER TABLE [orders] DROP [note]"), 0) << temp.db().lastMessage().toStdString();
    EXPECT_EQ(temp.fields("SELECT * FROM [orders]"), QStringList({"id", "code", "qty"}));
    ASSERT_EQ(temp.exec("INSERT INTO [orders] ([code]) VALUES (\"d\")"), 0);
    // The id is again 4, so the drop's rebuild also kept the AUTOINCREMENT counter.
    EXPECT_EQ(temp.rows("SELECT [id] FROM [orders] WHERE [code] = \"d\""), QStringList({"4"}));
    EXPECT_EQ(temp.rows("SELECT [what] FROM [log]"), QStringList({"d"}));
}

TEST(RebuildNames, TheTemporaryTableNeverTakesAUsersTable)
{
    TempDatabase temp;
    ASSERT_EQ(temp.exec("CREATE TABLE [t] ('A' int, 'B' int)"), 0);
    // The table id forms part of the user table name dv_rebuild_<id> created below.
    const QString id = temp.rows("SELECT [TableID] FROM [MSysTables] WHERE [TableName] = \"t\"").value(0);
    // Each user table gets a row, which is checked at the end to confirm the rebuild and the
    // renames left it untouched.
    for (const QString &name : {QStringLiteral("dv_rebuild_") + id, QStringLiteral("dv_rename_t")}) {
        ASSERT_EQ(temp.exec(QStringLiteral("CREATE TABLE [%1] ('Keep' text)").arg(name)), 0);
        ASSERT_EQ(temp.exec(QStringLiteral("INSERT INTO [%1] VALUES (\"mine\")").arg(name)), 0);
    }
    ASSERT_EQ(temp.exec("ALTER TABLE [t] MOVE [B] BEFORE [A]"), 0);
    // The rename to T differs from t only in case.
    ASSERT_EQ(temp.exec("ALTER TABLE [t] TO [T]"), 0);
    // The added field name and the case-only rename A to a put more names in play that could
    // collide.
    ASSERT_EQ(temp.exec("ALTER TABLE [T] ADD [dv_rename_A] int"), 0);
    ASSERT_EQ(temp.exec("ALTER TABLE [T] RENAME [A] TO [a]"), 0);
    EXPECT_EQ(temp.fields("SELECT * FROM [T]"), QStringList({"B", "a", "dv_rename_A"}));
    for (const QString &name : {QStringLiteral("dv_rebuild_") + id, QStringLiteral("dv_rename_t")})
        EXPECT_EQ(temp.rows(QStringLiteral("SELECT [Keep] FROM [%1]").arg(name)), QStringList({"mine"})) << name.toStdString();
}

TEST(WithoutRowid, ATableWithoutRowidsOpensReadOnlyAndCanStillBeRebuilt)
{
    TempDatabase temp;
    temp.db().close();
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(temp.path()).constData(), &raw), SQLITE_OK);
    // The WITHOUT ROWID table is made directly in SQLite, since the engine's own CREATE TABLE is
    // not used here.
    ASSERT_EQ(sqlite3_exec(raw,
                           "CREATE TABLE pairs (k text PRIMARY KEY, v int) WITHOUT ROWID;"
                           "INSERT INTO pairs VALUES ('b', 2), ('a', 1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    ASSERT_EQ(temp.db().open(temp.path()), 0);

    int32_t code = -1;
    // The cursor opens without an error code, but the message reports it as read-only.
    std::unique_ptr<EngineCursor> cursor = temp.db().openCursor(QStringLiteral("SELECT * FROM [pairs]"), &code);
    ASSERT_EQ(code, 0);
    ASSERT_TRUE(cursor);
    EXPECT_TRUE(temp.db().lastMessage().contains(QLatin1String("read-only")));
    EXPECT_FALSE(cursor->isUpdatable());
    EXPECT_EQ(cursor->recordCount(), 2);
    // Adding a row through the cursor is refused with NotUpdatable.
    EXPECT_EQ(cursor->addNew(), EngineError::NotUpdatable);
    // SQL still writes it, and its fields can be moved.
    EXPECT_EQ(temp.exec("INSERT INTO [pairs] VALUES (\"C\", 3)"), 0);
    ASSERT_EQ(temp.exec("ALTER TABLE [pairs] MOVE [v] BEFORE [k]"), 0) << temp.db().lastMessage().toStdString();
    // Ordering by k ignores case, so "C" sorts after "b".
    EXPECT_EQ(temp.rows("SELECT * FROM [pairs] ORDER BY [k]"), QStringList({"1|a", "2|b", "3|C"}));
    EXPECT_TRUE(storedSql(temp.path(), "pairs").contains(QLatin1String("WITHOUT ROWID")));
}

}
