/*
 * Turns records into CSV text for an export. formatValue and formatRecord work from QVariant
 * values read through the recordset's cursor, while appendRaw appends values in their stored form
 * straight onto a line; both choose the text by field type first, and formatValue then by the
 * value's own type. Dates take the locale's shown text, either from a pattern learnt on first use
 * by learnDatePattern or from a size-bounded cache keyed by the instant. The learnt pattern, the
 * cache and the expected line size are mutable state that the const methods change.
 */
#include "CsvRowFormatter.h"

#include "EngineCursor.h"
#include "FieldTypes.h"
#include "NumberText.h"
#include "Recordset.h"
#include "ValueConverter.h"

#include <charconv>
#include <cstring>

CsvRowFormatter::CsvRowFormatter(QChar separator, QChar quote)
    : m_separator(separator), m_quote(quote)
{
}

// Inner quotes are doubled, e.g. with quote " the text a"b becomes "a""b"; the reserve of two
// extra characters fits the common case of no inner quote.
QString CsvRowFormatter::quoted(const QString &text) const
{
    QString out;
    out.reserve(text.size() + 2);
    out += m_quote;
    if (text.contains(m_quote))
        out += QString(text).replace(m_quote, QString(2, m_quote));
    else
        out += text;
    out += m_quote;
    return out;
}

namespace {

// Bound of the date cache: when dateText finds it this full it clears it whole rather than
// dropping single entries.
constexpr qsizetype kMaxCachedDates = 1 << 16;

} // namespace

QString CsvRowFormatter::numberText(double value)
{
    // The shortest text that reads back as exactly the same double, whatever the locale.
    char buffer[64];
    // Without a format or precision std::to_chars gives the shortest text that parses back
    // exactly, always with a "." point, e.g. 0.1 gives "0.1".
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (result.ec != std::errc())
        return numberToText(value, QLatin1Char('.'));
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString CsvRowFormatter::patternText(const QDate &date) const
{
    // Builds the text only from m_pattern and m_monthTexts, so it is meaningful only after
    // learnDatePattern succeeded.
    QString text;
    text.reserve(16);
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day); // one calendar conversion, not three
    appendPattern(text, year, month, day);
    return text;
}

void CsvRowFormatter::appendPattern(QString &text, int year, int month, int day) const
{
    // Collects the decimal digits in reverse, pads with zeros up to width, then appends them
    // reversed: day 7 at width 2 gives "07"; a value wider than width is never cut.
    const auto put = [&text](int value, int width) {
        char digits[12];
        int n = 0;
        do {
            digits[n++] = char('0' + value % 10);
            value /= 10;
        } while (value > 0 && n < 12);
        while (n < width)
            digits[n++] = '0';
        while (n > 0)
            text += QLatin1Char(digits[--n]);
    };
    for (const DatePiece &piece : m_pattern) {
        switch (piece.part) {
        case DatePart::Year:
            put(year, 4);
            break;
        case DatePart::Month:
            // month is 1-based; callers reach here only with a valid date, so the index stays
            // within the twelve texts.
            text += m_monthTexts[month - 1];
            break;
        case DatePart::Day:
        case DatePart::DayPadded:
            put(day, piece.part == DatePart::DayPadded ? 2 : 1);
            break;
        case DatePart::Text:
            text += piece.text;
            break;
        }
    }
}

