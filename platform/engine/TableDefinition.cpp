/*
 * Splits the text of a CREATE TABLE into its field definitions, table constraints and trailing
 * options, keeping each as the exact substring of the input. A small tokenizer turns the text into
 * spans (start and end offsets into the original string). parse finds the first opening
 * parenthesis and walks the tokens counting depth, cutting an element at each comma at depth one
 * and at the parenthesis that brings depth back to zero. Elements that start with a constraint
 * keyword become constraints and the rest become fields named by their first token, while parse
 * also notes whether every CHECK is a named dv_ one.
 */
#include "TableDefinition.h"

#include <QRegularExpression>

namespace {

// A span [start, end) of the source text: Quoted is a name in "", [] or ``, Text is a '' string,
// and Symbol is one character that is neither space nor word character.
struct Token {
    enum Kind { Word, Quoted, Text, Symbol, Other };
    Kind kind = Other;
    int start = 0;
    int end = 0;
};

bool isWordChar(QChar c)
{
    // Characters at or above 0x80 count as word characters, so a name in any non-ASCII script is
    // one Word, and a$b is one Word too.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c.unicode() >= 0x80;
}

// SQLite's lexical rules as far as a CREATE TABLE needs them: quoted names ("", [], ``),
// strings (''), comments and words. False on an unclosed quote or comment.
bool tokenize(const QString &sql, QVector<Token> *tokens)
{
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // A -- comment runs to the newline, or to the end of the text when there is none; the
        // newline itself is then skipped as space.
        if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const int close = int(sql.indexOf(QLatin1String("*/"), i + 2));
            if (close < 0)
                return false;
            i = close + 2;
            continue;
        }
        Token t;
        t.start = i;
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('\'') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            int j = i + 1;
            for (;;) {
                if (j >= n)
                    return false;
                if (sql.at(j) == close) {
                    // A doubled closing quote is an escaped quote, so scanning goes on; brackets
                    // have no such escape, so a bracketed name ends at its first ]. Example:
                    // 'it''s' is one Text token of 7 characters.
                    if (close != QLatin1Char(']') && j + 1 < n && sql.at(j + 1) == close) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            t.kind = c == QLatin1Char('\'') ? Token::Text : Token::Quoted;
            i = j + 1;
        } else if (isWordChar(c)) {
            while (i < n && isWordChar(sql.at(i)))
                ++i;
            t.kind = Token::Word;
        } else {
            // Anything else, such as ( ) , or an operator, is a one-character Symbol; a
            // multi-character operator becomes several tokens, which parse never needs to join.
            t.kind = Token::Symbol;
            ++i;
        }
        t.end = i;
        tokens->append(t);
    }
    return true;
}

// Strips the quotes or brackets of a Quoted token and undoes doubled quotes, so "a""b" gives a"b;
// other kinds come back exactly as written.
QString unquoted(const QString &sql, const Token &t)
{
    const QString text = sql.mid(t.start, t.end - t.start);
    if (t.kind != Token::Quoted)
        return text;
    const QChar open = text.at(0);
    QString inner = text.mid(1, text.size() - 2);
    if (open != QLatin1Char('['))
        inner.replace(QString(2, open), QString(open));
    return inner;
}

bool isWord(const QString &sql, const Token &t, const char *word)
{
    // Only a Word token can match, so a quoted "CREATE" never counts as the keyword.
    return t.kind == Token::Word && QStringView(sql).mid(t.start, t.end - t.start).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

} // namespace

bool TableDefinition::parse(const QString &sql)
{
    // Every result is reset first, so a failed parse never leaves the lists of an earlier text
    // behind.
    m_fields.clear();
    m_constraints.clear();
    m_options.clear();
    m_onlyEngineChecks = true;
    QVector<Token> tokens;
    // Only the leading CREATE is checked; the words between it and the field list are not looked
    // at.
    if (!tokenize(sql, &tokens) || tokens.size() < 4 || !isWord(sql, tokens.at(0), "CREATE"))
        return false;
    int open = 0;
    // The field list begins at the first ( anywhere after CREATE.
    while (open < tokens.size() && !(tokens.at(open).kind == Token::Symbol && sql.at(tokens.at(open).start) == QLatin1Char('(')))
        ++open;
    if (open >= tokens.size())
        return false;
    int depth = 0;
    int elementStart = open + 1;
    int close = -1;
    // An empty element, as from two commas in a row, fails the parse. An element led by a
    // constraint keyword is kept whole as a table constraint; otherwise its first token must be a
    // word, quoted name or string, and gives the field name.
    const auto addElement = [&](int from, int to) {
        if (from >= to)
            return false;
        const QString text = sql.mid(tokens.at(from).start, tokens.at(to - 1).end - tokens.at(from).start);
        const Token &first = tokens.at(from);
        static const char *const constraintWords[] = {"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN"};
        for (const char *word : constraintWords) {
            if (isWord(sql, first, word)) {
                m_constraints.append(text);
                return true;
            }
        }
        if (first.kind != Token::Word && first.kind != Token::Quoted && first.kind != Token::Text)
            return false;
        m_fields.append(Field{first.kind == Token::Text ? sql.mid(first.start + 1, first.end - first.start - 2)
                                                        : unquoted(sql, first),
                              text});
        return true;
    };
    for (int i = open; i < tokens.size(); ++i) {
        const Token &t = tokens.at(i);
        // CHECK is counted at every depth, so a column-level check counts too; it is the engine's
        // only when the two tokens before it are CONSTRAINT and a name starting with dv_.
        if (t.kind == Token::Word && isWord(sql, t, "CHECK")) {
            const bool engineCheck = i >= 2 && isWord(sql, tokens.at(i - 2), "CONSTRAINT")
                && unquoted(sql, tokens.at(i - 1)).startsWith(QLatin1String("dv_"));
            m_onlyEngineChecks = m_onlyEngineChecks && engineCheck;
        }
        if (t.kind != Token::Symbol)
            continue;
        const QChar c = sql.at(t.start);
        if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            // The loop starts on the opening parenthesis itself, so depth is 1 inside the list;
            // the matching ) ends the last element and stops the scan, so words in the options are
            // never seen.
            if (--depth == 0) {
                if (!addElement(elementStart, i))
                    return false;
                close = i;
                break;
            }
        } else if (c == QLatin1Char(',') && depth == 1) {
            // Commas inside nested parentheses, as in DECIMAL(10,2) or CHECK(x IN (1,2)), are at
            // depth 2 or more and do not split an element.
            if (!addElement(elementStart, i))
                return false;
            elementStart = i + 1;
        }
    }
    // An unclosed list, or one holding only constraints, is refused.
    if (close < 0 || m_fields.isEmpty())
        return false;
    if (close + 1 < tokens.size())
        m_options = sql.mid(tokens.at(close + 1).start).trimmed();
    return true;
}

QString TableDefinition::definition(const QString &field) const
{
    for (const Field &f : m_fields) {
        // Names are compared after unquoting, and the first case-insensitive match wins.
        if (f.name.compare(field, Qt::CaseInsensitive) == 0)
            return f.definition;
    }
    return QString();
}

bool TableDefinition::withoutRowid() const
{
    // Searched in the options text only, with word boundaries and any whitespace between the two
    // words.
    static const QRegularExpression re(QStringLiteral("\\bWITHOUT\\s+ROWID\\b"), QRegularExpression::CaseInsensitiveOption);
    return re.match(m_options).hasMatch();
}
