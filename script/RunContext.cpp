/*
 * Splits event code into physical lines and fills in, on demand, what the run knows about each
 * line: joined continuation statements, comment or empty flags, and the endif, else, elseif and
 * endwhile that match a block opener. setCode must come first, since it sizes every per-line
 * vector and marks each cache as unknown (-1 for logicalLast, -2 for block matches). The join and
 * match functions then fill one entry per first line and store misses too, so a line is worked out
 * once per run.
 */
#include "RunContext.h"

namespace {
bool endsWithContinuation(const QString &line)
{
    return line.endsWith(QLatin1String(" _"));
}

QString trimmedRight(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).isSpace())
        --n;
    return text.left(n);
}

QString trimmedLeft(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return text.mid(i);
}
}

void RunContext::setCode(const QString &code)
{
    // Lines end at "\r\n"; a bare "\n" counts too so that text from elsewhere still splits.
    lines.clear();
    qsizetype start = 0;
    for (;;) {
        // A trailing "\r" of a "\r\n" pair is removed by trimmed() below, and a final newline
        // leaves one empty last line.
        const qsizetype nl = code.indexOf(QLatin1Char('\n'), start);
        QStringView piece = nl < 0 ? QStringView(code).mid(start) : QStringView(code).mid(start, nl - start);
        lines.push_back(piece.trimmed().toString());
        if (nl < 0)
            break;
        start = nl + 1;
    }
    const int n = lineCount();
    logical = std::vector<QString>(n);
    logicalLast = std::vector<int>(n, -1);
    lineSkipped = std::vector<char>(n, 0);
    lineHeads = std::vector<Head *>(n, nullptr);
    linePrograms = std::vector<const ScanProgram *>(n, nullptr);
    lowered.clear();
    lowered.reserve(n);
    for (const QString &line : lines)
        lowered.push_back(line.toLower());
    endifOf = elseOf = elseifAfter = endwhileOf = std::vector<int>(n, -2);
    heads.clear();
    programs.clear();
}

void RunContext::joinLine(int first)
{
    {
        QString text = lines[first];
        int i = first;
        while (endsWithContinuation(text) && i + 1 < lineCount()) {
            text.chop(2);
            // Pieces meet with no blank between them, since lines are already trimmed: "x = 1 + _"
            // followed by "2" gives "x = 1 +2". If the last line still ends in " _", the loop
            // stops and the marker stays in the text.
            text = trimmedRight(trimmedRight(text) + trimmedLeft(lines[i + 1]));
            ++i;
        }
        logical[first] = text;
        logicalLast[first] = i;
        // Comments are whole lines starting with an apostrophe or two slashes.
        lineSkipped[first] = text.isEmpty() || text.startsWith(QLatin1Char('\''))
                             || text.startsWith(QLatin1String("//"));
    }
}

bool RunContext::continuesPrevious(int line) const
{
    return line > 0 && endsWithContinuation(lines[line - 1]);
}

int RunContext::findIf(int line, int target)
{
    std::vector<int> &cache = target == 0 ? endifOf : target == 1 ? elseOf : elseifAfter;
    int found = -1;
    int depth = 0;
    for (int j = line + 1; j < lineCount(); ++j) {
        if (continuesPrevious(j))
            continue;
        const QString &t = lowered[j];
        // A nested if raises depth before the depth-0 test, so its own else, elseif and endif are
        // passed over; e.g. "if a", "if b", "endif", "else" finds the else on the fourth line.
        if (t.startsWith(QLatin1String("if ")) || t.startsWith(QLatin1String("if(")))
            ++depth;
        const bool isEndif = t == QLatin1String("endif");
        // While looking for else or elseif, meeting this block's own endif first means it has
        // none, so the cached result is -1.
        if (depth == 0) {
            if (target != 0 && isEndif)
                break;
            if (target == 2 && (t.startsWith(QLatin1String("elseif ")) || t.startsWith(QLatin1String("elseif(")))) {
                found = j;
                break;
            }
            if (target == 1 && t == QLatin1String("else")) {
                found = j;
                break;
            }
            if (target == 0 && isEndif) {
                found = j;
                break;
            }
        }
        if (isEndif && depth > 0)
            --depth;
    }
    cache[line] = found;
    return found;
}

int RunContext::findEndwhile(int line)
{
    int found = -1;
    int depth = 0;
    for (int j = line + 1; j < lineCount(); ++j) {
        if (continuesPrevious(j))
            continue;
        const QString &t = lowered[j];
        if (t.startsWith(QLatin1String("while ")) || t.startsWith(QLatin1String("while(")))
            ++depth;
        // Unlike endif, which must match exactly, any line beginning with endwhile counts, and
        // only one at depth 0 closes this loop.
        if (t.startsWith(QLatin1String("endwhile"))) {
            if (depth == 0) {
                found = j;
                break;
            }
            --depth;
        }
    }
    endwhileOf[line] = found;
    return found;
}
