#pragma once

#include "DateText.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// Dates and times of event code: reading the user's ordinary date and time texts, the
// default formats (short date with a four-digit year, long time), and the format codes of
// _dateformat and _datediff. A text with a time alone lies on the zero date, 30 December
// 1899; a date alone is at midnight. Day and month names are English.
class ScriptDate {
public:
    static QDate zeroDate() { return DateText::zeroDate(); }

    // Reads a date, a time, or both; false when the text is neither.
    static bool read(const QString &text, QDateTime &value);

    static QString dateFormat();
    static QString timeFormat();
    static QString formatDate(const QDate &date);
    static QString formatTime(const QTime &time);
    // Date and time; the zero date and midnight are left out as the device does.
    static QString formatDefault(const QDateTime &value);

    // Days since the zero date, with the time as a fraction.
    static double toSerial(const QDateTime &value);

    // The codes of _dateformat ("%A %B %d", "%#d/%#m/%y", ...).
    static QString format(const QDateTime &value, const QString &pattern);
    // The codes of _datediff for a span in days ("%D %H:%M", "%h", ...).
    static QString formatSpan(double span, const QString &pattern);

    static QString dayName(int sundayBased, bool shortName);     // 1 = Sunday
    static QString monthName(int month, bool shortName);
};
