/*
 * Serves the editor from the function catalogue in two ways: it lists the names a typed prefix
 * begins, and it finds the record whose call the caret is inside. Record indexes link the methods.
 * candidates and callAt produce them, and spelledName and callTip turn one into text. All scanning
 * works on a single line of text.
 */
#include "CodeCompletion.h"

#include "FunctionCatalogue.h"

#include <QSet>

namespace {
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}
} // namespace

CodeCompletion::CodeCompletion(const FunctionCatalogue &catalogue)
    : m_catalogue(catalogue)
{
}

int CodeCompletion::wordStart(const QString &line, int pos)
{
    // Out-of-range positions are clamped to the start or the end of the line.
    int start = qBound(0, pos, int(line.size()));
    while (start > 0 && isWordChar(line.at(start - 1)))
        --start;
    return start;
}

QString CodeCompletion::spelledName(int record) const
{
    const FunctionCatalogue::Record &r = m_catalogue.records().at(record);
    const int paren = int(r.display.indexOf(QLatin1Char('(')));
    const QString shown = (paren < 0 ? r.display : r.display.left(paren)).trimmed();
    // Example: the display "_Eval(code)" gives "_Eval", which equals "_eval" ignoring case and is
    // returned; a display that spells another name falls back to r.name.
    return shown.compare(r.name, Qt::CaseInsensitive) == 0 ? shown : r.name;
}

QStringList CodeCompletion::candidates(const QString &prefix) const
{
    QStringList out;
    if (prefix.isEmpty())
        return out;
    const QString lower = prefix.toLower();
    QSet<QString> seen;
    const QVector<FunctionCatalogue::Record> &records = m_catalogue.records();
    for (int i = 0; i < records.size(); ++i) {
        const QString &name = records.at(i).name;
        // Only the first record of each name is offered.
        if (name.isEmpty() || seen.contains(name))
            continue;
        // Names are compared case-sensitively with the lowered prefix, so only lower-case names
        // match; "len" reaches "_len" through the second test.
        const bool matches = name.startsWith(lower)
                             || (name.startsWith(QLatin1Char('_')) && name.mid(1).startsWith(lower));
        if (!matches)
            continue;
        seen.insert(name);
        out << spelledName(i);
    }
    return out;
}

int CodeCompletion::callAt(const QString &line, int pos) const
{
    pos = qBound(0, pos, int(line.size()));
    // The open parentheses before pos, outside texts, innermost last.
    QVector<int> open;
    bool inText = false;
    for (int i = 0; i < pos; ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('"')) {
            // Example: in _Len("a(b", the quoted '(' is never pushed. A ')' with nothing open is
            // ignored.
            inText = !inText; // a doubled quote toggles twice
        } else if (inText) {
            continue;
        } else if (c == QLatin1Char('(')) {
            open << i;
        } else if (c == QLatin1Char(')') && !open.isEmpty()) {
            open.removeLast();
        }
    }
    while (!open.isEmpty()) {
        int end = open.takeLast();
        // Blanks before '(' are skipped, so "_Len (" still finds _Len.
        while (end > 0 && line.at(end - 1) == QLatin1Char(' '))
            --end;
        const int start = wordStart(line, end);
        const QString name = line.mid(start, end - start).toLower();
        if (name.isEmpty())
            continue; // a bracketed expression: look further out
        const int entry = m_catalogue.lookup(name);
        // An unknown name ends the search with -1; outer calls are not tried.
        if (entry < 0)
            return -1;
        // The entry's index counts named records; find the record of that name.
        const QString &found = m_catalogue.entry(entry).name;
        const QVector<FunctionCatalogue::Record> &records = m_catalogue.records();
        for (int i = 0; i < records.size(); ++i)
            if (records.at(i).name == found)
                return i;
        return -1;
    }
    return -1;
}

QString CodeCompletion::callTip(int record) const
{
    // The -1 from callAt lands here and gives an empty tip.
    if (record < 0 || record >= m_catalogue.records().size())
        return QString();
    const FunctionCatalogue::Record &r = m_catalogue.records().at(record);
    QString help = FunctionCatalogue::helpForDisplay(r.help);
    help.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return r.display + QLatin1Char('\n') + help;
}
