/*
 * Turns dialect SQL into a flat list of tokens in one left-to-right pass. Whitespace is skipped,
 * and the first character of each token picks its kind; each token keeps its start offset in pos
 * for error messages. Quoted kinds store their content without the quotes: doubled quotes collapse
 * inside '...' and "...", but not inside #...#. Operators try the two-character forms before the
 * one-character ones. Any character outside these classes stops the scan and reports its offset.
 */
#include "SqlTokenizer.h"

bool SqlToken::isWord(const char *word) const
{
    // Words match case-insensitively, so isWord("select") and isWord("SELECT") agree. Symbols must
    // match exactly.
    return kind == Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool SqlToken::isSymbol(const char *symbol) const
{
    return kind == Symbol && text == QLatin1String(symbol);
}

namespace {

bool isWordStart(QChar c)
{
    // A digit or $ may continue a word but never start one. So 1abc reads as the number 1 followed
    // by the word abc.
    return c.isLetter() || c == QLatin1Char('_');
}

bool isWordPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Reads a quoted run starting after the opening quote; a doubled closing quote stands for
// one. Returns the index after the closing quote, or -1 when it never closes.
int readQuoted(const QString &sql, int i, QChar quote, bool doubling, QString *text)
{
    const int n = sql.size();
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == quote) {
            // For example, 'it''s' yields it's. With doubling off, as for dates, the first #
            // closes the run.
            if (doubling && i + 1 < n && sql.at(i + 1) == quote) {
                text->append(quote);
                i += 2;
                continue;
            }
            return i + 1;
        }
        text->append(c);
        ++i;
    }
    return -1;
}

int readNumber(const QString &sql, int i)
{
    // This reads digits, an optional fraction and an optional exponent. The exponent is taken only
    // when a digit follows the e and its sign. So 1.5e-3 is read whole, 12e stops before the e
    // (which then starts a word), and 3.x stops after "3.".
    const int n = sql.size();
    while (i < n && sql.at(i).isDigit())
        ++i;
    if (i < n && sql.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < n && sql.at(i).isDigit())
            ++i;
    }
    if (i < n && (sql.at(i) == QLatin1Char('e') || sql.at(i) == QLatin1Char('E'))) {
        int j = i + 1;
        if (j < n && (sql.at(j) == QLatin1Char('+') || sql.at(j) == QLatin1Char('-')))
            ++j;
        if (j < n && sql.at(j).isDigit()) {
            while (j < n && sql.at(j).isDigit())
                ++j;
            i = j;
        }
    }
    return i;
}

const char *const twoCharSymbols[] = {"<>", "<=", ">=", "!=", "==", "||"};
const QString oneCharSymbols = QStringLiteral("(),.;=<>+-*/%&");

}

bool SqlTokenizer::tokenize(const QString &sql, QVector<SqlToken> *tokens, int *errorPos)
{
    tokens->clear();
    const int n = sql.size();
    int i = 0;
    auto fail = [&](int pos) {
        if (errorPos)
            *errorPos = pos;
        return false;
    };
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        SqlToken token;
        token.pos = i;
        if (c == QLatin1Char('[')) {
            // A bracketed name runs to the first ]. There is no escape for ], and a [ inside the
            // brackets is refused.
            const int end = sql.indexOf(QLatin1Char(']'), i + 1);
            if (end < 0)
                return fail(i);
            token.kind = SqlToken::Bracket;
            token.text = sql.mid(i + 1, end - i - 1);
            if (token.text.contains(QLatin1Char('[')))
                return fail(i);
            i = end + 1;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            token.kind = c == QLatin1Char('\'') ? SqlToken::Single : SqlToken::Double;
            i = readQuoted(sql, i + 1, c, true, &token.text);
            if (i < 0)
                return fail(token.pos);
        } else if (c == QLatin1Char('#')) {
            token.kind = SqlToken::Date;
            i = readQuoted(sql, i + 1, c, false, &token.text);
            if (i < 0)
                return fail(token.pos);
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && sql.at(i + 1).isDigit())) {
            const int end = readNumber(sql, i);
            token.kind = SqlToken::Number;
            token.text = sql.mid(i, end - i);
            i = end;
        } else if (isWordStart(c)) {
            int end = i + 1;
            while (end < n && isWordPart(sql.at(end)))
                ++end;
            token.kind = SqlToken::Word;
            token.text = sql.mid(i, end - i);
            i = end;
        } else {
            token.kind = SqlToken::Symbol;
            const QString two = sql.mid(i, 2);
            // Two-character operators are tried first, so <> is not read as < followed by >.
            for (const char *s : twoCharSymbols) {
                if (two == QLatin1String(s)) {
                    token.text = two;
                    break;
                }
            }
            if (token.text.isEmpty()) {
                if (!oneCharSymbols.contains(c))
                    return fail(i);
                token.text = QString(c);
            }
            // The position advances by the operator's length, 1 or 2.
            i += token.text.size();
        }
        tokens->append(token);
    }
    return true;
}
