#include "ExchangeFile.h"

#include "CsvTextFile.h"
#include "CsvValueReader.h"

#include <QSet>

namespace {

// Texts of event code may run to hundreds of lines; a quote left open by damage must not
// make every later row look through the rest of a long file.
constexpr int kMaxValueLines = 10000;

// Characters no text file of ours holds: a file with them is binary, or not decoded
// as what it claims to be.
bool isText(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 && u != u'\t' && u != u'\r' && u != u'\n')
            return false;
    }
    return true;
}

} // namespace

QString ExchangeFile::fileFilter(Kind kind)
{
    return kind == Kind::Forms ? QStringLiteral("DOR Form Files (*.dfr)|*.dfr||")
                               : QStringLiteral("DOR Query Files (*.dqr)|*.dqr||");
}

QString ExchangeFile::extension(Kind kind)
{
    return kind == Kind::Forms ? QStringLiteral("dfr") : QStringLiteral("dqr");
}

QString ExchangeFile::word(Kind kind)
{
    return kind == Kind::Forms ? QStringLiteral("form") : QStringLiteral("query");
}

QString ExchangeFile::plural(Kind kind)
{
    return kind == Kind::Forms ? QStringLiteral("forms") : QStringLiteral("queries");
}

QStringList ExchangeFile::names() const
{
    QStringList out;
    QSet<QString> seen;
    for (const Entry &entry : m_entries)
        if (!seen.contains(entry.name)) {
            seen.insert(entry.name);
            out << entry.name;
        }
    return out;
}

bool ExchangeFile::read(const QString &path, Kind kind)
{
    m_kind = kind;
    m_entries.clear();
    m_problems = 0;
    m_wrongKind = false;
    m_state = State::BeforeForms;

    CsvTextFile file;
    if (!file.openForReading(path))
        return false;
    // Line breaks inside texts are "\r\n"; each row ends with its own line feed.
    file.setKeepCarriageReturns(true);
    if (file.form() == CsvTextFile::Form::Unicode && file.size() % 2 != 0)
        ++m_problems; // cut in the middle of a character

    CsvValueReader reader;
    reader.setMaxSpan(kMaxValueLines);
    reader.setLineSource([&file](QString &line) { return file.readLine(line); });
    QString line;
    while (reader.takeLine(line)) {
        const int number = reader.lineNumber();
        reader.setLine(line);
        QStringList values;
        while (!reader.atEnd())
            values << reader.next();
        QString text = reader.text();
        if (!isText(text))
            return false;
        // A row ended by "\r\n": the carriage return is no part of its last value.
        if (text.endsWith(QLatin1Char('\r'))) {
            text.chop(1);
            if (!values.isEmpty() && values.last().endsWith(QLatin1Char('\r')))
                values.last().chop(1);
        }
        addRecord(values, text, number);
        if (m_wrongKind)
            return false;
    }
    if (m_state == State::AwaitingList)
        ++m_problems; // the file ends after a "-"
    // A form file starts with a form.
    return !(kind == Kind::Forms && m_entries.isEmpty() && m_problems > 0);
}

void ExchangeFile::addRecord(const QStringList &values, const QString &text, int line)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    const bool formStart = trimmed == QLatin1String("-");
    if (m_kind == Kind::Queries) {
        if (formStart) {
            m_wrongKind = true;
            return;
        }
        if (values.value(0).isEmpty()) {
            ++m_problems;
            return;
        }
        m_entries.append(Entry{values.at(0), values, {}, line});
        return;
    }
    if (formStart) {
        if (m_state == State::AwaitingList)
            ++m_problems; // a form without its list row
        m_state = State::AwaitingList;
        return;
    }
    switch (m_state) {
    case State::AwaitingList:
        if (values.value(0).isEmpty()) {
            ++m_problems;
            m_state = State::InDamagedForm;
            return;
        }
        m_entries.append(Entry{values.at(0), values, {}, line});
        m_state = State::InForm;
        return;
    case State::InForm:
        m_entries.last().objects.append(values);
        return;
    case State::BeforeForms:
    case State::InDamagedForm:
        // Rows outside a whole form: a form file starts with "-".
        ++m_problems;
        return;
    }
}
