/*
 * Turns field names and cell values into CSV text. value formats each cell by its type, field adds
 * quotes only when needed, and line joins fields that are already formatted, using commas and no
 * further quoting.
 */
#include "CsvWriter.h"

#include <QDateTime>

QString CsvWriter::field(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString s = text;
    // Inner quotes are doubled, so He said "hi" becomes "He said ""hi""" once wrapped in quotes.
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QString CsvWriter::value(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return QString();
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QByteArray:
        return QStringLiteral("0x") + QString::fromLatin1(value.toByteArray().toHex());
    default:
        return field(value.toString());
    }
}

QString CsvWriter::line(const QStringList &fields)
{
    return fields.join(QLatin1Char(','));
}
