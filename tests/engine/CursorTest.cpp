/*
 * Tests EngineCursor over a people table that SetUp fills with 200 rows, where row i has ID i and
 * Name "n" followed by 201 - i. So ID 1 is "n200" and ID 200 is "n1". The tests cover the record
 * count, position, BOF and EOF across the whole result, and values read back in engine types. They
 * check writes that fail their type checks, the addNew, setValue, update and cancelUpdate cycle,
 * and deletes. They also check bookmarks, cursors that cannot be updated, bulk transactions, and
 * what a cursor does after its database closes or when the file is read-only. open reports any
 * non-zero code from openCursor as a test failure but still returns the cursor.
 */
#include "TempDatabase.h"

#include "EngineError.h"
#include "EngineTypes.h"

#include <QDateTime>
#include <QFile>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

class Cursor : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(temp.exec("CREATE TABLE [people] ('ID' int,'Name' varchar(10),'Born' datetime,"
                            "'Member' bit,'Score' float,'Photo' long varbinary)"),
                  0);
        // The 200 inserts run inside one bulk transaction, and commitBulk must return 0 before any
        // test runs.
        temp.db().beginBulk();
        for (int i = 1; i <= 200; ++i)
            ASSERT_EQ(temp.exec(QStringLiteral("INSERT INTO [people] ([ID],[Name]) VALUES (%1,\"n%2\")").arg(i).arg(201 - i)), 0);
        ASSERT_EQ(temp.db().commitBulk(), 0);
    }
    std::unique_ptr<EngineCursor> open(const QString &sql)
    {
        // The code starts at -1, so a call that never sets it fails the check below.
        int32_t code = -1;
        std::unique_ptr<EngineCursor> c = temp.db().openCursor(sql, &code);
        EXPECT_EQ(code, 0) << sql.toStdString();
        return c;
    }
    TempDatabase temp;
};

TEST_F(Cursor, KnowsCountOrderAndMovesAcrossPages)
{
    // IDs 11 to 200 hold "n190" down to "n1", which makes 190 rows. Compared as text in descending
    // order, "n99" comes first, and it belongs to ID 201 - 99 = 102.
    auto c = open("SELECT * FROM [people] WHERE [ID] > 10 ORDER BY [Name] DESC");
    ASSERT_TRUE(c && c->isUpdatable());
    EXPECT_EQ(c->recordCount(), 190);
    EXPECT_EQ(c->fieldCount(), 6);
    // Name was declared varchar(10), so its defined size is 10.
    EXPECT_EQ(c->field(1).type, 202);
    EXPECT_EQ(c->field(1).definedSize, 10);
    EXPECT_EQ(c->position(), 0);
    EXPECT_FALSE(c->isBof());
    EXPECT_EQ(c->value(0).toInt(), 102); // "n99" sorts last ascending
    ASSERT_TRUE(c->moveLast());
    EXPECT_EQ(c->value(0).toInt(), 200); // "n1"
    ASSERT_TRUE(c->moveTo(100));
    const QVariant middle = c->value(0);
    ASSERT_TRUE(c->movePrevious());
    ASSERT_TRUE(c->moveNext());
    EXPECT_EQ(c->value(0), middle);
    // Positions run from 0 to 189, so 190 is past the end and the move fails.
    EXPECT_FALSE(c->moveTo(190));
    c->moveLast();
    EXPECT_FALSE(c->moveNext());
    EXPECT_TRUE(c->isEof());
    // At EOF there is no current row, so the value is invalid.
    EXPECT_FALSE(c->value(0).isValid());
    c->moveFirst();
    EXPECT_FALSE(c->movePrevious());
    EXPECT_TRUE(c->isBof());
}

TEST_F(Cursor, EmptyResultIsBofAndEof)
{
    auto c = open("SELECT * FROM [people] WHERE [ID] > 1000");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->recordCount(), 0);
    EXPECT_TRUE(c->isBof());
    EXPECT_TRUE(c->isEof());
    EXPECT_FALSE(c->moveFirst());
}

