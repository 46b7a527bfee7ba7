#pragma once

#include <QChar>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

class Recordset;
struct EngineRawValue;

// Writes records as CSV lines: text between quote characters with inner quotes doubled
// (an empty text as nothing), Boolean values as 1 or 0, numbers in their shortest exact
// form with a "." point whatever the locale, other values as their display text. Null values are nothing.
class CsvRowFormatter {
public:
    explicit CsvRowFormatter(QChar separator = QLatin1Char(','), QChar quote = QLatin1Char('"'));

    // One field value as the engine holds it (Boolean -1/0, numbers, dates, text).
    QString formatValue(const QVariant &value, int fieldType) const;
    // The current record of the recordset.
    QString formatRecord(Recordset &recordset) const;
    // One value as SQLite holds it, appended to a line: the same text as formatValue, made
    // without a QVariant or a QString per value (the quick path of a large export).
    void appendRaw(QString &line, const EngineRawValue &value, int fieldType) const;
    // The field names joined by the separator, unquoted.
    QString headerLine(const Recordset &recordset) const;
    // The text between quote characters, inner quotes doubled.
    QString quoted(const QString &text) const;
    // The shortest text with a "." point that reads back as exactly the value (the grid
    // shows fewer digits; a file must keep them all).
    static QString numberText(double value);

private:
    // A shown date without a time, from the locale's pattern learnt once: the month as the
    // locale shows it, year and day as digits.
    enum class DatePart : char { Year, Month, Day, DayPadded, Text };
    struct DatePiece {
        DatePart part;
        QChar text;
    };
    QString dateText(const QDateTime &value) const;
    void appendStoredDate(QString &line, const char *text, int size) const;
    void appendText(QString &line, const char *utf8, int size, bool quote) const;
    bool learnDatePattern() const;
    QString patternText(const QDate &date) const;
    void appendPattern(QString &text, int year, int month, int day) const;

    QChar m_separator;
    QChar m_quote;
    // Locale-aware date formatting is slow and the same dates recur in most tables.
    mutable QHash<qint64, QString> m_dates;
    mutable int m_patternState = 0; // 0 not learnt, 1 usable, -1 not a digits-only pattern
    mutable QVector<DatePiece> m_pattern;
    mutable QString m_monthTexts[12];
    mutable qsizetype m_lineSize = 64;
};