// Learns the locale's shown date from known dates: what differs between the twelve months
// is the month's text, the rest holds the year and the day as digits. The pattern is kept
// only when it gives exactly the shown text of every probe.
bool CsvRowFormatter::learnDatePattern() const
{
    const auto shown = [](int y, int m, int d) {
        return ValueConverter::dateText(QDateTime(QDate(y, m, d), QTime(0, 0), Qt::UTC));
    };
    QString months[12];
    for (int m = 0; m < 12; ++m)
        months[m] = shown(2033, m + 1, 22);
    // prefix and suffix shrink to the start and end shared by all twelve probe texts; e.g. for "22
    // Jan 2033" and "22 Feb 2033" they keep "22 " and " 2033".
    qsizetype prefix = months[0].size();
    qsizetype suffix = months[0].size();
    for (const QString &text : months) {
        qsizetype p = 0;
        while (p < prefix && p < text.size() && text.at(p) == months[0].at(p))
            ++p;
        prefix = p;
        qsizetype s = 0;
        while (s < suffix && s < text.size() && text.at(text.size() - 1 - s) == months[0].at(months[0].size() - 1 - s))
            ++s;
        suffix = s;
    }
    for (int m = 0; m < 12; ++m) {
        // Where the shared start and end overlap within a month's text, no middle is left for the
        // month and no pattern is learnt.
        if (prefix + suffix > months[m].size())
            return false;
        m_monthTexts[m] = months[m].mid(prefix, months[m].size() - prefix - suffix);
    }
    QVector<DatePiece> pieces;
    // The probe year 2033 becomes a year piece and 22 a day piece; any other digit (such as a
    // two-digit year) cannot be expressed, so learning fails; other characters are kept literally.
    const auto parse = [&pieces](QStringView part) {
        for (qsizetype i = 0; i < part.size();) {
            const QStringView rest = part.mid(i);
            if (rest.startsWith(QLatin1String("2033"))) {
                pieces.append({DatePart::Year, QChar()});
                i += 4;
            } else if (rest.startsWith(QLatin1String("22"))) {
                pieces.append({DatePart::Day, QChar()});
                i += 2;
            } else if (rest.front().isDigit()) {
                return false;
            } else {
                pieces.append({DatePart::Text, rest.front()});
                ++i;
            }
        }
        return true;
    };
    if (!parse(QStringView(months[0]).left(prefix)))
        return false;
    // The pieces run prefix, month, suffix.
    pieces.append({DatePart::Month, QChar()});
    if (!parse(QStringView(months[0]).right(suffix)))
        return false;
    // Probes cover one- and two-digit days and years of several centuries; impossible dates such
    // as 31 February are skipped by isValid. The unpadded day is tried first, then the padded one,
    // and the first that matches every probe is kept.
    const int days[] = {22, 1, 9, 10, 31};
    const int years[] = {2033, 1999, 2000, 1905};
    for (const bool padded : {false, true}) {
        m_pattern = pieces;
        for (DatePiece &piece : m_pattern) {
            if (piece.part == DatePart::Day && padded)
                piece.part = DatePart::DayPadded;
        }
        bool all = true;
        for (int m = 1; all && m <= 12; ++m) {
            for (const int d : days) {
                for (const int y : years) {
                    const QDate date(y, m, d);
                    all = all && (!date.isValid() || patternText(date) == shown(y, m, d));
                }
            }
        }
        if (all)
            return true;
    }
    // Cleared so no partial pattern stays behind after a failure.
    m_pattern.clear();
    return false;
}

QString CsvRowFormatter::dateText(const QDateTime &value) const
{
    // Learnt once per formatter; a failure (-1) is never retried.
    if (m_patternState == 0)
        m_patternState = learnDatePattern() ? 1 : -1;
    const QTime time = value.time();
    // Within four-digit years; the Julian day range needs no calendar conversion.
    static const qint64 first = QDate(1000, 1, 1).toJulianDay();
    static const qint64 last = QDate(9999, 12, 31).toJulianDay();
    const QDate date = value.date();
    // Only midnight dates in years 1000 to 9999 use the pattern, since put pads the year to four
    // digits; comparing Julian days needs no calendar conversion.
    if (m_patternState > 0 && time.msecsSinceStartOfDay() == 0 && date.toJulianDay() >= first
        && date.toJulianDay() <= last)
        return patternText(date);
    // Milliseconds since Julian day zero, one key per date and time of day.
    const qint64 key = value.date().toJulianDay() * 86400000 + time.msecsSinceStartOfDay();
    const auto found = m_dates.constFind(key);
    if (found != m_dates.constEnd())
        return *found;
    if (m_dates.size() >= kMaxCachedDates)
        m_dates.clear();
    const QString text = ValueConverter::dateText(value);
    m_dates.insert(key, text);
    return text;
}

QString CsvRowFormatter::formatValue(const QVariant &value, int fieldType) const
{
    // Invalid and null values become an empty field.
    if (!value.isValid() || value.isNull())
        return QString();
    switch (fieldType) {
    case FieldTypes::Characters:
    case FieldTypes::Memo: {
        const QString text = value.toString();
        // An empty text is written as nothing, not as two quotes, so it reads back the same as a
        // null.
        return text.isEmpty() ? QString() : quoted(text);
    }
    case FieldTypes::Boolean:
        // Any nonzero value, including the engine's -1 for true, becomes "1".
        return value.toLongLong() != 0 ? QStringLiteral("1") : QStringLiteral("0");
    case FieldTypes::SmallInteger:
    case FieldTypes::Integer:
        return QString::number(value.toLongLong());
    case FieldTypes::Float:
        return numberText(value.toDouble());
    case FieldTypes::Binary:
    case FieldTypes::LongBinary:
        return QString(); // binary data has no text form
    default:
        break;
    }
    // Other field types are written by the value's own type.
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(value.toDouble());
    case QMetaType::QDateTime:
        return dateText(value.toDateTime());
    case QMetaType::QDate:
        // A plain date counts as midnight UTC, so dateText can take the pattern path.
        return dateText(QDateTime(value.toDate(), QTime(0, 0), Qt::UTC));
    case QMetaType::QByteArray:
        return QString();
    default:
        return value.toString();
    }
}

QString CsvRowFormatter::formatRecord(Recordset &recordset) const
{
    EngineCursor *cursor = recordset.cursor();
    QString line;
    if (!cursor)
        return line;
    // m_lineSize grows to the longest line so far plus 16 and never shrinks, so later lines rarely
    // reallocate while fields are appended.
    line.reserve(m_lineSize);
    const int count = recordset.fieldCount();
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            line += m_separator;
        line += formatValue(cursor->value(i), cursor->field(i).type);
    }
    m_lineSize = qMax(m_lineSize, line.size() + 16);
    return line;
}

