#include "TempDatabase.h"

#include "EngineError.h"

#include <gtest/gtest.h>

namespace {

// Texts of a record are bound together before one write; each must reach its own field,
// short or long, plain or not, whatever kind of write came before.
TEST(CursorText, EveryTextOfARecordReachesItsField)
{
    TempDatabase temp;
    ASSERT_EQ(temp.exec("CREATE TABLE [t] ('n' int,'a' varchar(40),'b' varchar(40),'c' text,'d' varchar(60))"), 0);
    int32_t code = -1;
    auto c = temp.db().openCursor("SELECT * FROM [t]", &code);
    ASSERT_TRUE(c);
    const QStringList records[] = {
        {"1", "a", "Zürich", "", "a text longer than any short-string buffer"},
        {"2", "", "b", "日本語のテキスト", "x"},
        {"3", "line1\nline2", QString(), "c", QString()},
        {"4", QString(), "only b", QString(), QString()},
    };
    QStringList expected;
    for (const QStringList &record : records) {
        ASSERT_EQ(c->addNew(), 0);
        for (int f = 0; f < record.size(); ++f) {
            if (!record.at(f).isNull()) {
                ASSERT_EQ(c->setValue(f, record.at(f)), 0) << f;
            }
        }
        ASSERT_EQ(c->update(), 0);
        QStringList shown;
        for (const QString &value : record)
            shown << (value.isNull() ? QStringLiteral("<null>") : value);
        expected << shown.join(QLatin1Char('|'));
    }
    // An edit of two fields of the first record.
    ASSERT_TRUE(c->moveFirst());
    ASSERT_EQ(c->setValue(4, "é"), 0);
    ASSERT_EQ(c->setValue(1, "edited and longer than sixteen"), 0);
    ASSERT_EQ(c->update(), 0);
    expected[0] = "1|edited and longer than sixteen|Zürich||é";
    EXPECT_EQ(temp.rows("SELECT * FROM [t] ORDER BY [n]"), expected);
}

}
