/*
 * Tests the conversion between stored field values and the text users see and type, for each field
 * type code. Display goes through displayText and displayValue under a pinned locale. Input goes
 * through toValue, which can show a Save Field Error! box, and through toValueQuietly, which never
 * asks and treats some text differently. A value that cannot be stored comes back as a string
 * equal to the invalid marker, which describe turns into the word invalid; round-trip tests check
 * that shown numbers and dates parse back to the same value in several locales.
 */
#include "FieldTypes.h"
#include "PinnedLocale.h"
#include "ScriptedDialogService.h"
#include "ValueConverter.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A value as "kind:value", so that tables can state both the type and the content.
QString describe(const QVariant &value)
{
    // An invalid QVariant and a null one both read as null, so table rows need not tell them
    // apart.
    if (!value.isValid() || value.isNull())
        return QStringLiteral("null");
    switch (value.metaType().id()) {
    case QMetaType::LongLong:
        return QStringLiteral("int:") + QString::number(value.toLongLong());
    case QMetaType::Double:
        // With 17 significant digits the double is shown in full, so stored values such as 2.5 and
        // 1e+18 appear without display rounding.
        return QStringLiteral("double:") + QString::number(value.toDouble(), 'g', 17);
    case QMetaType::QDateTime:
        return QStringLiteral("date:") + value.toDateTime().toString(Qt::ISODate);
    case QMetaType::QString:
        // A string equal to the marker reads as invalid, and any other string as text.
        return ValueConverter::isInvalid(value) ? QStringLiteral("invalid")
                                                : QStringLiteral("text:") + value.toString();
    default:
        return QStringLiteral("other:") + value.toString();
    }
}

// Builds a local date and time; hours, minutes and seconds default to midnight.
QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

} // namespace

TEST(ValueConverter, MarkerTextIsExact)
{
    EXPECT_EQ(ValueConverter::kInvalidMarker, QStringLiteral("_000DBERROR0001TMM62435_"));
    EXPECT_TRUE(ValueConverter::isInvalid(QVariant(ValueConverter::kInvalidMarker)));
    // Only the exact marker counts: the same text one character short, or an empty QVariant, is
    // not invalid.
    EXPECT_FALSE(ValueConverter::isInvalid(QVariant(QStringLiteral("_000DBERROR0001TMM62435"))));
    EXPECT_FALSE(ValueConverter::isInvalid(QVariant()));
}

TEST(ValueConverter, DisplayTextOfValues)
{
    struct Row {
        const char *locale;
        QVariant value;
        int type;
        const char *text;
    };
    // The number rows show the display limits: 1e17 still appears in plain digits and 1e18 in
    // exponent form, with at most ten digits after the point, as in 0.3333333333 and
    // 1.2345678901E+18.
    const Row rows[] = {
        {"en_US", 2.50, FieldTypes::Float, "2.5"},
        {"en_US", 3.0, FieldTypes::Float, "3"},
        {"en_US", 1e18, FieldTypes::Float, "1E+18"},
        {"en_US", 1e17, FieldTypes::Float, "100000000000000000"},
        {"en_US", 123456789012345678.0 * 10, FieldTypes::Float, "1.2345678901E+18"},
        {"en_US", -2.5, FieldTypes::Float, "-2.5"},
        {"en_US", 0.1, FieldTypes::Float, "0.1"},
        {"en_US", 1.0 / 3.0, FieldTypes::Float, "0.3333333333"},
        {"en_US", 0.0, FieldTypes::Float, "0"},
        {"de_DE", 2.5, FieldTypes::Float, "2,5"},
        {"de_DE", 1e18, FieldTypes::Float, "1E+18"},
        {"fr_FR", 1234.125, FieldTypes::Float, "1234,125"},
        {"en_US", QVariant(qlonglong(42)), FieldTypes::Integer, "42"},
        {"de_DE", QVariant(qlonglong(-70000)), FieldTypes::Integer, "-70000"},
        {"en_US", QVariant(QStringLiteral("Smith, J.")), FieldTypes::Characters, "Smith, J."},
        {"en_US", QVariant(), FieldTypes::Characters, ""},
        {"en_US", QVariant(), FieldTypes::Float, ""},
        {"en_US", QVariant(QByteArray("\x01\x02", 2)), FieldTypes::Binary, ""},
        // Dates: the short date with a four-digit year; the time only when not midnight,
        // seconds only when not zero.
        {"en_US", at(2024, 1, 2), FieldTypes::DateTime, "1/2/2024"},
        {"en_US", at(2024, 1, 2, 15, 4), FieldTypes::DateTime, "1/2/2024 3:04 PM"},
        {"en_US", at(2024, 1, 2, 15, 4, 5), FieldTypes::DateTime, "1/2/2024 3:04:05 PM"},
        {"de_DE", at(2024, 1, 2), FieldTypes::DateTime, "02.01.2024"},
        {"de_DE", at(1999, 12, 31, 23, 59, 58), FieldTypes::DateTime, "31.12.1999 23:59:58"},
        {"en_GB", at(2024, 1, 2, 9, 30), FieldTypes::DateTime, "02/01/2024 09:30"},
    };
    // A converter with no settings changed; none of these types needs the Boolean texts.
    const ValueConverter converter;
    for (const Row &row : rows) {
        // Each row pins its own locale, which is restored when that row's loop body ends.
        PinnedLocale locale(row.locale);
        SCOPED_TRACE(std::string(row.locale) + " " + row.text);
        EXPECT_EQ(converter.displayText(row.value, row.type), QString::fromUtf8(row.text));
    }
}