QString CsvRowFormatter::headerLine(const Recordset &recordset) const
{
    QString line;
    for (int i = 0; i < recordset.fieldCount(); ++i) {
        if (i > 0)
            line += m_separator;
        line += recordset.fieldName(i);
    }
    return line;
}

// UTF-8 appended as UTF-16; between quote characters with the inner ones doubled when
// asked. ASCII, the common case, is copied byte by byte.
void CsvRowFormatter::appendText(QString &line, const char *utf8, int size, bool quote) const
{
    const char16_t q = quote ? m_quote.unicode() : 0;
    const qsizetype start = line.size();
    // Each UTF-8 byte gives at most one UTF-16 unit, doubling a quote at most two, plus two quote
    // characters: e.g. a"b quoted needs 6 of the 8 units reserved.
    line.resize(start + 2 * qsizetype(size) + 2);
    char16_t *out = reinterpret_cast<char16_t *>(line.data()) + start;
    if (quote)
        *out++ = q;
    int i = 0;
    for (; i < size; ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x80)
            break;
        *out++ = c;
        if (quote && c == q)
            *out++ = c;
    }
    qsizetype end = out - reinterpret_cast<const char16_t *>(line.constData());
    // At the first non-ASCII byte the rest is decoded as UTF-8 in one go and its quotes are
    // doubled there; the ASCII part already written is kept up to end.
    if (i < size) {
        line.truncate(end);
        QString rest = QString::fromUtf8(utf8 + i, size - i);
        if (quote && rest.contains(m_quote))
            rest.replace(m_quote, QString(2, m_quote));
        line += rest;
        if (quote)
            line += m_quote;
        return;
    }
    if (quote)
        line[end++] = m_quote;
    // Drops the unused tail of the oversized resize.
    line.truncate(end);
}

void CsvRowFormatter::appendStoredDate(QString &line, const char *t, int size) const
{
    // Returns -1 at a non-digit, which makes the QDate or QTime built from it invalid.
    const auto digits = [t](int from, int count) {
        int v = 0;
        for (int i = from; i < from + count; ++i) {
            if (t[i] < '0' || t[i] > '9')
                return -1;
            v = v * 10 + (t[i] - '0');
        }
        return v;
    };
    // Only text shaped YYYY-MM-DD HH:MM:SS (19 characters) is read as a date; anything else is
    // appended as unquoted text.
    if (size == 19 && t[4] == '-' && t[7] == '-' && t[10] == ' ' && t[13] == ':' && t[16] == ':') {
        const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
        if (m_patternState == 0)
            m_patternState = learnDatePattern() ? 1 : -1;
        // A date without a time, the common case, straight from the learnt pattern.
        if (m_patternState > 0 && std::memcmp(t + 11, "00:00:00", 8) == 0 && year >= 1000
            && QDate::isValid(year, month, day)) {
            appendPattern(line, year, month, day);
            return;
        }
        // Dates with a time or before year 1000 take the cached locale text of dateText.
        const QDate date(year, month, day);
        const QTime time(digits(11, 2), digits(14, 2), digits(17, 2));
        if (date.isValid() && time.isValid()) {
            line += dateText(QDateTime(date, time, Qt::UTC));
            return;
        }
    }
    appendText(line, t, size, false);
}

void CsvRowFormatter::appendRaw(QString &line, const EngineRawValue &value, int fieldType) const
{
    char digits[32];
    const auto appendInteger = [&line, &digits](qint64 n) {
        const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, n);
        line += QLatin1String(digits, int(r.ptr - digits));
    };
    switch (value.kind) {
    case EngineRawValue::Null:
        return;
    case EngineRawValue::Blob:
        return; // binary data has no text form
    case EngineRawValue::Integer:
        // A Float field holding an integer is written as a number, e.g. 3 gives "3"; a Real in an
        // integer field is cut toward zero, e.g. 2.7 gives "2".
        if (fieldType == FieldTypes::Boolean)
            line += value.integer != 0 ? QLatin1Char('1') : QLatin1Char('0');
        else if (fieldType == FieldTypes::Float)
            line += numberText(double(value.integer));
        else
            appendInteger(value.integer);
        return;
    case EngineRawValue::Real:
        if (fieldType == FieldTypes::Boolean)
            line += value.real != 0 ? QLatin1Char('1') : QLatin1Char('0');
        else if (fieldType == FieldTypes::SmallInteger || fieldType == FieldTypes::Integer)
            appendInteger(qint64(value.real));
        else
            line += numberText(value.real);
        return;
    case EngineRawValue::Text:
        if (fieldType == FieldTypes::Characters || fieldType == FieldTypes::Memo) {
            // An empty text in a text field writes nothing, as formatValue does.
            if (value.size > 0)
                appendText(line, value.bytes, value.size, true);
        } else if (fieldType == FieldTypes::DateTime) {
            appendStoredDate(line, value.bytes, value.size);
        } else {
            appendText(line, value.bytes, value.size, false);
        }
        return;
    }
}
