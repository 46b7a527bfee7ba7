/*
 * Splits the text of a record into values one call at a time, with a cursor m_pos into m_text and
 * the flag m_atEnd. nextView gives a view into the line for plain values and for quoted values
 * closed on their own line; any other quoted value goes to readQuoted, which builds the value in a
 * string and may pull following lines in through extendLine. When the quote never closes, giveBack
 * puts the borrowed lines into m_returned, and takeLine hands them out again before asking the
 * source. The expected order is: set a source, take a line, pass it to setLine or swapLine, then
 * call next until atEnd.
 */
#include "CsvValueReader.h"

#include <utility>

CsvValueReader::CsvValueReader(QChar separator, QChar quote)
    : m_separator(separator), m_quote(quote)
{
}

void CsvValueReader::setLineSource(LineSource source)
{
    // An empty LineSource becomes an empty EndingLineSource, so takeLine reports the end at once.
    if (!source) {
        setLineSource(EndingLineSource());
        return;
    }
    // The wrapper reports "\n" as every line's ending, and extendLine puts that ending between the
    // lines it joins.
    setLineSource(EndingLineSource([source = std::move(source)](QString &line, QString *ending) {
        if (!source(line))
            return false;
        *ending = QStringLiteral("\n");
        return true;
    }));
}

void CsvValueReader::setLineSource(EndingLineSource source)
{
    m_source = std::move(source);
    // Lines given back by the old source, its last ending and its line count are dropped, so
    // nothing from the old source comes out of the new one.
    m_returned.clear();
    m_ending.clear();
    m_lineNumber = 0;
}

bool CsvValueReader::takeLine(QString &line)
{
    // Lines given back come first, with their own endings, and are counted again because giveBack
    // took them off m_lineNumber.
    if (!m_returned.isEmpty()) {
        Line taken = m_returned.takeFirst();
        line = std::move(taken.text);
        m_ending = std::move(taken.ending);
        ++m_lineNumber;
        return true;
    }
    if (!m_source || !m_source(line, &m_ending))
        return false;
    ++m_lineNumber;
    return true;
}

void CsvValueReader::swapLine(QString &line)
{
    m_text.swap(line);
    m_pos = 0;
    m_atEnd = false;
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
    QString built;
    const QStringView value = nextView(&built);
    // A view into built means the value was assembled there, so built is returned with no second
    // copy; a view into the line is copied.
    return value.data() == built.constData() && !built.isNull() ? built : value.toString();
}

QStringView CsvValueReader::nextView(QString *scratch)
{
    if (m_atEnd)
        return QStringView();
    while (m_pos < m_text.size() && isBlank(m_text.at(m_pos)))
        ++m_pos;
    // Only blanks are left. "a," reads as "a" and then "", because endValue leaves atEnd false
    // after a final separator; an empty line reads as one "".
    if (m_pos >= m_text.size()) {
        m_atEnd = true;
        return QStringView();
    }
    if (m_text.at(m_pos) != m_quote)
        return readPlain();
    // A quoted value closed on its own line, without doubled quotes or text after the
    // closing quote, is a plain piece of the line.
    const qsizetype close = find(m_quote, m_pos + 1);
    // The fast path needs the first quote found not to be doubled. For `"ab" ,x`: close is 3, end
    // is 5 and trimmedEnd(4, 5) is 4, so the view is "ab".
    if (close > 0 && (close + 1 == m_text.size() || m_text.at(close + 1) != m_quote)) {
        qsizetype end = find(m_separator, close + 1);
        if (end < 0)
            end = m_text.size();
        if (trimmedEnd(close + 1, end) == close + 1) {
            const QStringView value = QStringView(m_text).mid(m_pos + 1, close - m_pos - 1);
            m_pos = end;
            endValue();
            return value;
        }
    }
    *scratch = readQuoted();
    return *scratch;
}