TEST_F(Cursor, ValuesComeBackInTheEngineTypes)
{
    auto c = open("SELECT * FROM [people] WHERE [ID] = 1");
    ASSERT_TRUE(c);
    // The score is given as the string "2.5" and must come back as a double. The bytes are built
    // with an explicit length of 3, so the embedded zero byte is kept.
    ASSERT_EQ(c->setValue(2, QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9))), 0);
    ASSERT_EQ(c->setValue(3, true), 0);
    ASSERT_EQ(c->setValue(4, QStringLiteral("2.5")), 0);
    ASSERT_EQ(c->setValue(5, QByteArray("\x00\x01\xff", 3)), 0);
    ASSERT_EQ(c->update(), 0);

    auto again = open("SELECT * FROM [people] WHERE [ID] = 1");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->value(0).typeId(), QMetaType::LongLong);
    EXPECT_EQ(again->value(2).toDateTime(), EngineTypes::floating(QDate(2024, 2, 29), QTime(13, 5, 9)));
    // A true bit reads back as -1.
    EXPECT_EQ(again->value(3).toLongLong(), -1);
    EXPECT_EQ(again->value(4).typeId(), QMetaType::Double);
    EXPECT_EQ(again->value(4).toDouble(), 2.5);
    EXPECT_EQ(again->value(5).toByteArray(), QByteArray("\x00\x01\xff", 3));
    // Stored as ISO text that other tools read and sort.
    EXPECT_EQ(temp.rows("SELECT [ID] FROM [people] WHERE [Born] = \"2024-02-29 13:05:09\""), QStringList({"1"}));
}

TEST_F(Cursor, WritesAreTypeCheckedAndLeaveTheRowAlone)
{
    auto c = open("SELECT [ID], [Name], [Born], [Member] FROM [people] WHERE [ID] = 5");
    ASSERT_TRUE(c && c->isUpdatable());
    struct Bad {
        int field;
        QVariant value;
        int32_t code;
    };
    const Bad cases[] = {
        {0, QStringLiteral("five"), EngineError::TypeConversion},
        {0, QStringLiteral("99999999999"), EngineError::CannotStore},
        {1, QStringLiteral("eleven chars"), EngineError::TooLong},
        {2, QStringLiteral("not a date"), EngineError::TypeConversion},
        {3, QStringLiteral("maybe"), EngineError::TypeConversion},
        {7, 1, EngineError::NoSuchColumn},
    };
    for (const Bad &b : cases) {
        SCOPED_TRACE(b.value.toString().toStdString());
        EXPECT_EQ(c->setValue(b.field, b.value), b.code);
    }
    c->cancelUpdate();
    // cancelUpdate throws away the pending edit. ID 5 keeps "n196" (201 - 5), and Born and Member
    // stay null.
    EXPECT_EQ(temp.rows("SELECT [ID], [Name], [Born], [Member] FROM [people] WHERE [ID] = 5"),
              QStringList({"5|n196|<null>|<null>"}));
}

TEST_F(Cursor, AddNewUpdateAndCancelUpdate)
{
    auto c = open("SELECT * FROM [people]");
    ASSERT_TRUE(c);
    ASSERT_EQ(c->addNew(), 0);
    EXPECT_TRUE(c->editPending());
    ASSERT_EQ(c->setValue(0, 500), 0);
    ASSERT_EQ(c->setValue(1, QStringLiteral("new")), 0);
    // The pending value can be read before update is called.
    EXPECT_EQ(c->value(1).toString(), QStringLiteral("new"));
    ASSERT_EQ(c->update(), 0);
    EXPECT_FALSE(c->editPending());
    EXPECT_EQ(c->recordCount(), 201);
    // The new row comes last, at position 200 of 201.
    EXPECT_EQ(c->position(), 200);
    EXPECT_EQ(c->value(0).toInt(), 500);

    // Committed when update returns: another connection sees it.
    EngineDatabase other;
    ASSERT_EQ(other.open(temp.path()), 0);
    int32_t code = 0;
    auto seen = other.openCursor("SELECT * FROM [people] WHERE [ID] = 500", &code);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->recordCount(), 1);

    c->moveFirst();
    ASSERT_EQ(c->setValue(1, QStringLiteral("changed")), 0);
    // Row 0 is ID 1 ("n200"). Cancelling brings the old name back, and cancelling an addNew adds
    // no row.
    c->cancelUpdate();
    EXPECT_EQ(c->value(1).toString(), QStringLiteral("n200"));
    ASSERT_EQ(c->addNew(), 0);
    c->cancelUpdate();
    EXPECT_EQ(c->recordCount(), 201);
}

