/*
 * Checks that dates on New York's daylight-saving changes keep their written wall-clock time
 * through display text, parsing, storage, SQL comparison, CSV export and CSV import. The fixture
 * pins the zone and the en_US locale for each test. The test stores four values in table t as
 * typed text and checks them by SQL. It then exports t and imports the file into table u, which
 * has the same columns.
 */
#include "CsvExporter.h"
#include "CsvImporter.h"

#include "CsvFixture.h"
#include "ValueConverter.h"
#include "ZoneScope.h"

#include <QDateTime>

namespace {

class CsvDateZoneTest : public CsvFixture {
protected:
    // Both members live as long as the fixture, so the zone and locale hold for exactly one test.
    ZoneScope m_zone{"America/New_York"};
    LocaleScope m_locale{"en_US"};
};

// A date is a calendar value: a time the local clock skips (2:30 on 2024-03-10 in New
// York) or passes twice (1:30 on 2024-11-03) is shown, exported and imported as written.
TEST_F(CsvDateZoneTest, DatesInDaylightSavingChangesSurviveDisplayExportAndImport)
{
    run({QStringLiteral("CREATE TABLE [t] ('n' int,'d' datetime)"),
         QStringLiteral("CREATE TABLE [u] ('n' int,'d' datetime)")});
    struct Case {
        int n;
        QDate date;
        QTime time;
        const char *shownTime;
    };
    // Case 3 has no shownTime, so only its round trip is checked and not what its midnight display
    // contains.
    const Case cases[] = {{1, QDate(2024, 3, 10), QTime(2, 30), "2:30"},
                          {2, QDate(2024, 11, 3), QTime(1, 30), "1:30"},
                          {3, QDate(2024, 3, 10), QTime(0, 0), nullptr},
                          {4, QDate(2024, 11, 3), QTime(1, 59, 59), "1:59:59"}};
    QStringList shown;
    for (const Case &c : cases) {
        // The value is built as UTC, so no local zone shift is applied. The text must still read
        // 2:30, although that local time never occurs in New York on that day.
        const QString text = ValueConverter::dateText(QDateTime(c.date, c.time, Qt::UTC));
        SCOPED_TRACE(text.toStdString());
        if (c.shownTime) {
            EXPECT_TRUE(text.contains(QLatin1String(c.shownTime)));
        }
        const QDateTime parsed = ValueConverter::parseDate(text);
        ASSERT_TRUE(parsed.isValid());
        EXPECT_EQ(parsed.date(), c.date);
        EXPECT_EQ(parsed.time(), c.time);
        // Typed into a record the way a grid cell or form stores it.
        Recordset rs(&m_connection);
        ASSERT_TRUE(rs.openQuietly(QStringLiteral("SELECT * FROM [t]")));
        ASSERT_TRUE(rs.addNew());
        ASSERT_TRUE(rs.setField(0, QString::number(c.n), false));
        ASSERT_TRUE(rs.setField(1, text, false));
        ASSERT_TRUE(rs.update());
        shown << QString::number(c.n) + QLatin1Char('|') + text;
    }
    // Each stored row displays exactly the text that was typed in.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM [t] ORDER BY [n]")), shown);
    // These WHERE matches show that the stored value is the plain calendar time that was written,
    // not an instant moved by the zone.
    EXPECT_EQ(rows(QStringLiteral("SELECT [n] FROM [t] WHERE [d] = \"2024-03-10 02:30:00\"")),
              QStringList({QStringLiteral("1")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT [n] FROM [t] WHERE [d] = \"2024-11-03 01:30:00\"")),
              QStringList({QStringLiteral("2")}));

    CsvExporter::Options out;
    out.interactive = false;
    out.header = CsvExporter::NoHeader;
    out.ifExists = CsvExporter::Overwrite;
    Recordset source(&m_connection);
    ASSERT_TRUE(source.openQuietly(QStringLiteral("SELECT * FROM [t] ORDER BY [n]")));
    ASSERT_TRUE(CsvExporter(out).run(path(QStringLiteral("dates.csv")), source));

    CsvImporter::Options in;
    in.interactive = false;
    in.showSummary = false;
    in.header = CsvImporter::NoHeader;
    Recordset target(&m_connection);
    ASSERT_TRUE(target.openQuietly(QStringLiteral("SELECT * FROM [u]")));
    CsvImporter importer(in);
    // The import must report no errors and give the same display rows as table t.
    ASSERT_TRUE(importer.importInto(path(QStringLiteral("dates.csv")), target));
    EXPECT_EQ(importer.errorCount(), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM [u] ORDER BY [n]")), shown);
}

}