QString CsvValueReader::rest() const
{
    // Null once atEnd; otherwise the rest of the line without its trailing blanks.
    return m_atEnd ? QString() : m_text.mid(m_pos, trimmedEnd(m_pos, m_text.size()) - m_pos);
}

// Values are short: a plain loop beats a library search that prepares for long texts.
qsizetype CsvValueReader::find(QChar c, qsizetype from) const
{
    const char16_t *data = reinterpret_cast<const char16_t *>(m_text.constData());
    const char16_t wanted = c.unicode();
    for (qsizetype i = from, size = m_text.size(); i < size; ++i) {
        if (data[i] == wanted)
            return i;
    }
    return -1;
}

qsizetype CsvValueReader::trimmedEnd(qsizetype from, qsizetype end) const
{
    while (end > from && isBlank(m_text.at(end - 1)))
        --end;
    return end;
}

void CsvValueReader::endValue()
{
    // Stepping over a separator leaves atEnd false even when nothing follows it, so a final
    // separator yields one more empty value.
    if (m_pos < m_text.size()) {
        ++m_pos; // the separator
        m_atEnd = false;
    } else {
        m_atEnd = true;
    }
}

QStringView CsvValueReader::readPlain()
{
    qsizetype end = find(m_separator, m_pos);
    // Blanks at the end of the record are no part of its last value.
    const qsizetype valueEnd = end < 0 ? trimmedEnd(m_pos, m_text.size()) : end;
    if (end < 0)
        end = m_text.size();
    const QStringView value = QStringView(m_text).mid(m_pos, valueEnd - m_pos);
    m_pos = end;
    endValue();
    return value;
}

QString CsvValueReader::readQuoted()
{
    const qsizetype start = m_pos;
    const qsizetype ownLength = m_text.size();
    // The length and ending of the value's own line are kept so that line can be restored if the
    // quote never closes.
    const QString ownEnding = m_ending;
    QList<Line> borrowed;
    QString value;
    qsizetype pos = start + 1;
    for (;;) {
        const qsizetype quote = find(m_quote, pos);
        if (quote < 0) {
            // Once a line is appended, the search resumes at pos and so covers the new text; it
            // stops after m_maxSpan borrowed lines or at the end of the source.
            if (borrowed.size() < m_maxSpan && extendLine(borrowed))
                continue;
            // Never closed: the value is the rest of its own line.
            giveBack(borrowed, ownEnding);
            m_text.truncate(trimmedEnd(start, ownLength));
            const QString doubled(2, m_quote);
            // Everything after the opening quote is kept, with each doubled quote halved: `"ab""c`
            // never closed gives `ab"c`.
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
    qsizetype end = find(m_separator, pos);
    if (end < 0)
        end = m_text.size();
    // Text after the closing quote joins the value: `"ab"cd ,` gives "abcd".
    value += QStringView(m_text).mid(pos, trimmedEnd(pos, end) - pos);
    m_pos = end;
    endValue();
    return value;
}

bool CsvValueReader::extendLine(QList<Line> &borrowed)
{
    // The ending is read before takeLine replaces it, because the joint belongs to the line
    // before; when that ending is empty, "\n" is used.
    const QString ending = m_ending;
    QString line;
    if (!takeLine(line))
        return false;
    borrowed.append({line, m_ending});
    m_text += ending.isEmpty() ? QStringLiteral("\n") : ending;
    m_text += line;
    return true;
}

void CsvValueReader::giveBack(const QList<Line> &lines, const QString &ending)
{
    // Prepending keeps the returned lines in file order, ahead of any lines already waiting.
    m_returned = lines + m_returned;
    m_ending = ending;
    m_lineNumber -= int(lines.size());
}

QStringList CsvValueReader::split(const QString &line, QChar separator, QChar quote)
{
    // With no source, an unclosed quote cannot borrow lines, so its value runs to the end of the
    // line.
    CsvValueReader reader(separator, quote);
    reader.setLine(line);
    QStringList values;
    while (!reader.atEnd()) {
        values << reader.next();
    }
    return values;
}
