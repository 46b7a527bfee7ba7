/*
 * Converts between stored field values and the text the user sees and types, using the current
 * QLocale for numbers and dates and two configurable words for Boolean fields. displayText and
 * displayValue turn a value into text, while toValue and toValueQuietly turn typed text into a
 * value ready for storage, chosen by the field type code. A rejected conversion comes back as a
 * QVariant holding kInvalidMarker, which callers detect with isInvalid. toValue can also show a
 * message box and return the message text, while toValueQuietly never shows anything and cuts or
 * coerces where it can. Empty text gives a null QVariant for numbers, dates and Booleans.
 */
#include "ValueConverter.h"

#include "DateText.h"
#include "DialogService.h"
#include "EngineTypes.h"
#include "FieldTypes.h"
#include "NumberText.h"

#include <QLocale>
#include <QStringList>

#include <cmath>
#include <limits>

const QString ValueConverter::kInvalidMarker = QStringLiteral("_000DBERROR0001TMM62435_");
const QString ValueConverter::kTooLargeMessage = QStringLiteral("Value too large for field!");
const QString ValueConverter::kAssignMessage =
    QStringLiteral("Error assigning value. Record was not altered.");
const QString ValueConverter::kNumericMessage =
    QStringLiteral("Type mismatch!  Numeric values only. Record was not altered.");
const QString ValueConverter::kDateMessage =
    QStringLiteral("Type mismatch!  Date/Time values only. Record was not altered.");
const QString ValueConverter::kDateStoreMessage =
    QStringLiteral("Type mismatch!  Date/Time values only.  Record was not altered.");
const QString ValueConverter::kMessageTitle = QStringLiteral("Save Field Error!");

namespace {

bool hasFourDigitYear(const QString &format)
{
    return format.contains(QLatin1String("yyyy"));
}

// A short date format whose two-digit year is widened to four digits, so that a shown
// date can be typed back without losing its century.
QString withFourDigitYear(const QString &format)
{
    // Widens only when a two-digit year is present, so dd/MM/yy becomes dd/MM/yyyy; a format with
    // yyyy or with no year comes back unchanged.
    if (hasFourDigitYear(format) || !format.contains(QLatin1String("yy")))
        return format;
    QString out = format;
    out.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return out;
}

// The short time format with seconds added after the minutes.
QString withSeconds(const QString &format)
{
    // Any 's' counts as seconds already present. Otherwise ":ss" goes right after the first mm, so
    // HH:mm becomes HH:mm:ss and h:mm AP becomes h:mm:ss AP.
    if (format.contains(QLatin1Char('s')))
        return format;
    QString out = format;
    const int minutes = out.indexOf(QLatin1String("mm"));
    if (minutes >= 0)
        out.insert(minutes + 2, QLatin1String(":ss"));
    return out;
}

// Dates are calendar values without a zone: kept in local time when the wall clock has
// that time, else (inside a daylight-saving gap) as the UTC value; their date and time are
// what is stored and shown either way.
QDateTime calendarValue(const QDate &date, const QTime &time)
{
    const QDateTime local(date, time);
    return local.isValid() ? local : QDateTime(date, time, Qt::UTC);
}

} // namespace

ValueConverter::ValueConverter(const QString &trueText, const QString &falseText)
    : m_trueText(trueText), m_falseText(falseText)
{
}

void ValueConverter::setBooleanTexts(const QString &trueText, const QString &falseText)
{
    m_trueText = trueText;
    m_falseText = falseText;
}

bool ValueConverter::isInvalid(const QVariant &value)
{
    // The type is checked first, so a non-string variant is never turned into text for the
    // comparison.
    return value.metaType().id() == QMetaType::QString && value.toString() == kInvalidMarker;
}

QString ValueConverter::numberText(double value)
{
    // Only the first character of the locale's decimal point is used, with '.' when it is empty.
    const QString point = QLocale().decimalPoint();
    return numberToText(value, point.isEmpty() ? QLatin1Char('.') : point.at(0));
}

QString ValueConverter::dateText(const QDateTime &value)
{
    if (!value.isValid())
        return QString();
    const QLocale locale;
    QString text = locale.toString(value.date(),
                                   withFourDigitYear(locale.dateFormat(QLocale::ShortFormat)));
    const QTime time = value.time();
    // Midnight shows the date alone, and seconds appear only when non-zero: 14:30:00 shows in the
    // short time format, 14:30:05 with seconds.
    if (time != QTime(0, 0)) {
        QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
        if (time.second() != 0)
            timeFormat = withSeconds(timeFormat);
        text += QLatin1Char(' ') + locale.toString(time, timeFormat);
    }
    return text;
}

std::optional<double> ValueConverter::parseNumber(const QString &text)
{
    double value = 0;
    if (!EngineTypes::readNumber(text, &value))
        return std::nullopt;
    return value;
}

QDateTime ValueConverter::parseDate(const QString &text)
{
    QDate date;
    QTime time;
    if (!DateText::read(text, &date, &time))
        return QDateTime();
    return calendarValue(date, time);
}

QString ValueConverter::displayText(const QVariant &value, int fieldType) const
{
    if (!value.isValid() || value.isNull())
        return QString();
    // Boolean fields go through displayValue first, so the configured true and false words appear
    // whatever type the value is stored as.
    if (fieldType == FieldTypes::Boolean)
        return displayValue(value, fieldType).toString();
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(value.toDouble());
    case QMetaType::QDateTime:
        return dateText(value.toDateTime());
    case QMetaType::QDate:
        // A plain date is given a midnight time, so dateText shows it as a date only.
        return dateText(QDateTime(value.toDate(), QTime(0, 0), Qt::UTC));
    case QMetaType::QByteArray:
        return QString(); // binary data has no text form
    default:
        return value.toString();
    }
}