TEST(ValueConverter, BooleanTextsFollowTheSettings)
{
    ValueConverter converter;
    // -1 is the stored true value; 0 shows the false text, and null shows nothing.
    EXPECT_EQ(converter.displayText(qlonglong(-1), FieldTypes::Boolean), QStringLiteral("True"));
    EXPECT_EQ(converter.displayText(qlonglong(0), FieldTypes::Boolean), QStringLiteral("False"));
    EXPECT_EQ(converter.displayText(QVariant(), FieldTypes::Boolean), QString());

    converter.setBooleanTexts(QStringLiteral("Yes"), QStringLiteral("No"));
    EXPECT_EQ(converter.displayText(qlonglong(-1), FieldTypes::Boolean), QStringLiteral("Yes"));
    EXPECT_EQ(converter.displayText(qlonglong(0), FieldTypes::Boolean), QStringLiteral("No"));
    // Only -1 is true.
    EXPECT_EQ(converter.displayText(qlonglong(1), FieldTypes::Boolean), QStringLiteral("No"));
    // displayValue turns a Boolean into its text but leaves an Integer as the number.
    EXPECT_EQ(converter.displayValue(qlonglong(-1), FieldTypes::Boolean), QVariant(QStringLiteral("Yes")));
    EXPECT_EQ(converter.displayValue(qlonglong(-1), FieldTypes::Integer), QVariant(qlonglong(-1)));

    struct Row {
        const char *text;
        const char *value;
    };
    // Both variants read Boolean text the same way.
    const Row rows[] = {
        {"No", "int:0"},  {"nO", "int:0"},   {"NO", "int:0"},    {"0", "int:0"},
        {"Yes", "int:-1"}, {"False", "int:-1"}, {"x", "int:-1"}, {"1", "int:-1"},
        {" no", "int:-1"}, {"", "null"},
    };
    // No answers are scripted, and the empty prompt list at the end shows that neither variant
    // asked anything for Boolean text.
    ScriptedDialogService dialogs;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        const QString text = QString::fromLatin1(row.text);
        // Per the rows, the false text in any case, or 0, gives 0, and the empty text gives null.
        // Everything else gives -1, including False once the texts are Yes/No, and " no" with its
        // leading space.
        EXPECT_EQ(describe(converter.toValue(FieldTypes::Boolean, 2, text, true)), row.value);
        EXPECT_EQ(describe(converter.toValueQuietly(FieldTypes::Boolean, 2, text)), row.value);
    }
    EXPECT_TRUE(dialogs.prompts().isEmpty());
}

