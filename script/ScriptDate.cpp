/*
 * Reads and writes the dates and times of event code. read parses text through DateText into a UTC
 * QDateTime. The format functions build text from the locale's short date and long time formats,
 * with fixed patterns for the C locale. toSerial turns a value into days since zeroDate, format
 * expands percent codes of a pattern for one moment, and formatSpan expands codes for a length of
 * time given in days.
 */
#include "ScriptDate.h"

#include "DateText.h"
#include "ScriptNumber.h"

#include <QLocale>

#include <cmath>

namespace {
const char *const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday",
                             "Thursday", "Friday", "Saturday"};
const char *const kMonths[] = {"January", "February", "March", "April", "May", "June", "July",
                               "August", "September", "October", "November", "December"};

int sundayBased(const QDate &date)
{
    // QDate counts Monday 1 to Sunday 7; this shifts to Sunday 1 to Saturday 7, e.g. Sunday gives
    // 7 % 7 + 1 = 1 and Monday gives 2.
    return date.dayOfWeek() % 7 + 1;
}

QString twoDigits(qint64 value, bool padded)
{
    // Padding is to width two only: 5 gives "05", while 123 stays "123".
    return padded ? QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')) : QString::number(value);
}

}

bool ScriptDate::read(const QString &text, QDateTime &value)
{
    QDate date;
    QTime time;
    if (!DateText::read(text, &date, &time))
        return false;
    // Built as UTC, so no local time-zone rule shifts the parsed date or time.
    value = QDateTime(date, time, Qt::UTC);
    return true;
}