QVariant ValueConverter::displayValue(const QVariant &value, int fieldType) const
{
    if (fieldType != FieldTypes::Boolean || !value.isValid() || value.isNull())
        return value;
    const bool isTrue = value.metaType().id() == QMetaType::Bool ? value.toBool()
                                                                  : value.toLongLong() == -1;
    return isTrue ? m_trueText : m_falseText;
}

bool ValueConverter::isFalseText(const QString &text) const
{
    // Either 0 or the configured false word, in any case, means false; any other non-empty text is
    // true and is stored as -1.
    return text.compare(QLatin1String("0"), Qt::CaseInsensitive) == 0
        || text.compare(m_falseText, Qt::CaseInsensitive) == 0;
}

QVariant ValueConverter::booleanValue(const QString &text) const
{
    if (text.isEmpty())
        return QVariant();
    return QVariant(qlonglong(isFalseText(text) ? 0 : -1));
}

// Numbers go into a field the way the engine stores them (whole-number fields round half
// away from zero, as SQL does); a number outside the field's range does not fit.
QVariant ValueConverter::numberValue(int fieldType, double number, bool *fits)
{
    QVariant stored;
    *fits = EngineTypes::toStorage(fieldType, 0, number, &stored) == 0;
    return *fits ? stored : QVariant();
}

bool ValueConverter::canStoreDate(const QDateTime &value)
{
    // Dates are stored as "yyyy-MM-dd HH:mm:ss" text, which needs a four-digit year.
    return value.isValid() && value.date().year() >= 100 && value.date().year() <= 9999;
}

// Always returns the marker; every rejection in toValue passes through here and fills problem when
// it is given.
QVariant ValueConverter::fail(const QString &message, bool showMessages, QString *problem)
{
    if (problem)
        *problem = message;
    if (showMessages)
        DialogService::instance().messageBox(message, kMessageTitle, MsgIcon::Stop);
    return kInvalidMarker;
}

QVariant ValueConverter::toValue(int fieldType, int definedSize, const QString &text,
                                 bool showMessages, QString *problem) const
{
    switch (fieldType) {
    case FieldTypes::Characters:
        // A field without a defined size (a computed column) takes any length.
        if (definedSize > 0 && text.size() > definedSize)
            return fail(kTooLargeMessage, showMessages, problem);
        // Text that fits then also gets the NUL check below.
        [[fallthrough]];
    case FieldTypes::Memo:
    case FieldTypes::Binary:
    case FieldTypes::LongBinary:
        // A NUL would cut the stored text short.
        if (text.contains(QChar(0)))
            return fail(kAssignMessage, showMessages, problem);
        return text;
    case FieldTypes::Boolean:
        return booleanValue(text);
    case FieldTypes::SmallInteger:
    case FieldTypes::Integer:
    case FieldTypes::Float: {
        if (text.isEmpty())
            return QVariant();
        const std::optional<double> number = parseNumber(text);
        bool fits = false;
        const QVariant value = number ? numberValue(fieldType, *number, &fits) : QVariant();
        // Unparseable text and a number outside the field's range both produce the numeric
        // mismatch message.
        return fits ? value : fail(kNumericMessage, showMessages, problem);
    }
    case FieldTypes::DateTime: {
        if (text.isEmpty())
            return QVariant();
        const QDateTime date = parseDate(text);
        if (!date.isValid())
            return fail(kDateMessage, showMessages, problem);
        // A date that parses but whose year lies outside 100 to 9999 gets its own message.
        if (!canStoreDate(date))
            return fail(kDateStoreMessage, showMessages, problem);
        return date;
    }
    default:
        // Unknown field types give a null value rather than the marker, so setField does not
        // reject them and assigns null.
        return QVariant();
    }
}

QVariant ValueConverter::toValueQuietly(int fieldType, int definedSize,
                                        const QString &text) const
{
    switch (fieldType) {
    case FieldTypes::Characters:
        // Over-long text is cut to the defined size instead of rejected, and no NUL check is made
        // here.
        return definedSize > 0 ? text.left(definedSize) : text;
    case FieldTypes::Boolean:
        return booleanValue(text);
    case FieldTypes::SmallInteger:
    case FieldTypes::Integer:
    case FieldTypes::Float: {
        if (text.isEmpty())
            return QVariant();
        if (const std::optional<double> number = parseNumber(text)) {
            bool fits = false;
            const QVariant value = numberValue(fieldType, *number, &fits);
            return fits ? value : kInvalidMarker;
        }
        // Text that is not a number is also accepted as the word true or false, trimmed and in any
        // case, converted as 1 and 0.
        const QString word = text.trimmed();
        bool fits = false;
        if (word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return numberValue(fieldType, 1.0, &fits);
        if (word.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return numberValue(fieldType, 0.0, &fits);
        return kInvalidMarker;
    }
    case FieldTypes::DateTime: {
        if (text.isEmpty())
            return QVariant();
        const QDateTime date = parseDate(text);
        // Text that does not parse gives an invalid QDateTime, which canStoreDate rejects, so it
        // ends as the marker like an out-of-range year.
        return canStoreDate(date) ? QVariant(date) : QVariant(kInvalidMarker);
    }
    default:
        // Other types, Memo and the binary types included, pass the text through unchanged.
        return text;
    }
}
