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
        Reader reader(temp.path(), 1000);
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
        Reader reader(temp.path(), 1000);
        EXPECT_NE(temp.db().flush(), 0);
    }
    EXPECT_EQ(rowsOnDisk(temp.path()), 0);
    EXPECT_EQ(temp.exec("INSERT INTO [t] VALUES (1)"), 0);
    EXPECT_EQ(temp.db().flush(), 0);
    EXPECT_EQ(rowsOnDisk(temp.path()), 1);
}

}
