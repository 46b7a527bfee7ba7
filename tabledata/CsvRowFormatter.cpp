#include "CsvRowFormatter.h"

#include "CDBConnection.h"
#include "EngineCursor.h"
#include "FieldTypes.h"
#include "NumberText.h"
#include "Recordset.h"
#include "ValueConverter.h"

#include <QDateTime>
#include <QLocale>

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
        return numberToText(value.toDouble(), QLatin1Char('.'));
    case FieldTypes::Binary:
    case FieldTypes::LongBinary:
        return QString(); // binary data has no text form
    default:
        break;
    }
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return numberToText(value.toDouble(), QLatin1Char('.'));
    case QMetaType::QDateTime:
        return ValueConverter::dateText(value.toDateTime());
    case QMetaType::QDate:
        return ValueConverter::dateText(QDateTime(value.toDate(), QTime(0, 0)));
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
    const int count = recordset.fieldCount();
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            line += m_separator;
        line += formatValue(cursor->value(i), cursor->field(i).type);
    }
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