QString ScriptDate::dateFormat()
{
    const QLocale locale;
    if (locale.language() == QLocale::C)
        return QStringLiteral("M/d/yyyy");
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // Two-digit years are widened, so "dd/MM/yy" becomes "dd/MM/yyyy"; the contains test keeps an
    // existing "yyyy" from growing.
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

QString ScriptDate::timeFormat()
{
    const QLocale locale;
    if (locale.language() == QLocale::C)
        return QStringLiteral("h:mm:ss AP");
    QString format = locale.timeFormat(QLocale::LongFormat);
    // The time-zone field 't' is dropped and the narrow no-break space that some locales use
    // becomes a plain blank; trimming then removes any blank the zone field leaves behind.
    format.remove(QLatin1Char('t'));
    format.replace(QChar(0x202F), QLatin1Char(' '));
    return format.trimmed();
}

QString ScriptDate::formatDate(const QDate &date)
{
    return QLocale().toString(date, dateFormat());
}

QString ScriptDate::formatTime(const QTime &time)
{
    QString text = QLocale().toString(time, timeFormat());
    text.replace(QChar(0x202F), QLatin1Char(' '));
    return text;
}

QString ScriptDate::formatDefault(const QDateTime &value)
{
    // A date equal to zeroDate and a midnight time count as absent; when both are absent, the date
    // is still shown.
    const bool showDate = value.date() != zeroDate();
    const bool showTime = value.time() != QTime(0, 0);
    if (showDate && showTime)
        return formatDate(value.date()) + QLatin1Char(' ') + formatTime(value.time());
    if (showTime)
        return formatTime(value.time());
    return formatDate(value.date());
}

double ScriptDate::toSerial(const QDateTime &value)
{
    // Whole days from zeroDate plus the elapsed fraction of the day: noon one day after zeroDate
    // gives 1.5.
    return double(zeroDate().daysTo(value.date())) + value.time().msecsSinceStartOfDay() / 86400000.0;
}

QString ScriptDate::dayName(int sundayBasedDay, bool shortName)
{
    // Sunday-based numbers map to array indexes: 1 gives (1 + 6) % 7 = 0, Sunday, and 7 gives 6,
    // Saturday.
    const QString name = QString::fromLatin1(kDays[(sundayBasedDay + 6) % 7]);
    return shortName ? name.left(3) : name;
}

QString ScriptDate::monthName(int month, bool shortName)
{
    const QString name = QString::fromLatin1(kMonths[(month + 11) % 12]);
    return shortName ? name.left(3) : name;
}

QString ScriptDate::format(const QDateTime &value, const QString &pattern)
{
    const QDate date = value.date();
    const QTime time = value.time();
    const int weekday = sundayBased(date);
    const int jan1 = sundayBased(QDate(date.year(), 1, 1));
    const int doy = date.dayOfYear();
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    const QString marker = time.hour() < 12 ? QLocale().amText() : QLocale().pmText();
    // Week numbers count from 0: when January 1 is a Sunday (jan1 is 1), day 8 gives (8 + 1 - 2) /
    // 7 = 1 for %U.
    const int weekSunday = (doy + jan1 - 2) / 7;
    const int weekMonday = (doy + jan1 - 3) / 7;

    struct Code {
        const char *code;
        QString text;
    };
    const Code codes[] = {
        {"%#a", dayName(weekday, true)}, {"%a", dayName(weekday, true)},
        {"%#A", dayName(weekday, false)}, {"%A", dayName(weekday, false)},
        {"%#b", monthName(date.month(), true)}, {"%b", monthName(date.month(), true)},
        {"%#B", monthName(date.month(), false)}, {"%B", monthName(date.month(), false)},
        {"%c", formatDefault(value)},
        {"%#d", twoDigits(date.day(), false)}, {"%d", twoDigits(date.day(), true)},
        {"%#H", twoDigits(time.hour(), false)}, {"%H", twoDigits(time.hour(), true)},
        {"%#I", twoDigits(hour12, false)}, {"%I", twoDigits(hour12, true)},
        {"%#j", QString::number(doy)}, {"%j", QStringLiteral("%1").arg(doy, 3, 10, QLatin1Char('0'))},
        {"%#m", twoDigits(date.month(), false)}, {"%m", twoDigits(date.month(), true)},
        {"%#M", twoDigits(time.minute(), false)}, {"%M", twoDigits(time.minute(), true)},
        {"%#p", marker}, {"%p", marker},
        {"%#S", twoDigits(time.second(), false)}, {"%S", twoDigits(time.second(), true)},
        {"%#U", twoDigits(weekSunday, false)}, {"%U", twoDigits(weekSunday, true)},
        {"%#w", QString::number(weekday - 1)}, {"%w", QString::number(weekday - 1)},
        {"%#W", QString::number(weekMonday)}, {"%W", QString::number(weekMonday)},
        {"%x", formatDate(date)},
        {"%X", formatTime(time)},
        {"%#y", twoDigits(date.year() % 100, false)}, {"%y", twoDigits(date.year() % 100, true)},
        {"%#Y", QString::number(date.year())}, {"%Y", QString::number(date.year())},
        {"%%", QStringLiteral("%")},
    };
    QString text = pattern;
    for (const Code &code : codes)
        text.replace(QLatin1String(code.code), code.text);
    return text;
}

QString ScriptDate::formatSpan(double span, const QString &pattern)
{
    const double limit = 9e15;
    // Truncated values are clamped before the conversion to qint64, so an out-of-range or infinite
    // span still yields a defined integer.
    const auto whole = [limit](double v) {
        const double t = std::trunc(v);
        return qint64(qBound(-limit, t, limit));
    };
    // Example: a span of 1.5 days is 129600 seconds, so %H is "12", %M and %S are "00", %D is "1"
    // and %h is 36. Negative spans give negative parts, because C++ % keeps the sign.
    const qint64 seconds = whole(std::round(span * 86400.0));
    const qint64 hours = (seconds / 3600) % 24;
    const qint64 minutes = (seconds / 60) % 60;
    const qint64 secs = seconds % 60;
    const double nudge = 0.000005787;

    struct Code {
        const char *code;
        QString text;
    };
    const Code codes[] = {
        {"%H", twoDigits(hours, true)}, {"%#H", QString::number(hours)},
        {"%M", twoDigits(minutes, true)}, {"%#M", QString::number(minutes)},
        {"%S", twoDigits(secs, true)}, {"%#S", QString::number(secs)},
        {"%D", QString::number(seconds / 86400)},
        {"%h", QString::number(whole(span * 24 + nudge))},
        {"%m", QString::number(whole(span * 1440 + nudge))},
        {"%s", QString::number(whole(span * 86400 + nudge))},
        {"%d", ScriptNumber::toText(span)},
        {"%%", QStringLiteral("%")},
    };
    QString text = pattern;
    for (const Code &code : codes)
        text.replace(QLatin1String(code.code), code.text);
    return text;
}
