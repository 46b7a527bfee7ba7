/*
 * Finds the !..! variables of an SQL text in one pass, walk, which tracks double-quoted strings,
 * counts exclamation marks and can also record each token's text. count turns the mark total into
 * the 0/1/-1 verdict. collect drops repeated tokens. kindOf classifies a token by its first two
 * characters, and substitute does plain text replacement of each token by its value.
 */
#include "QueryVariables.h"

namespace {

const QChar kMark = QLatin1Char('!');
const QChar kQuote = QLatin1Char('"');

} // namespace

int QueryVariables::walk(const QString &sql, QStringList *tokens)
{
    // A blank is appended at the end; tokens are trimmed, so it never stays part of one.
    const QString text = sql + QLatin1Char(' ');
    const int size = int(text.size());
    int marks = 0;
    int tokenStart = -1; // an open token outside strings
    bool inString = false;
    int i = 0;
    while (i < size) {
        const QChar c = text.at(i);
        if (c == kQuote) {
            if (i + 1 < size && text.at(i + 1) == kQuote) {
                // Skipping both quotes keeps inString unchanged, so "" never opens or closes a
                // string.
                i += 2; // an escaped quote: text, whether inside a string or not
                continue;
            }
            inString = !inString;
            ++i;
            continue;
        }
        if (c != kMark) {
            ++i;
            continue;
        }
        if (!inString) {
            // Two adjacent marks outside a string fail the whole walk, whatever else is there: in
            // a !!b the result is -1.
            if (i + 1 < size && text.at(i + 1) == kMark)
                return -1;
            ++marks;
            // Marks outside strings pair up in turn, odd ones opening and even ones closing: in
            // !x! and !y! the tokens are !x! and !y!, with 4 marks.
            if (tokenStart < 0) {
                tokenStart = i;
            } else {
                if (tokens)
                    *tokens << text.mid(tokenStart, i - tokenStart + 1).trimmed();
                tokenStart = -1;
            }
            ++i;
            continue;
        }
        // Inside a string: only exactly two marks before the closing quote make a
        // variable; one, three or more are plain text.
        int j = i;
        // found counts every mark up to the closing quote, and second remembers where the second
        // one is.
        int found = 0;
        int second = -1;
        while (j < size) {
            if (text.at(j) == kQuote) {
                if (j + 1 < size && text.at(j + 1) == kQuote) {
                    j += 2;
                    continue;
                }
                break;
            }
            if (text.at(j) == kMark && ++found == 2)
                second = j;
            ++j;
        }
        // Two adjacent marks directly before the closing quote are text: in "ab!!" found is 2,
        // second is i+1 and j is second+1, so nothing is counted.
        const bool emptyPairAtEnd = found == 2 && second == i + 1 && j == second + 1;
        // In "!a!" found is 2 and the token is !a!; with "!a!b!" found is 3 and the string adds no
        // marks at all.
        if (found == 2 && !emptyPairAtEnd) {
            marks += 2;
            // The token keeps the text exactly as it stands in the SQL (an escaped quote
            // stays doubled), so that substitution finds it there.
            if (tokens)
                *tokens << text.mid(i, second - i + 1).trimmed();
        }
        // The rest of the string up to its closing quote is consumed here, so any later marks in
        // it are never looked at and scanning resumes outside the string.
        inString = false;
        i = j + 1;
    }
    // An opened but unclosed token outside strings is still recorded, running to the end of the
    // text.
    if (tokens && tokenStart >= 0)
        *tokens << text.mid(tokenStart).trimmed();
    return marks;
}

int QueryVariables::count(const QString &sql)
{
    const int marks = walk(sql, nullptr);
    if (marks < 0)
        return -1;
    if (marks == 0)
        return 0;
    // An odd total means a mark has no partner: !a gives 1 mark and so -1, while any even, nonzero
    // total gives 1.
    return marks % 2 == 0 ? 1 : -1;
}

QStringList QueryVariables::collect(const QString &sql)
{
    QStringList tokens;
    // walk's -1 is ignored here; tokens met before the "!!" are still returned.
    walk(sql, &tokens);
    QStringList distinct;
    for (const QString &token : tokens)
        if (!distinct.contains(token))
            distinct << token;
    return distinct;
}

QueryVariables::Kind QueryVariables::kindOf(const QString &token)
{
    // Only the prefix is examined: !@x! is a table variable and !#x! a field variable.
    if (token.startsWith(QLatin1String("!@")))
        return Kind::Table;
    if (token.startsWith(QLatin1String("!#")))
        return Kind::Field;
    return Kind::Regular;
}

QString QueryVariables::substitute(const QString &sql, const QVector<Assignment> &values,
                                   bool forPreview)
{
    QString out = sql;
    for (const Assignment &row : values) {
        // Rows are applied in order to the growing output, so a value that itself holds a later
        // row's token gets that token replaced too.
        if (row.token.isEmpty() || (forPreview && row.value.isEmpty()))
            continue;
        out.replace(row.token, row.value);
    }
    return out;
}