TEST(ValueConverter, ReportingVariantValuesAndMessages)
{
    PinnedLocale locale("en_US");
    struct Row {
        int type;
        int size;
        const char *text;
        const char *value;
        const char *message; // nullptr: no message
    };
    const char *tooLarge = "Value too large for field!";
    const char *numeric = "Type mismatch!  Numeric values only. Record was not altered.";
    const char *date = "Type mismatch!  Date/Time values only. Record was not altered.";
    // A Characters size limits text only when above zero: 5 refuses Hello!, and 0 accepts any
    // length. Integer text is trimmed and refused when only partly numeric, 3000000000 fails the
    // int range, and 32768 fails the small integer range.
    const Row rows[] = {
        {FieldTypes::Characters, 5, "Hello", "text:Hello", nullptr},
        {FieldTypes::Characters, 5, "", "text:", nullptr},
        {FieldTypes::Characters, 5, "Hello!", "invalid", tooLarge},
        {FieldTypes::Characters, 0, "no size known", "text:no size known", nullptr},
        {FieldTypes::Memo, 0, "a long memo text", "text:a long memo text", nullptr},
        {FieldTypes::Integer, 0, "42", "int:42", nullptr},
        {FieldTypes::Integer, 0, " -7 ", "int:-7", nullptr},
        {FieldTypes::Integer, 0, "", "null", nullptr},
        {FieldTypes::Integer, 0, "abc", "invalid", numeric},
        {FieldTypes::Integer, 0, "12abc", "invalid", numeric},
        {FieldTypes::Integer, 0, "true", "invalid", numeric},
        {FieldTypes::Integer, 0, "2.5", "int:3", nullptr},   // half away from zero, as SQL rounds
        {FieldTypes::Integer, 0, "-2.5", "int:-3", nullptr},
        {FieldTypes::Integer, 0, "3.5", "int:4", nullptr},
        {FieldTypes::Integer, 0, "3000000000", "invalid", numeric},
        {FieldTypes::SmallInteger, 0, "32767", "int:32767", nullptr},
        {FieldTypes::SmallInteger, 0, "32768", "invalid", numeric},
        {FieldTypes::Float, 0, "2.50", "double:2.5", nullptr},
        {FieldTypes::Float, 0, "1e18", "double:1e+18", nullptr},
        {FieldTypes::Float, 0, "inf", "invalid", numeric},
        {FieldTypes::Float, 0, "nan", "invalid", numeric},
        {FieldTypes::DateTime, 0, "1/2/2024", "date:2024-01-02T00:00:00", nullptr},
        {FieldTypes::DateTime, 0, "1/2/2024 3:04 PM", "date:2024-01-02T15:04:00", nullptr},
        {FieldTypes::DateTime, 0, "2024-01-02 15:04:05", "date:2024-01-02T15:04:05", nullptr},
        {FieldTypes::DateTime, 0, "", "null", nullptr},
        {FieldTypes::DateTime, 0, "yesterday", "invalid", date},
        {FieldTypes::DateTime, 0, "2/30/2024", "invalid", date},
        // Types without a name get a null value and no message.
        {4, 4, "12", "null", nullptr},
        {6, 8, "12", "null", nullptr},
    };
    const ValueConverter converter;
    for (const Row &row : rows) {
        SCOPED_TRACE(std::to_string(row.type) + " " + row.text);
        // A new service for each row scripts an answer only when a box is expected, and each row
        // then checks the exact prompt count.
        ScriptedDialogService dialogs;
        if (row.message)
            dialogs.answerMessage();
        // The last argument, true, lets toValue show the error box.
        const QVariant value =
            converter.toValue(row.type, row.size, QString::fromLatin1(row.text), true);
        EXPECT_EQ(describe(value), row.value);
        if (row.message) {
            ASSERT_EQ(dialogs.prompts().size(), 1);
            EXPECT_EQ(dialogs.prompts().first().title, QStringLiteral("Save Field Error!"));
            EXPECT_EQ(dialogs.prompts().first().text, QString::fromLatin1(row.message));
            EXPECT_EQ(dialogs.prompts().first().icon, MsgIcon::Stop);
        } else {
            EXPECT_TRUE(dialogs.prompts().isEmpty());
        }
        // Without messages the result is the same and nothing is shown.
        ScriptedDialogService silent;
        // With false, the reporting variant returns the same value, marker included, and shows no
        // box; unnamed types still give null here, unlike toValueQuietly.
        EXPECT_EQ(describe(converter.toValue(row.type, row.size, QString::fromLatin1(row.text),
                                             false)),
                  row.value);
        EXPECT_TRUE(silent.prompts().isEmpty());
    }
}

TEST(ValueConverter, TextThatCannotBeStoredIsRefused)
{
    const ValueConverter converter;
    ScriptedDialogService dialogs;
    dialogs.answerMessage();
    // A NUL character inside the text makes even a Memo field refuse it, with a general assignment
    // message instead of a type message.
    const QString withNul = QStringLiteral("ab") + QChar(0) + QStringLiteral("cd");
    EXPECT_EQ(describe(converter.toValue(FieldTypes::Memo, 0, withNul, true)), "invalid");
    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral("Save Field Error!|Error assigning value. Record was not altered.")});
}

