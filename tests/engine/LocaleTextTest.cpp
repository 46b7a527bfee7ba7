// Dates and numbers written as text in SQL are read the way the user's locale writes them,
// whatever locale the C library and Qt were started with.

#include "ProcessLocale.h"
#include "TempDatabase.h"

#include "EngineError.h"

#include <gtest/gtest.h>

namespace {

class LocaleText : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(temp.exec("CREATE TABLE [t] ('ID' int, 'At' datetime, 'Score' float)"), 0); }
    // The stored form of a date text inserted under the locale, or "error <code>".
    QString storedDate(const char *locale, const char *text)
    {
        ProcessLocale scope(locale);
        EXPECT_TRUE(scope.ok()) << locale << " is missing: run scripts/setup";
        temp.exec("DELETE FROM [t]");
        const int32_t code = temp.exec(QStringLiteral("INSERT INTO [t] ([ID], [At]) VALUES (1, \"%1\")").arg(QString::fromUtf8(text)));
        if (code)
            return QStringLiteral("error %1").arg(quint32(code), 0, 16);
        // A filter on exactly the text finds the row it made.
        EXPECT_EQ(temp.rows(QStringLiteral("SELECT [ID] FROM [t] WHERE [At] = \"%1\"").arg(QString::fromUtf8(text))),
                  QStringList({"1"}))
            << locale << " " << text;
        return temp.rows("SELECT [At] FROM [t]").value(0);
    }
    TempDatabase temp;
};

TEST_F(LocaleText, DateTextsAreReadInTheLocalesOrderWithTheTwoDigitYearRule)
{
    struct Case {
        const char *locale;
        const char *text;
        const char *stored;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", "02.01.2020", "2020-01-02 00:00:00"},   // what the grid shows
        {"de_DE.UTF-8", "02.01.20", "2020-01-02 00:00:00"},     // not 1920
        {"de_DE.UTF-8", "31.12.30", "1930-12-31 00:00:00"},
        {"de_DE.UTF-8", "2.1.2020 13:45", "2020-01-02 13:45:00"},
        {"de_DE.UTF-8", "6. Mai 2024", "2024-05-06 00:00:00"},
        {"en_GB.UTF-8", "1/2/2020", "2020-02-01 00:00:00"},     // day first
        {"en_GB.UTF-8", "13/5/2020", "2020-05-13 00:00:00"},
        {"en_GB.UTF-8", "02/01/2024 09:30", "2024-01-02 09:30:00"},
        {"fr_FR.UTF-8", "13/05/2020 08:05:09", "2020-05-13 08:05:09"},
        {"en_US.UTF-8", "1/2/2020", "2020-01-02 00:00:00"},
        {"en_US.UTF-8", "1/2/24 3:04 PM", "2024-01-02 15:04:00"},
        {"en_US.UTF-8", "13/5/2020", "error 80040e07"},
        {"C", "6 May 2024 13:45", "2024-05-06 13:45:00"},     // the C locale's own form
        {"C", "6 May 2024 13:45:07", "2024-05-06 13:45:07"},
        {"de_DE.UTF-8", "2024-05-06 13:45:07", "2024-05-06 13:45:07"}, // ISO in every locale
        {"de_DE.UTF-8", "31.02.2020", "error 80040e07"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(storedDate(c.locale, c.text), QString::fromLatin1(c.stored)) << c.locale << " " << c.text;
}

TEST_F(LocaleText, HashLiteralsAreMonthFirstInEveryLocale)
{
    for (const char *locale : {"en_GB.UTF-8", "de_DE.UTF-8"}) {
        ProcessLocale scope(locale);
        ASSERT_TRUE(scope.ok()) << locale;
        temp.exec("DELETE FROM [t]");
        ASSERT_EQ(temp.exec("INSERT INTO [t] ([ID], [At]) VALUES (1, #1/2/2020#)"), 0);
        EXPECT_EQ(temp.rows("SELECT [At] FROM [t] WHERE [At] = #1/2/2020#"), QStringList({"2020-01-02 00:00:00"})) << locale;
    }
}

TEST_F(LocaleText, NumberTextsTakeAPointOrTheLocalesDecimalSymbolButNoGrouping)
{
    struct Case {
        const char *locale;
        const char *text;
        const char *stored;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", "2,5", "2.5"},
        {"de_DE.UTF-8", "2.5", "2.5"},        // what event code and CSV files write
        {"de_DE.UTF-8", "1.234", "1.234"},    // never a thousands separator
        {"fr_FR.UTF-8", "-0,125", "-0.125"},
        {"en_US.UTF-8", "1,5", "error 80040e07"},
        {"en_US.UTF-8", "1,234", "error 80040e07"},
        {"en_US.UTF-8", " 7.25 ", "7.25"},
    };
    for (const Case &c : cases) {
        ProcessLocale scope(c.locale);
        ASSERT_TRUE(scope.ok()) << c.locale;
        temp.exec("DELETE FROM [t]");
        const int32_t code = temp.exec(QStringLiteral("INSERT INTO [t] ([ID], [Score]) VALUES (1, \"%1\")").arg(QString::fromUtf8(c.text)));
        const QString stored = code ? QStringLiteral("error %1").arg(quint32(code), 0, 16) : temp.rows("SELECT [Score] FROM [t]").value(0);
        EXPECT_EQ(stored, QString::fromLatin1(c.stored)) << c.locale << " " << c.text;
    }
}

}
