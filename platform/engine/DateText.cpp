/*
 * Turns typed date and time text into a QDate and QTime. read first tries the cheap ISO form.
 * Otherwise takeTime cuts a time out of the text, and readDate reads what remains as day, month
 * and year in a field order such as "DMY". Month and day names are matched against English and the
 * default QLocale by monthFromName and isDayName. A time with no date gets zeroDate.
 */
#include "DateText.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

const char *const kDays[] = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};
const char *const kMonths[] = {"january", "february", "march",     "april",   "may",      "june",
                               "july",    "august",   "september", "october", "november", "december"};

// Dots are dropped so that a locale's "Jan." or "a.m." compares equal to a typed "jan" or "am".
QString plainName(QString name)
{
    name.remove(QLatin1Char('.'));
    return name.toLower();
}

// 1..12 for an English month name (three letters or more of it) or the locale's full or
// short month name; 0 for anything else.
int monthFromName(const QString &word)
{
    const QString lower = word.toLower();
    // At least three letters are needed, so "ma" matches neither March nor May. Any longer English
    // prefix works: "sept" gives 9, and "mar" gives 3 because March is tested before May.
    if (lower.size() < 3)
        return 0;
    const QLocale locale;
    for (int i = 0; i < 12; ++i) {
        if (QLatin1String(kMonths[i]).startsWith(lower))
            return i + 1;
        for (QLocale::FormatType type : {QLocale::LongFormat, QLocale::ShortFormat}) {
            if (plainName(locale.monthName(i + 1, type)) == lower
                || plainName(locale.standaloneMonthName(i + 1, type)) == lower)
                return i + 1;
        }
    }
    return 0;
}

bool isDayName(const QString &word)
{
    const QString lower = word.toLower();
    // Locale short names can be two letters long, but an English name only matches from a
    // three-letter prefix.
    if (lower.size() < 2)
        return false;
    const QLocale locale;
    for (int i = 0; i < 7; ++i) {
        if (lower.size() >= 3 && QLatin1String(kDays[i]).startsWith(lower))
            return true;
        // kDays starts at Sunday while Qt's dayName counts Monday as 1, so index 0 maps to 7.
        const int day = i == 0 ? 7 : i; // Qt counts Monday as 1
        for (QLocale::FormatType type : {QLocale::LongFormat, QLocale::ShortFormat}) {
            if (plainName(locale.dayName(day, type)) == lower)
                return true;
        }
    }
    return false;
}

// Finds a time ("13:45", "1:45:30 PM", "9:05 a.m.") in text, takes it out and reads it.
// False for a time that is no time of day; *found tells whether there was one.
bool takeTime(QString &text, QTime *time, bool *found)
{
    // The groups are hour, minute, optional seconds (any fraction is discarded) and an optional
    // marker word such as "PM" or "a.m." after optional spaces.
    static const QRegularExpression pattern(QStringLiteral(
        "(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:[.,]\\d+)?)?\\s*([^\\d\\s,/.\\-:]+\\.?[^\\d\\s,/.\\-:]*\\.?)?"));
    *found = false;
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
        const QLocale locale;
        const bool am = marker == QLatin1String("am") || marker == QLatin1String("a")
            || marker == plainName(locale.amText());
        const bool pm = marker == QLatin1String("pm") || marker == QLatin1String("p")
            || marker == plainName(locale.pmText());
        if (am || pm) {
            if (hour < 1 || hour > 12)
                return false;
            // This maps 12 AM to 0, 12 PM to 12 and 1 PM to 13. An hour such as "13:00 PM" has
            // already been rejected.
            hour = hour % 12 + (pm ? 12 : 0);
        } else {
            // A word after the time belongs to the date ("13:45 May 6 2024").
            end = match.capturedEnd(3) > 0 ? match.capturedEnd(3) : match.capturedEnd(2);
        }
    }
    *time = QTime(hour, minute, second);
    // QTime rejects an hour of 24 or more or a minute or second of 60 or more, so "25:10" fails
    // the whole read.
    if (!time->isValid())
        return false;
    // A space replaces the time so the text on each side cannot join into one token: "6/5/2024
    // 13:45" leaves "6/5/2024 ".
    text = text.left(match.capturedStart(0)) + QLatin1Char(' ') + text.mid(end);
    *found = true;
    return true;
}

