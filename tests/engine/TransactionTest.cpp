// Another program reading the file while the engine writes: a brief read makes the
// engine wait; a failed commit is rolled back and reported, and the engine's idea of its
// transaction stays SQLite's.

#include "TempDatabase.h"

#include "EngineCursor.h"
#include "EngineError.h"

#include <QFile>

#include <sqlite3.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

namespace {

// Another connection that holds a read lock on the file for a while, from its own thread.
class Reader {
public:
    Reader(const QString &file, int holdMilliseconds)
    {
        m_thread = std::thread([this, path = QFile::encodeName(file), holdMilliseconds] {
            sqlite3 *db = nullptr;
            sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
            sqlite3_exec(db, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_reading = true;
            }
            m_changed.notify_all();
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMilliseconds));
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        });
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_reading; });
    }
    ~Reader() { m_thread.join(); }

private:
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_reading = false;
};

// The rows of the file as another program sees them.
int rowsOnDisk(const QString &file)
{
    sqlite3 *db = nullptr;
    int count = -1;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM t", -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        count = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return count;
}

class Transaction : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(temp.exec("CREATE TABLE [t] ('N' int)"), 0); }
    void addRows(int count)
    {
        int32_t code = 0;
        auto cursor = temp.db().openCursor(QStringLiteral("SELECT * FROM [t]"), &code);
        ASSERT_TRUE(cursor);
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(cursor->addNew(), 0);
            ASSERT_EQ(cursor->setValue(0, qlonglong(i)), 0);
            ASSERT_EQ(cursor->update(), 0);
        }
    }
    TempDatabase temp;
};

TEST_F(Transaction, ABriefReaderMakesWritesWaitInsteadOfFail)
{
    ASSERT_EQ(temp.db().beginBulk(), 0);
    addRows(1000);
    {
        Reader reader(temp.path(), 300);
        EXPECT_EQ(temp.db().commitBulk(), 0) << temp.db().lastMessage().toStdString();
    }
    EXPECT_EQ(rowsOnDisk(temp.path()), 1000);
    {
        Reader reader(temp.path(), 300);
        EXPECT_EQ(temp.exec("INSERT INTO [t] VALUES (1)"), 0) << temp.db().lastMessage().toStdString();
    }
    EXPECT_EQ(rowsOnDisk(temp.path()), 1001);
}

TEST_F(Transaction, AFailedCommitIsRolledBackReportedAndLosesNothingLater)
{
    temp.db().setBusyTimeout(50);
    addRows(10);
    ASSERT_EQ(temp.db().beginBulk(), 0);
    addRows(1000);
    {
        Reader reader(temp.path(), 400);
        EXPECT_NE(temp.db().commitBulk(), 0);
        EXPECT_FALSE(temp.db().lastMessage().isEmpty());
    }
    // Nothing of the failed transaction is there, to the engine or to anyone else.
    EXPECT_EQ(temp.rows("SELECT count(*) FROM [t]"), QStringList({"10"}));
    EXPECT_EQ(rowsOnDisk(temp.path()), 10);
    // Later work is no longer inside the failed transaction: it reaches the file at once.
    EXPECT_EQ(temp.exec("INSERT INTO [t] VALUES (1)"), 0);
    EXPECT_EQ(rowsOnDisk(temp.path()), 11);
    ASSERT_EQ(temp.db().beginBulk(), 0);
    addRows(5);
    EXPECT_EQ(temp.db().commitBulk(), 0);
    EXPECT_EQ(rowsOnDisk(temp.path()), 16);
}

TEST_F(Transaction, AFailedFlushIsRolledBackAndReportedToo)
{
    temp.db().setBusyTimeout(50);
    ASSERT_EQ(temp.db().beginBulk(), 0);
    addRows(100);
    {
        Reader reader(temp.path(), 400);
        EXPECT_NE(temp.db().flush(), 0);
    }
    EXPECT_EQ(rowsOnDisk(temp.path()), 0);
    EXPECT_EQ(temp.exec("INSERT INTO [t] VALUES (1)"), 0);
    EXPECT_EQ(temp.db().flush(), 0);
    EXPECT_EQ(rowsOnDisk(temp.path()), 1);
}

// An import may trust what cursors write: they convert and check every value, so SQLite
// need not check the engine's type constraints again. Nothing else is trusted.
TEST_F(Transaction, SkippedTypeChecksAreOnlyTheChecksCursorsHaveMadeAlready)
{
    ASSERT_EQ(temp.exec("CREATE TABLE [s] ('N' int, 'S' varchar(3))"), 0);
    temp.db().close();
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(temp.path()).constData(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "CREATE TABLE f (n int CHECK (n > 0))", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    ASSERT_EQ(temp.db().open(temp.path()), 0);

    EXPECT_FALSE(temp.db().skipTypeChecks(QStringLiteral("f")));
    ASSERT_TRUE(temp.db().skipTypeChecks(QStringLiteral("s")));
    ASSERT_EQ(temp.db().beginBulk(), 0);
    int32_t code = 0;
    auto mine = temp.db().openCursor(QStringLiteral("SELECT * FROM [s]"), &code);
    auto theirs = temp.db().openCursor(QStringLiteral("SELECT * FROM [f]"), &code);
    ASSERT_TRUE(mine && theirs);
    ASSERT_EQ(mine->addNew(), 0);
    ASSERT_EQ(mine->setValue(0, QStringLiteral("2.5")), 0);
    EXPECT_EQ(mine->setValue(1, QStringLiteral("abcd")), EngineError::TooLong); // the cursor's own check
    ASSERT_EQ(mine->setValue(1, QStringLiteral("abc")), 0);
    ASSERT_EQ(mine->update(), 0);
    // A table's own CHECK still refuses.
    ASSERT_EQ(theirs->addNew(), 0);
    ASSERT_EQ(theirs->setValue(0, qlonglong(-1)), 0);
    EXPECT_EQ(theirs->update(), EngineError::CannotStore);
    theirs->cancelUpdate();
    // So does every check on what SQL writes, even between cursor writes.
    EXPECT_EQ(temp.exec("INSERT INTO [s] ([N]) SELECT [N] * 10000000000 FROM [s]"), EngineError::CannotStore);
    EXPECT_EQ(temp.exec("UPDATE [s] SET [S] = [S] || [S]"), EngineError::TooLong);
    ASSERT_EQ(mine->addNew(), 0);
    ASSERT_EQ(mine->setValue(0, qlonglong(7)), 0);
    ASSERT_EQ(mine->update(), 0);
    ASSERT_EQ(temp.db().commitBulk(), 0);
    temp.db().restoreTypeChecks();
    EXPECT_EQ(temp.rows("SELECT * FROM [s]"), QStringList({"3|abc", "7|<null>"}));
    EXPECT_EQ(temp.rows("SELECT count(*) FROM [f]"), QStringList({"0"}));
    // Afterwards the engine's checks are SQLite's again.
    EXPECT_EQ(temp.exec("INSERT INTO [s] ([N]) SELECT [N] * 10000000000 FROM [s]"), EngineError::CannotStore);
}

}
