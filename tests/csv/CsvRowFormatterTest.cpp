/*
 * Tests CsvRowFormatter in four ways. Numbers must round-trip exactly under several locales, and
 * values are checked per field type. Date-only values must match ValueConverter::dateText in many
 * locales. The raw-value export path must produce the same lines as formatting whole records.
 * LocaleScope switches the process locale for the duration of each loop body.
 */
#include "CsvRowFormatter.h"

#include "CsvFixture.h"

#include "EngineCursor.h"
#include "FieldTypes.h"
#include "NumberText.h"
#include "ValueConverter.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <limits>

namespace {

// Numbers are written so that reading the text gives the same double back, with a "."
// point whatever the locale.
TEST(CsvRowFormatterTest, NumbersReadBackExactly)
{
    // Values span signed zero, decimals with no exact binary form, tiny and huge magnitudes, the
    // double extremes and the smallest denormal.
    const double values[] = {0.0, -0.0, 1.0, -42.0, 2.5, 0.1 + 0.2, 1.0 / 3.0, -2.0 / 3.0,
                             0.00000000005, -4e-11, 1e-300, 123456789.123456789,
                             99999999999.99999, 1e17, 1.0000000001e17, 1e18, -1e18, 3.14159265358979,
                             std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
                             std::numeric_limits<double>::denorm_min(), 4503599627370497.5};
    for (const char *locale : {"de_DE", "en_US", "fr_FR"}) {
        LocaleScope scope(locale);
        for (double v : values) {
            const QString text = CsvRowFormatter::numberText(v);
            const QByteArray bytes = text.toLatin1();
            double back = 1;
            // The whole text must parse, so ptr must reach the end, and it is parsed with
            // std::from_chars, which does not depend on the locale.
            const auto result = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), back);
            EXPECT_EQ(result.ptr, bytes.constData() + bytes.size()) << text.toStdString();
            // Comparing bytes rather than with == makes -0.0 have to come back as -0.0.
            EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << text.toStdString();
            // A comma would split the CSV field, which is a risk in de_DE and fr_FR, where the
            // usual decimal separator is a comma.
            EXPECT_FALSE(text.contains(QLatin1Char(','))) << text.toStdString();
        }
    }
    // The shortest form is used: 12.0 gives "12", and small values use exponent form such as
    // "-4e-11".
    EXPECT_EQ(CsvRowFormatter::numberText(3.14159265358979), QStringLiteral("3.14159265358979"));
    EXPECT_EQ(CsvRowFormatter::numberText(-4e-11), QStringLiteral("-4e-11"));
    EXPECT_EQ(CsvRowFormatter::numberText(12.0), QStringLiteral("12"));
}

TEST(CsvRowFormatterTest, ValuesByFieldType)
{
    // One formatter serves every case, so the repeated DateTime value is served from its cache.
    const CsvRowFormatter formatter;
    struct Case {
        QVariant value;
        int type;
        QString text;
    };
    const QDateTime when(QDate(2024, 3, 1), QTime(14, 5));
    const QList<Case> cases = {
        {QStringLiteral("a\"b"), FieldTypes::Characters, QStringLiteral("\"a\"\"b\"")},
        {QStringLiteral(""), FieldTypes::Memo, QString()},
        {QVariant(), FieldTypes::Memo, QString()},
        {qlonglong(-1), FieldTypes::Boolean, QStringLiteral("1")},
        {qlonglong(0), FieldTypes::Boolean, QStringLiteral("0")},
        {QVariant(), FieldTypes::Boolean, QString()},
        {qlonglong(-7), FieldTypes::Integer, QStringLiteral("-7")},
        {2.5, FieldTypes::Float, QStringLiteral("2.5")},
        {QByteArray("\x01"), FieldTypes::Binary, QString()},
        {when, FieldTypes::DateTime, ValueConverter::dateText(when)},
        {when, FieldTypes::DateTime, ValueConverter::dateText(when)}, // from the cache
        {when.addSecs(1), FieldTypes::DateTime, ValueConverter::dateText(when.addSecs(1))},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatter.formatValue(c.value, c.type).toStdString(), c.text.toStdString());
}

} // namespace

// Dates without a time are written from the locale's pattern, learnt once; the text must be
// the shown date in every locale, whatever order, padding or digits it uses.
TEST(CsvRowFormatterTest, DatesMatchTheShownDateInEveryLocale)
{
    // Single-digit days and months test padding, and years 150 and 9999 test the year width.
    const QDate dates[] = {QDate(2024, 3, 1), QDate(1999, 12, 31), QDate(2000, 10, 9),
                           QDate(150, 6, 7), QDate(9999, 1, 1)};
    for (const char *name : {"en_US", "de_DE", "en_GB", "fr_FR", "ja_JP", "ko_KR", "hu_HU", "ar_EG",
                             "fa_IR", "C"}) {
        LocaleScope locale(name);
        // A fresh formatter is built inside each locale scope, since it learns the date pattern
        // once.
        const CsvRowFormatter formatter;
        for (const QDate &date : dates) {
            // Midnight and one second past cover both a date without time and a date with time.
            for (const QTime &time : {QTime(0, 0), QTime(0, 0, 1)}) {
                const QDateTime value(date, time, Qt::UTC);
                EXPECT_EQ(formatter.formatValue(value, FieldTypes::DateTime), ValueConverter::dateText(value))
                    << name << " " << date.toString(Qt::ISODate).toStdString();
            }
        }
    }
}

namespace {

class CsvRawFormatTest : public CsvFixture {};

// The quick path of an export writes what the value path writes, for every type.
TEST_F(CsvRawFormatTest, RawValuesGiveTheSameLinesAsValues)
{
    // One column per field type, with rows that carry doubled quotes, non-ASCII text, an embedded
    // newline, nulls and integer limits.
    run({QStringLiteral("CREATE TABLE [all] ('c' varchar(30),'m' text,'i' int,'s' smallint,'f' float,"
                        "'d' datetime,'b' bit,'v' varbinary(4))"),
         QStringLiteral("INSERT INTO [all] VALUES (\"say \"\"hi\"\"\", \"caf\u00e9 \"\"\u4e2d\"\"\", -7, 3, 2.5, "
                        "#03/01/2024 14:05:06#, true, NULL)"),
         QStringLiteral("INSERT INTO [all] VALUES (\"\", NULL, NULL, NULL, -4e-11, #12/31/1999#, false, NULL)"),
         QStringLiteral("INSERT INTO [all] VALUES (NULL, \"line\nbreak\", 2147483647, -32768, 1e300, NULL, NULL, NULL)")});
    for (const char *locale : {"en_US", "de_DE"}) {
        LocaleScope scope(locale);
        const CsvRowFormatter formatter;
        Recordset rs(&m_connection);
        ASSERT_TRUE(rs.openQuietly(QStringLiteral("SELECT * FROM [all]")));
        QStringList byValue;
        for (bool more = rs.moveFirst(); more && !rs.isEof(); more = rs.moveNext())
            byValue << formatter.formatRecord(rs);
        QStringList byRaw;
        // forEachRow passes each row's raw values, and appendRaw formats each one by its field
        // type.
        ASSERT_TRUE(rs.cursor()->forEachRow([&](const EngineRawValue *values) {
            QString line;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                if (i > 0)
                    line += QLatin1Char(',');
                formatter.appendRaw(line, values[i], rs.cursor()->field(i).type);
            }
            byRaw << line;
            return true;
        }));
        // Both paths must agree in each locale, and all three rows must be seen.
        EXPECT_EQ(byRaw, byValue) << locale;
        EXPECT_EQ(byRaw.size(), 3);
    }
}

} // namespace
