#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>

// Reads the date and time texts people type and the program shows, in any locale: the
// locale's short and long dates (one or two digits for day and month), month and day names
// in English or the locale's language, a time with or without seconds and an AM/PM marker,
// ISO "yyyy-MM-dd HH:mm:ss", a time alone (on the zero date) and a day and month alone (in
// the current year). Two-digit years are 1930 to 2029. The default QLocale decides the order
// of day and month, except for literals that are month first whatever the locale.
class DateText {
public:
    enum class Order { Locale, MonthFirst };

    static QDate zeroDate() { return QDate(1899, 12, 30); }

    // False when the text is neither a date nor a time; *date and *time are set on success.
    static bool read(QStringView text, QDate *date, QTime *time, Order order = Order::Locale);
    // Only the stored form "yyyy-MM-dd", "yyyy-MM-dd HH:mm" or "yyyy-MM-dd HH:mm:ss" (or
    // with a T), cheaply: it is read on every write and comparison.
    static bool readIso(QStringView text, QDate *date, QTime *time);
    // A year written with two digits or fewer, as 1930..2029; longer years as they are.
    static int fullYear(int year, int digits);
    // "MDY", "DMY" or "YMD": the order of the default locale's short date (C reads as MDY).
    static QString localeOrder();
};
