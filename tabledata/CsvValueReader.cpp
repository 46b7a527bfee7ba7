#include "CsvValueReader.h"

#include <utility>

CsvValueReader::CsvValueReader(QChar separator, QChar quote)
    : m_separator(separator), m_quote(quote)
{
}

void CsvValueReader::setLineSource(LineSource source)
{
    m_source = std::move(source);
    m_returned.clear();
    m_lineNumber = 0;
}

bool CsvValueReader::takeLine(QString &line)
{
    if (!m_returned.isEmpty()) {
        line = m_returned.takeFirst();
        ++m_lineNumber;
        return true;
    }
    if (!m_source || !m_source(line))
        return false;
    ++m_lineNumber;
    return true;
}

void CsvValueReader::setLine(const QString &line)
{
    m_text = line;
    m_pos = 0;
    m_atEnd = false;
}

bool CsvValueReader::isBlank(QChar c) const
{
    return c != m_separator && (c == QLatin1Char(' ') || c == QLatin1Char('\t'));
}

QString CsvValueReader::next()
{
    if (m_atEnd)
        return QString();
    while (m_pos < m_text.size() && isBlank(m_text.at(m_pos)))
        ++m_pos;
    if (m_pos >= m_text.size()) {
        m_atEnd = true;
        return QString();
    }
    return m_text.at(m_pos) == m_quote ? readQuoted() : readPlain();
}

QString CsvValueReader::rest() const
{
    return m_atEnd ? QString() : m_text.mid(m_pos);
}

void CsvValueReader::endValue()
{
    if (m_pos < m_text.size()) {
        ++m_pos; // the separator
        m_atEnd = false;
    } else {
        m_atEnd = true;
    }
}

QString CsvValueReader::readPlain()
{
    qsizetype end = m_text.indexOf(m_separator, m_pos);
    if (end < 0)
        end = m_text.size();
    const QString value = m_text.mid(m_pos, end - m_pos);
    m_pos = end;
    endValue();
    return value;
}

QString CsvValueReader::readQuoted()
{
    const qsizetype start = m_pos;
    const qsizetype ownLength = m_text.size();
    QStringList borrowed;
    QString value;
    qsizetype pos = start + 1;
    for (;;) {
        const qsizetype quote = m_text.indexOf(m_quote, pos);
        if (quote < 0) {
            if (borrowed.size() < m_maxSpan && extendLine(borrowed))
                continue;
            // Never closed: the value is the rest of its own line.
            giveBack(borrowed);
            m_text.truncate(ownLength);
            const QString doubled(2, m_quote);
            value = m_text.mid(start + 1).replace(doubled, QString(m_quote));
            m_pos = m_text.size();
            m_atEnd = true;
            return value;
        }
        value += QStringView(m_text).mid(pos, quote - pos);
        if (quote + 1 < m_text.size() && m_text.at(quote + 1) == m_quote) {
            value += m_quote;
            pos = quote + 2;
            continue;
        }
        pos = quote + 1;
        break;
    }
    // Text between the closing quote and the separator is kept, less trailing blanks.
    qsizetype end = m_text.indexOf(m_separator, pos);
    if (end < 0)
        end = m_text.size();
    qsizetype tailEnd = end;
    while (tailEnd > pos && isBlank(m_text.at(tailEnd - 1)))
        --tailEnd;
    value += QStringView(m_text).mid(pos, tailEnd - pos);
    m_pos = end;
    endValue();
    return value;
}

bool CsvValueReader::extendLine(QStringList &borrowed)
{
    QString line;
    if (!takeLine(line))
        return false;
    borrowed << line;
    m_text += QLatin1Char('\n');
    m_text += line;
    return true;
}

void CsvValueReader::giveBack(const QStringList &lines)
{
    m_returned = lines + m_returned;
    m_lineNumber -= int(lines.size());
}

QStringList CsvValueReader::split(const QString &line, QChar separator, QChar quote)
{
    CsvValueReader reader(separator, quote);
    reader.setLine(line);
    QStringList values;
    while (!reader.atEnd()) {
        values << reader.next();
    }
    return values;
}
