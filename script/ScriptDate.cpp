#include "ScriptDate.h"

#include "ScriptNumber.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace {
const char *const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday",
                             "Thursday", "Friday", "Saturday"};
const char *const kMonths[] = {"January", "February", "March", "April", "May", "June", "July",
                               "August", "September", "October", "November", "December"};

int sundayBased(const QDate &date)
{
    return date.dayOfWeek() % 7 + 1;
}

QString twoDigits(qint64 value, bool padded)
{
    return padded ? QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')) : QString::number(value);
}

int fullYear(const QString &digits)
{
    const int year = digits.toInt();
    if (digits.size() <= 2)
        return year < 30 ? 2000 + year : 1900 + year;
    return year;
}

// The order of day, month and year in the locale's short date format, as "MDY", "DMY" or "YMD".
QString fieldOrder()
{
    const QString format = ScriptDate::dateFormat();
    const int d = format.indexOf(QLatin1Char('d'));
    const int m = format.indexOf(QLatin1Char('M'));
    const int y = format.indexOf(QLatin1Char('y'));
    if (d < 0 || m < 0 || y < 0)
        return QStringLiteral("MDY");
    QString order;
    QList<QPair<int, QChar>> parts = {{d, QLatin1Char('D')}, {m, QLatin1Char('M')}, {y, QLatin1Char('Y')}};
    std::sort(parts.begin(), parts.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &part : parts)
        order += part.second;
    return order;
}

int monthFromName(const QString &word)
{
    const QString lower = word.toLower();
    if (lower.size() < 3)
        return 0;
    for (int i = 0; i < 12; ++i) {
        const QString english = QString::fromLatin1(kMonths[i]).toLower();
        if (english.startsWith(lower))
            return i + 1;
        const QString local = QLocale().monthName(i + 1).toLower();
        if (!local.isEmpty() && (local == lower || QLocale().monthName(i + 1, QLocale::ShortFormat).toLower() == lower))
            return i + 1;
    }
    return 0;
}

bool isDayName(const QString &word)
{
    const QString lower = word.toLower();
    if (lower.size() < 3)
        return false;
    for (const char *day : kDays) {
        if (QString::fromLatin1(day).toLower().startsWith(lower))
            return true;
    }
    return false;
}

bool readTime(QString &text, QTime &time, bool &found)
{
    static const QRegularExpression pattern(QStringLiteral(
        "(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.\\d+)?)?\\s*([A-Za-z]+\\.?[A-Za-z]*\\.?)?"));
    found = false;
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return true;
    int hour = match.captured(1).toInt();
    const int minute = match.captured(2).toInt();
    const int second = match.captured(3).isEmpty() ? 0 : match.captured(3).toInt();
    QString marker = match.captured(4).toLower();
    marker.remove(QLatin1Char('.'));
    qsizetype end = match.capturedEnd(0);
    if (!marker.isEmpty()) {
        const bool am = marker == QLatin1String("am") || marker == QLatin1String("a")
                        || marker == QLocale().amText().toLower();
        const bool pm = marker == QLatin1String("pm") || marker == QLatin1String("p")
                        || marker == QLocale().pmText().toLower();
        if (am || pm) {
            if (hour < 1 || hour > 12)
                return false;
            hour = hour % 12 + (pm ? 12 : 0);
        } else {
            end = match.capturedEnd(3) > 0 ? match.capturedEnd(3) : match.capturedEnd(2);
        }
    }
    time = QTime(hour, minute, second);
    if (!time.isValid())
        return false;
    text = text.left(match.capturedStart(0)) + QLatin1Char(' ') + text.mid(end);
    found = true;
    return true;
}

bool readDate(const QString &text, QDate &date)
{
    static const QRegularExpression splitter(QStringLiteral("[\\s,/.\\-]+"));
    const QStringList tokens = text.split(splitter, Qt::SkipEmptyParts);
    QStringList numbers;
    int month = 0;
    for (const QString &token : tokens) {
        if (token.at(0).isDigit()) {
            for (QChar c : token) {
                if (!c.isDigit())
                    return false;
            }
            if (token.size() > 4)
                return false;
            numbers.append(token);
        } else if (isDayName(token) && month == 0 && numbers.isEmpty()) {
            continue;
        } else {
            const int named = monthFromName(token);
            if (named == 0 || month != 0)
                return false;
            month = named;
        }
    }
    int year = 0;
    int day = 0;
    if (month != 0) {
        if (numbers.size() != 2)
            return false;
        if (numbers.at(0).size() > 2) {
            year = fullYear(numbers.at(0));
            day = numbers.at(1).toInt();
        } else {
            day = numbers.at(0).toInt();
            year = fullYear(numbers.at(1));
        }
    } else if (numbers.size() == 3) {
        if (numbers.at(0).size() > 2) {
            year = fullYear(numbers.at(0));
            month = numbers.at(1).toInt();
            day = numbers.at(2).toInt();
        } else {
            const QString order = fieldOrder();
            for (int i = 0; i < 3; ++i) {
                const QChar field = order.at(i);
                if (field == QLatin1Char('D'))
                    day = numbers.at(i).toInt();
                else if (field == QLatin1Char('M'))
                    month = numbers.at(i).toInt();
                else
                    year = fullYear(numbers.at(i));
            }
        }
    } else if (numbers.size() == 2) {
        if (numbers.at(0).size() > 2 || numbers.at(1).size() > 2)
            return false;
        const bool dayFirst = fieldOrder().indexOf(QLatin1Char('D')) < fieldOrder().indexOf(QLatin1Char('M'));
        day = numbers.at(dayFirst ? 0 : 1).toInt();
        month = numbers.at(dayFirst ? 1 : 0).toInt();
        year = QDate::currentDate().year();
    } else {
        return false;
    }
    date = QDate(year, month, day);
    return date.isValid();
}
}

bool ScriptDate::read(const QString &text, QDateTime &value)
{
    QString rest = text.trimmed();
    if (rest.isEmpty() || rest.size() > 100)
        return false;
    QTime time(0, 0);
    bool hasTime = false;
    if (!readTime(rest, time, hasTime))
        return false;
    rest = rest.trimmed();
    QDate date = zeroDate();
    if (!rest.isEmpty()) {
        if (!readDate(rest, date))
            return false;
    } else if (!hasTime) {
        return false;
    }
    value = QDateTime(date, time, Qt::UTC);
    return true;
}

QString ScriptDate::dateFormat()
{
    const QLocale locale;
    if (locale.language() == QLocale::C)
        return QStringLiteral("M/d/yyyy");
    QString format = locale.dateFormat(QLocale::ShortFormat);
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
    return double(zeroDate().daysTo(value.date())) + value.time().msecsSinceStartOfDay() / 86400000.0;
}

QString ScriptDate::dayName(int sundayBasedDay, bool shortName)
{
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
    const auto whole = [limit](double v) {
        const double t = std::trunc(v);
        return qint64(qBound(-limit, t, limit));
    };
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
