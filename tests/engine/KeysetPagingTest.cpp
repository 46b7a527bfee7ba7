/*
 * Builds a 300-row table whose Name is always "n" followed by the ID, then deletes IDs 101 to 110
 * to leave a gap. The tests open cursors over it and read rows by walking forwards and by jumping
 * to positions. Because each Name repeats its ID, a page that picks up another row's values shows
 * as a mismatch. Further tests change the table behind an open cursor, or add and edit rows
 * through the cursor, and check what each position reads afterwards.
 */
#include "TempDatabase.h"

#include "EngineError.h"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace {

// Pages of a keyset are read by rowid ranges when the keys ascend and row by row
// otherwise; every order and every gap must give each row its own values.
class KeysetPaging : public ::testing::Test {
protected:
    // Runs before each test, so every test starts from the same 300 rows minus the gap.
    void SetUp() override
    {
        ASSERT_EQ(temp.exec("CREATE TABLE [n] ('ID' int, 'Name' varchar(10))"), 0);
        // The 300 inserts run between beginBulk and commitBulk, and the commit's code must be 0
        // before the delete runs.
        temp.db().beginBulk();
        for (int i = 1; i <= 300; ++i)
            ASSERT_EQ(temp.exec(QStringLiteral("INSERT INTO [n] ([ID],[Name]) VALUES (%1,\"n%1\")").arg(i)), 0);
        ASSERT_EQ(temp.db().commitBulk(), 0);
        // Holes among the rowids, as deletes leave them.
        ASSERT_EQ(temp.exec("DELETE FROM [n] WHERE [ID] > 100 AND [ID] <= 110"), 0);
    }
    // The IDs read through a cursor, walking forwards.
    QList<int> ids(EngineCursor &c)
    {
        // Collects the IDs in cursor order, to be compared with the expected list as a whole.
        QList<int> out;
        for (bool ok = c.moveFirst(); ok; ok = c.moveNext()) {
            // A row whose Name does not repeat its own ID shows that a page read values from
            // another row.
            EXPECT_EQ(c.value(1).toString(), QStringLiteral("n%1").arg(c.value(0).toInt()));
            out.append(c.value(0).toInt());
        }
        return out;
    }
    TempDatabase temp;
};

// Covers every ID, even IDs, multiples of 7 and a descending order, each walked forwards and then
// jumped through.
TEST_F(KeysetPaging, EveryOrderReadsEachRowsOwnValues)
{
    struct Case {
        const char *sql;
        std::function<bool(int)> keeps;
        bool descending;
    };
    const Case cases[] = {
        {"SELECT * FROM [n]", [](int) { return true; }, false},
        {"SELECT * FROM [n] WHERE [ID] % 2 = 0", [](int i) { return i % 2 == 0; }, false},
        {"SELECT * FROM [n] WHERE [ID] % 7 = 0", [](int i) { return i % 7 == 0; }, false},
        {"SELECT * FROM [n] ORDER BY [ID] DESC", [](int) { return true; }, true},
    };
    for (const Case &k : cases) {
        QList<int> expected;
        for (int i = 1; i <= 300; ++i) {
            // IDs 101 to 110 were deleted in SetUp. The even case therefore expects 145 rows and
            // the multiples-of-7 case expects 41, since 105 is missing.
            if ((i <= 100 || i > 110) && k.keeps(i))
                expected.append(i);
        }
        if (k.descending)
            std::reverse(expected.begin(), expected.end());
        int32_t code = -1;
        auto c = temp.db().openCursor(QString::fromLatin1(k.sql), &code);
        ASSERT_TRUE(c) << k.sql;
        EXPECT_EQ(ids(*c), expected) << k.sql;
        // Jumps backwards across pages land on the right rows too.
        for (int row : {c->recordCount() - 1, 70, 0, 65, 64, 63}) {
            // The multiples-of-7 case has only 41 rows, so positions 63, 64, 65 and 70 are skipped
            // for it.
            if (row >= c->recordCount())
                continue;
            ASSERT_TRUE(c->moveTo(row));
            EXPECT_EQ(c->value(0).toInt(), expected.at(row)) << k.sql << " row " << row;
        }
    }
}

// The cursor opens before the delete and the update, so its positions still cover IDs 5 and 64.
TEST_F(KeysetPaging, RowsDeletedBehindTheCursorReadEmptyAndNeighboursStay)
{
    int32_t code = -1;
    auto c = temp.db().openCursor("SELECT * FROM [n]", &code);
    ASSERT_TRUE(c);
    ASSERT_EQ(temp.exec("DELETE FROM [n] WHERE [ID] = 5 OR [ID] = 64"), 0);
    ASSERT_EQ(temp.exec("UPDATE [n] SET [Name] = \"changed\" WHERE [ID] = 6"), 0);
    ASSERT_TRUE(c->moveTo(4));
    // A deleted row keeps its position but reads invalid values.
    EXPECT_FALSE(c->value(0).isValid());
    EXPECT_FALSE(c->value(1).isValid());
    ASSERT_TRUE(c->moveTo(3));
    EXPECT_EQ(c->value(0).toInt(), 4);
    ASSERT_TRUE(c->moveTo(5));
    // Position 5 is ID 6, and it shows the name written after the cursor was opened.
    EXPECT_EQ(c->value(1).toString(), QStringLiteral("changed"));
    ASSERT_TRUE(c->moveTo(63));
    EXPECT_FALSE(c->value(0).isValid());
    ASSERT_TRUE(c->moveTo(64));
    // ID 64 sat at position 63, and its deletion does not shift ID 65 out of position 64.
    EXPECT_EQ(c->value(0).toInt(), 65);
}

TEST_F(KeysetPaging, AddedAndEditedRowsReadBackOnTheirPage)
{
    int32_t code = -1;
    auto c = temp.db().openCursor("SELECT * FROM [n]", &code);
    ASSERT_TRUE(c);
    // This is 290 rows: 300 minus the 10 deleted in SetUp.
    const int before = c->recordCount();
    for (int i = 1001; i <= 1070; ++i) {
        ASSERT_EQ(c->addNew(), 0);
        ASSERT_EQ(c->setValue(0, i), 0);
        ASSERT_EQ(c->setValue(1, QStringLiteral("n%1").arg(i)), 0);
        ASSERT_EQ(c->update(), 0);
        // After update, the cursor stays on the row just written.
        EXPECT_EQ(c->value(0).toInt(), i);
    }
    ASSERT_TRUE(c->moveTo(before - 1));
    EXPECT_EQ(c->value(0).toInt(), 300);
    // Position before + 5 is ID 1006, the sixth added row.
    ASSERT_TRUE(c->moveTo(before + 5));
    ASSERT_EQ(c->setValue(1, "edited"), 0);
    ASSERT_EQ(c->update(), 0);
    EXPECT_EQ(c->value(1).toString(), QStringLiteral("edited"));
    ASSERT_TRUE(c->moveTo(before + 6));
    // Editing ID 1006 leaves the next position on ID 1007.
    EXPECT_EQ(c->value(0).toInt(), 1007);
}

}
