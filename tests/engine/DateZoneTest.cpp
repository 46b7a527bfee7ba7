#include "TempDatabase.h"
#include "ZoneScope.h"

#include "EngineError.h"
#include "EngineTypes.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

// In New York 2024-03-10 02:30 does not exist on the wall clock and 2024-11-03 01:30
// happens twice; a stored date is a calendar value and must come back as written.
const char *const kDates[] = {"2024-03-10 02:30:00", "2024-11-03 01:30:00", "2024-03-10 00:00:00",
                              "1899-12-30 13:05:09"};

QString dateOf(const QVariant &value)
{
    EXPECT_EQ(value.typeId(), QMetaType::QDateTime) << value.toString().toStdString();
    const QDateTime dt = value.toDateTime();
    EXPECT_TRUE(dt.isValid());
    return EngineTypes::isoText(dt);
}

class DateZone : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(temp.exec("CREATE TABLE [d] ('ID' int, 'At' datetime, 'Note' varchar(20))"), 0);
    }
    std::unique_ptr<EngineCursor> open(const QString &sql)
    {
        int32_t code = -1;
        std::unique_ptr<EngineCursor> c = temp.db().openCursor(sql, &code);
        EXPECT_EQ(code, 0) << sql.toStdString();
        return c;
    }
    ZoneScope zone{"America/New_York"};
    TempDatabase temp;
};

TEST_F(DateZone, DatesWrittenBySqlReadBackUnchanged)
{
    int id = 0;
    for (const char *date : kDates) {
        ASSERT_EQ(temp.exec(QStringLiteral("INSERT INTO [d] ([ID],[At]) VALUES (%1,\"%2\")").arg(++id).arg(date)), 0);
        // The dialect's #month/day/year# literal of the same value.
        const QDateTime dt = EngineTypes::fromIsoText(QString::fromLatin1(date));
        ASSERT_TRUE(dt.isValid()) << date;
        const QString literal = dt.toString(QStringLiteral("M/d/yyyy H:mm:ss"));
        ASSERT_EQ(temp.exec(QStringLiteral("INSERT INTO [d] ([ID],[At]) VALUES (%1,#%2#)").arg(++id).arg(literal)), 0);
    }
    auto c = open("SELECT [At] FROM [d] ORDER BY [ID]");
    ASSERT_TRUE(c);
    ASSERT_EQ(c->recordCount(), 2 * int(std::size(kDates)));
    for (int i = 0; i < c->recordCount(); ++i) {
        ASSERT_TRUE(c->moveTo(i));
        EXPECT_EQ(dateOf(c->value(0)), QString::fromLatin1(kDates[i / 2])) << "row " << i;
    }
    // Comparisons see the value as written too.
    EXPECT_EQ(temp.rows("SELECT [ID] FROM [d] WHERE [At] = #3/10/2024 2:30:00# ORDER BY [ID]"),
              QStringList({"1", "2"}));
    EXPECT_EQ(temp.rows("SELECT [ID] FROM [d] WHERE [At] = \"2024-11-03 01:30:00\" ORDER BY [ID]"),
              QStringList({"3", "4"}));
}

TEST_F(DateZone, DatesWrittenByTheCursorReadBackUnchanged)
{
    auto c = open("SELECT * FROM [d]");
    ASSERT_TRUE(c);
    int id = 0;
    for (const char *date : kDates) {
        const QString text = QString::fromLatin1(date);
        const QDateTime dt = EngineTypes::fromIsoText(text);
        // As text, as a date-time, and as the date-time of a value read back.
        for (const QVariant &value : {QVariant(text), QVariant(dt), QVariant(text.left(10) + "T" + text.mid(11))}) {
            ASSERT_EQ(c->addNew(), 0);
            ASSERT_EQ(c->setValue(0, ++id), 0);
            ASSERT_EQ(c->setValue(1, value), 0) << date;
            EXPECT_EQ(dateOf(c->value(1)), text) << "pending, row " << id;
            ASSERT_EQ(c->update(), 0);
        }
    }
    // An edit of another field keeps the date as it is.
    ASSERT_TRUE(c->moveFirst());
    ASSERT_EQ(c->setValue(2, "edited"), 0);
    ASSERT_EQ(c->update(), 0);

    auto back = open("SELECT [ID],[At],[Note] FROM [d] ORDER BY [ID]");
    ASSERT_TRUE(back);
    ASSERT_EQ(back->recordCount(), id);
    for (int i = 0; i < back->recordCount(); ++i) {
        ASSERT_TRUE(back->moveTo(i));
        EXPECT_EQ(dateOf(back->value(1)), QString::fromLatin1(kDates[i / 3])) << "row " << i;
    }
    EXPECT_EQ(temp.rows("SELECT [Note] FROM [d] WHERE [ID] = 1"), QStringList({"edited"}));
    // A plain date takes midnight as written, even where a zone skips midnight.
    QVariant stored;
    ASSERT_EQ(EngineTypes::toStorage(EngineTypes::DateTime, 0, QDate(2024, 3, 10), &stored), 0);
    EXPECT_EQ(stored.toString(), QStringLiteral("2024-03-10 00:00:00"));
}

}