TEST_F(Cursor, EditingAndMovingAwaySavesTheEdit)
{
    auto c = open("SELECT * FROM [people]");
    ASSERT_TRUE(c);
    ASSERT_EQ(c->setValue(1, QStringLiteral("first")), 0);
    // Moving away from a row with a pending edit saves that edit, so it is still there on return.
    c->moveNext();
    c->movePrevious();
    EXPECT_EQ(c->value(1).toString(), QStringLiteral("first"));
}

TEST_F(Cursor, DeleteThenMoveNextVisitsEveryRow)
{
    auto c = open("SELECT * FROM [people] WHERE [ID] <= 10");
    ASSERT_TRUE(c);
    const int count = c->recordCount();
    // The program's "delete, move next, as many times as the record count" must empty it.
    for (int i = 0; i < count; ++i) {
        // This runs exactly as many times as the cursor first reported rows (10 here), and at the
        // end no row may be left, either in the cursor or in the table.
        ASSERT_EQ(c->deleteCurrent(), 0);
        c->moveNext();
    }
    EXPECT_EQ(c->recordCount(), 0);
    EXPECT_EQ(temp.rows("SELECT count(*) FROM [people] WHERE [ID] <= 10"), QStringList({"0"}));
}

TEST_F(Cursor, DeletedRowShowsItsNeighbourAtTheSameIndex)
{
    auto c = open("SELECT * FROM [people]");
    ASSERT_TRUE(c);
    c->moveTo(3);
    // Rows come in insertion order here, so index 3 is ID 4. Right after the delete there is no
    // current value, and index 3 then holds ID 5.
    ASSERT_EQ(c->deleteCurrent(), 0);
    EXPECT_FALSE(c->value(0).isValid());
    ASSERT_TRUE(c->moveTo(3));
    EXPECT_EQ(c->value(0).toInt(), 5);
    c->moveLast();
    ASSERT_EQ(c->deleteCurrent(), 0);
    c->moveNext();
    EXPECT_TRUE(c->isEof());
}

TEST_F(Cursor, BookmarksFollowTheirRow)
{
    auto c = open("SELECT * FROM [people] ORDER BY [Name]");
    ASSERT_TRUE(c);
    c->moveTo(42);
    const qint64 mark = c->bookmark();
    const QVariant id = c->value(0);
    c->moveFirst();
    // Deleting the first row moves every later index down by one, but the bookmark still finds the
    // row it was taken on.
    c->deleteCurrent();
    ASSERT_TRUE(c->moveToBookmark(mark));
    EXPECT_EQ(c->value(0), id);
    EXPECT_FALSE(c->moveToBookmark(-12345));
}