bool readDate(const QString &text, const QString &order, QDate *date)
{
    static const QRegularExpression splitter(QStringLiteral("[\\s,/.\\-]+"));
    const QStringList tokens = text.split(splitter, Qt::SkipEmptyParts);
    QStringList numbers;
    int month = 0;
    for (const QString &token : tokens) {
        // A token starting with a digit must be only ASCII digits and at most four long, so "6th"
        // or "20240" fails.
        if (token.at(0).isDigit()) {
            for (QChar c : token) {
                if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                    return false;
            }
            if (token.size() > 4)
                return false;
            numbers.append(token);
        } else if (month == 0 && numbers.isEmpty() && isDayName(token)) {
            continue;
        } else {
            const int named = monthFromName(token);
            // An unknown word, or a second month name, makes the text no date.
            if (named == 0 || month != 0)
                return false;
            month = named;
        }
    }
    const auto year = [](const QString &digits) { return DateText::fullYear(digits.toInt(), int(digits.size())); };
    int y = 0;
    int d = 0;
    if (month != 0) {
        // "6 May 2024", "May 6, 2024", "2024 May 6"
        if (numbers.size() != 2)
            return false;
        // With a month name, a first number longer than two digits is the year. "2024 May 6" gives
        // year 2024 and day 6, while "6 May 24" gives day 6 and fullYear(24, 2) = 2024.
        const bool yearFirst = numbers.at(0).size() > 2;
        y = year(numbers.at(yearFirst ? 0 : 1));
        d = numbers.at(yearFirst ? 1 : 0).toInt();
    } else if (numbers.size() == 3) {
        // A first number of three or more digits forces year-month-day, as in "2024/05/06".
        // Otherwise the given order applies: "06/05/24" in DMY is 6 May 2024.
        const QString fields = numbers.at(0).size() > 2 ? QStringLiteral("YMD") : order;
        for (int i = 0; i < 3; ++i) {
            const QChar field = fields.at(i);
            if (field == QLatin1Char('D'))
                d = numbers.at(i).toInt();
            else if (field == QLatin1Char('M'))
                month = numbers.at(i).toInt();
            else
                y = year(numbers.at(i));
        }
    } else if (numbers.size() == 2) {
        // Two numbers are a day and a month only. For example, "6/5" in DMY order is 6 May of the
        // current year.
        if (numbers.at(0).size() > 2 || numbers.at(1).size() > 2)
            return false;
        const bool dayFirst = order.indexOf(QLatin1Char('D')) < order.indexOf(QLatin1Char('M'));
        d = numbers.at(dayFirst ? 0 : 1).toInt();
        month = numbers.at(dayFirst ? 1 : 0).toInt();
        y = QDate::currentDate().year();
    } else {
        return false;
    }
    *date = QDate(y, month, d);
    // QDate rejects a month of 0 or 13 and days such as 31 February, so these fail here.
    return date->isValid();
}

// Any non-digit gives -1, which the QDate and QTime built from the result then reject. The
// caller's length checks keep every index in range.
int digitsAt(QStringView t, int from, int count)
{
    int v = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = t.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

} // namespace

bool DateText::readIso(QStringView t, QDate *date, QTime *time)
{
    const qsizetype n = t.size();
    // The lengths 10, 16 and 19 are the date, date-with-minutes and date-with-seconds forms. The
    // dashes are checked before any digit is read.
    if ((n != 10 && n != 16 && n != 19) || t.at(4) != QLatin1Char('-') || t.at(7) != QLatin1Char('-'))
        return false;
    const QDate d(digitsAt(t, 0, 4), digitsAt(t, 5, 2), digitsAt(t, 8, 2));
    // QDate accepts negative years, so a year of -1 from a non-digit would otherwise pass as
    // valid.
    if (!d.isValid() || digitsAt(t, 0, 4) < 0)
        return false;
    QTime clock(0, 0);
    if (n > 10) {
        // The separator at position 10 is a space or "T". A colon must follow the hour, and a
        // second colon is needed only in the 19-character form.
        if ((t.at(10) != QLatin1Char(' ') && t.at(10) != QLatin1Char('T')) || t.at(13) != QLatin1Char(':')
            || (n == 19 && t.at(16) != QLatin1Char(':')))
            return false;
        clock = QTime(digitsAt(t, 11, 2), digitsAt(t, 14, 2), n == 19 ? digitsAt(t, 17, 2) : 0);
        if (!clock.isValid())
            return false;
    }
    *date = d;
    *time = clock;
    return true;
}

int DateText::fullYear(int year, int digits)
{
    if (digits > 2)
        return year;
    // The pivot is 30: "29" gives 2029, "30" gives 1930.
    return year < 30 ? 2000 + year : 1900 + year;
}

QString DateText::localeOrder()
{
    const QLocale locale;
    if (locale.language() == QLocale::C)
        return QStringLiteral("MDY");
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    // The first 'd', 'M' and 'y' positions are sorted, so "dd/MM/yyyy" (0, 3, 6) gives "DMY". A
    // format lacking any of them falls back to MDY.
    const qsizetype d = format.indexOf(QLatin1Char('d'));
    const qsizetype m = format.indexOf(QLatin1Char('M'));
    const qsizetype y = format.indexOf(QLatin1Char('y'));
    if (d < 0 || m < 0 || y < 0)
        return QStringLiteral("MDY");
    QList<QPair<qsizetype, QChar>> parts = {{d, QLatin1Char('D')}, {m, QLatin1Char('M')}, {y, QLatin1Char('Y')}};
    std::sort(parts.begin(), parts.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QString order;
    for (const auto &part : parts)
        order += part.second;
    return order;
}

bool DateText::read(QStringView text, QDate *date, QTime *time, Order order)
{
    const QStringView trimmed = text.trimmed();
    // Text over 100 characters is rejected before any pattern runs.
    if (trimmed.isEmpty() || trimmed.size() > 100)
        return false;
    // ISO is tried first so that the stored form never depends on the locale's order.
    if (readIso(trimmed, date, time))
        return true;
    QString rest = trimmed.toString();
    QTime clock(0, 0);
    bool hasTime = false;
    if (!takeTime(rest, &clock, &hasTime))
        return false;
    rest = rest.trimmed();
    // A time with nothing else left keeps the zero date.
    QDate day = zeroDate();
    if (!rest.isEmpty()) {
        if (!readDate(rest, order == Order::MonthFirst ? QStringLiteral("MDY") : localeOrder(), &day))
            return false;
    } else if (!hasTime) {
        return false;
    }
    *date = day;
    *time = clock;
    return true;
}