TEST(ValueConverter, QuietVariantNeverAsks)
{
    PinnedLocale locale("en_US");
    struct Row {
        int type;
        int size;
        const char *text;
        const char *value;
    };
    // Unlike toValue, the quiet variant cuts Characters text to size, reads trimmed true and false
    // as 1 and 0 in numeric fields, and keeps the text for unnamed types. It still returns the
    // marker for yes, for an out-of-range small integer and for a German date under en_US.
    const Row rows[] = {
        {FieldTypes::Characters, 5, "Hello, world", "text:Hello"},
        {FieldTypes::Characters, 5, "Hi", "text:Hi"},
        {FieldTypes::Characters, 0, "no size known", "text:no size known"},
        {FieldTypes::Memo, 0, "memo", "text:memo"},
        {FieldTypes::Integer, 0, "17", "int:17"},
        {FieldTypes::Integer, 0, "", "null"},
        {FieldTypes::Integer, 0, " TRUE ", "int:1"},
        {FieldTypes::Integer, 0, "false", "int:0"},
        {FieldTypes::Float, 0, "True", "double:1"},
        {FieldTypes::Integer, 0, "yes", "invalid"},
        {FieldTypes::SmallInteger, 0, "99999", "invalid"},
        {FieldTypes::Float, 0, "0.25", "double:0.25"},
        {FieldTypes::DateTime, 0, "12/31/1999", "date:1999-12-31T00:00:00"},
        {FieldTypes::DateTime, 0, "", "null"},
        {FieldTypes::DateTime, 0, "31.12.1999", "invalid"},
        // Other types keep the text.
        {4, 4, "12", "text:12"},
        {6, 8, "abc", "text:abc"},
    };
    const ValueConverter converter;
    // No answers are scripted, and the prompt list must stay empty after all rows.
    ScriptedDialogService dialogs;
    for (const Row &row : rows) {
        SCOPED_TRACE(std::to_string(row.type) + " " + row.text);
        EXPECT_EQ(describe(converter.toValueQuietly(row.type, row.size,
                                                    QString::fromLatin1(row.text))),
                  row.value);
    }
    EXPECT_TRUE(dialogs.prompts().isEmpty());
}

TEST(ValueConverter, NumbersFollowTheLocaleAndAcceptAPoint)
{
    PinnedLocale locale("de_DE");
    const ValueConverter converter;
    // Under de_DE, both the comma and the point are read as the decimal separator.
    EXPECT_EQ(describe(converter.toValueQuietly(FieldTypes::Float, 0, QStringLiteral("2,5"))),
              "double:2.5");
    EXPECT_EQ(describe(converter.toValueQuietly(FieldTypes::Float, 0, QStringLiteral("2.5"))),
              "double:2.5");
    // What is shown can be typed back unchanged.
    for (double value : {2.5, -0.125, 1e18, 1234567.0, 1e-10}) {
        SCOPED_TRACE(value);
        // What numberText writes, parseNumber must read back as the identical double. An empty
        // result becomes NaN, which equals nothing, so a failed parse fails the check.
        const QString text = ValueConverter::numberText(value);
        EXPECT_EQ(ValueConverter::parseNumber(text).value_or(NAN), value);
    }
}

TEST(ValueConverter, ShownDatesParseBackInEveryLocale)
{
    // The values cover a date alone, hours and minutes, and times with seconds, including one
    // second after midnight.
    const QDateTime values[] = {at(2024, 1, 2), at(2024, 12, 31, 23, 59), at(1905, 7, 4, 8, 5, 9),
                                at(2075, 2, 28, 0, 0, 1)};
    for (const char *name : {"en_US", "de_DE", "en_GB", "fr_FR", "ja_JP", "C"}) {
        PinnedLocale locale(name);
        for (const QDateTime &value : values) {
            const QString text = ValueConverter::dateText(value);
            SCOPED_TRACE(std::string(name) + " " + text.toStdString());
            // parseDate must return the exact value, seconds included, in every listed locale, C
            // among them.
            EXPECT_EQ(ValueConverter::parseDate(text), value);
        }
        // ISO text is always accepted.
        EXPECT_EQ(ValueConverter::parseDate(QStringLiteral("2024-03-04")), at(2024, 3, 4));
        EXPECT_EQ(ValueConverter::parseDate(QStringLiteral("2024-03-04T05:06:07")),
                  at(2024, 3, 4, 5, 6, 7));
    }
}

TEST(ValueConverter, TwoDigitYearsReadAs1930To2029)
{
    PinnedLocale locale("en_US");
    // Two-digit years pivot at 30: 24 and 29 become 2024 and 2029, while 30 and 99 become 1930 and
    // 1999.
    EXPECT_EQ(ValueConverter::parseDate(QStringLiteral("1/2/24")), at(2024, 1, 2));
    EXPECT_EQ(ValueConverter::parseDate(QStringLiteral("1/2/29")), at(2029, 1, 2));
    EXPECT_EQ(ValueConverter::parseDate(QStringLiteral("1/2/30")), at(1930, 1, 2));
    EXPECT_EQ(ValueConverter::parseDate(QStringLiteral("1/2/99 10:15 AM")), at(1999, 1, 2, 10, 15));
}