TEST_F(Cursor, JoinsGroupsAndTheCatalogueAreReadOnly)
{
    ASSERT_EQ(temp.exec("CREATE TABLE [visits] ('PersonID' int,'Place' text)"), 0);
    ASSERT_EQ(temp.exec("INSERT INTO [visits] VALUES (1, \"Oslo\")"), 0);
    // Joins, aggregates, DISTINCT, the catalogue and computed columns all give cursors that read
    // rows but refuse addNew, setValue and deleteCurrent with NotUpdatable.
    const char *const readOnly[] = {
        "SELECT [people].[Name], [visits].[Place] FROM [people] INNER JOIN [visits] ON [people].[ID] = [visits].[PersonID]",
        "SELECT count(*) FROM [people]",
        "SELECT [Member], count(*) FROM [people] GROUP BY [Member]",
        "SELECT DISTINCT [Member] FROM [people]",
        "SELECT * FROM MSysTables",
        "SELECT [ID] + 1 FROM [people]",
    };
    for (const char *sql : readOnly) {
        SCOPED_TRACE(sql);
        auto c = open(QString::fromUtf8(sql));
        ASSERT_TRUE(c);
        EXPECT_FALSE(c->isUpdatable());
        EXPECT_GE(c->recordCount(), 1);
        EXPECT_EQ(c->addNew(), EngineError::NotUpdatable);
        EXPECT_EQ(c->setValue(0, 1), EngineError::NotUpdatable);
        EXPECT_EQ(c->deleteCurrent(), EngineError::NotUpdatable);
    }
    auto join = open("SELECT [people].[Name], [visits].[Place] FROM [people] INNER JOIN [visits] ON [people].[ID] = [visits].[PersonID]");
    ASSERT_TRUE(join);
    EXPECT_EQ(join->value(1).toString(), QStringLiteral("Oslo"));
    // Place is a text field, and the join reports 203 for it, the same as the catalogue does for
    // text.
    EXPECT_EQ(join->field(1).type, 203);
}

TEST_F(Cursor, BulkCommitAndRollback)
{
    auto c = open("SELECT * FROM [people]");
    ASSERT_TRUE(c);
    ASSERT_EQ(temp.db().beginBulk(), 0);
    for (int i = 0; i < 50; ++i) {
        c->addNew();
        c->setValue(0, 1000 + i);
        ASSERT_EQ(c->update(), 0);
    }
    // Each update returned 0 inside the bulk transaction, yet rolling back removes all 50 rows,
    // and the count stays at 200.
    temp.db().rollbackBulk();
    EXPECT_EQ(temp.rows("SELECT count(*) FROM [people]"), QStringList({"200"}));

    ASSERT_EQ(temp.db().beginBulk(), 0);
    for (int i = 0; i < 50; ++i) {
        c->addNew();
        c->setValue(0, 2000 + i);
        ASSERT_EQ(c->update(), 0);
    }
    // The commit is followed by a flush, and both must succeed before the count of 250 (200 plus
    // 50) is checked.
    ASSERT_EQ(temp.db().commitBulk(), 0);
    ASSERT_EQ(temp.db().flush(), 0);
    EXPECT_EQ(temp.rows("SELECT count(*) FROM [people]"), QStringList({"250"}));
}

TEST_F(Cursor, CursorOutlivingItsDatabaseFailsCleanly)
{
    auto c = open("SELECT * FROM [people]");
    ASSERT_TRUE(c);
    c->moveTo(150); // a row not read yet
    // After the database closes, reading or changing a stored row fails. addNew and setValue work
    // on the pending row only, and the failure comes when update tries to write it.
    temp.db().close();
    EXPECT_FALSE(c->value(0).isValid());
    EXPECT_NE(c->setValue(1, QStringLiteral("x")), 0);
    EXPECT_NE(c->deleteCurrent(), 0);
    ASSERT_EQ(c->addNew(), 0);
    ASSERT_EQ(c->setValue(1, QStringLiteral("x")), 0);
    EXPECT_NE(c->update(), 0);
}

TEST_F(Cursor, ReadOnlyFileRefusesWrites)
{
    temp.db().close();
    // The file is made readable by its owner only. Opening it and reading still work, and only the
    // write through update must fail with AccessDenied.
    QFile::setPermissions(temp.path(), QFileDevice::ReadOwner);
    EngineDatabase db;
    ASSERT_EQ(db.open(temp.path()), 0);
    int32_t code = 0;
    auto c = db.openCursor("SELECT * FROM [people]", &code);
    ASSERT_TRUE(c);
    c->setValue(1, QStringLiteral("x"));
    if (::geteuid() != 0) { // root may write anyway
        EXPECT_EQ(c->update(), EngineError::AccessDenied);
    }
    // Write permission is given back at the end of the test.
    QFile::setPermissions(temp.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}
