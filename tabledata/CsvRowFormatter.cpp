#include "CsvRowFormatter.h"

#include "EngineCursor.h"
#include "FieldTypes.h"
#include "NumberText.h"
#include "Recordset.h"
#include "ValueConverter.h"

#include <charconv>

CsvRowFormatter::CsvRowFormatter(QChar separator, QChar quote)
    : m_separator(separator), m_quote(quote)
{
}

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

constexpr qsizetype kMaxCachedDates = 1 << 16;

} // namespace

QString CsvRowFormatter::numberText(double value)
{
    if (value > 1e17)
        return numberToText(value, QLatin1Char('.'));
    // The same digits as "%.10f", without the cost of printf.
    char buffer[400];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 10);
    if (result.ec != std::errc())
        return numberToText(value, QLatin1Char('.'));
    const char *end = result.ptr;
    if (std::char_traits<char>::find(buffer, size_t(end - buffer), '.')) {
        while (end > buffer && end[-1] == '0')
            --end;
        if (end > buffer && end[-1] == '.')
            --end;
    }
    return QString::fromLatin1(buffer, end - buffer);
}

QString CsvRowFormatter::dateText(const QDateTime &value) const
{
    const qint64 key = value.date().toJulianDay() * 86400000 + value.time().msecsSinceStartOfDay();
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
    if (!value.isValid() || value.isNull())
        return QString();
    switch (fieldType) {
    case FieldTypes::Characters:
    case FieldTypes::Memo: {
        const QString text = value.toString();
        return text.isEmpty() ? QString() : quoted(text);
    }
    case FieldTypes::Boolean:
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
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(value.toDouble());
    case QMetaType::QDateTime:
        return dateText(value.toDateTime());
    case QMetaType::QDate:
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
