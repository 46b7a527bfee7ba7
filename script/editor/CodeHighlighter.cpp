/*
 * Splits one line at a time into coloured spans for event code or SQL, and applies them through
 * QSyntaxHighlighter. spans() walks the line from left to right, and each branch consumes a quoted
 * text, a bracketed name, a variable, a word or a number. The keyword sets are built once in
 * function statics. Built-ins come from a fixed list for SQL and from the FunctionCatalogue for
 * event code. No state is carried between lines, so an unclosed quote or bracket simply ends at
 * the end of its line.
 */
#include "CodeHighlighter.h"

#include "FunctionCatalogue.h"

#include <QSet>

namespace {

using Span = CodeHighlighter::Span;
using Token = CodeHighlighter::Token;

const QSet<QString> &eventKeywords()
{
    // Held in lower case; words are lowered before lookup, so keywords match in any case.
    static const QSet<QString> words{
        QStringLiteral("if"),    QStringLiteral("elseif"),   QStringLiteral("else"),
        QStringLiteral("endif"), QStringLiteral("while"),    QStringLiteral("endwhile"),
        QStringLiteral("and"),   QStringLiteral("or"),       QStringLiteral("cancel"),
    };
    return words;
}

const QSet<QString> &sqlKeywords()
{
    // The lambda runs once, on the first call.
    static const QSet<QString> words = [] {
        QSet<QString> out;
        for (const char *w : {"select", "from", "where", "and", "or", "not", "in", "like", "between", "is",
                              "null", "order", "by", "group", "having", "asc", "desc", "insert", "into",
                              "values", "update", "set", "delete", "create", "table", "database", "index",
                              "alter", "drop", "add", "rename", "move", "to", "before", "on", "join", "inner",
                              "left", "right", "outer", "as", "distinct", "top", "union", "all", "exists",
                              "case", "when", "then", "else", "end"})
            out.insert(QLatin1String(w));
        return out;
    }();
    return words;
}

const QSet<QString> &sqlFunctions()
{
    static const QSet<QString> words = [] {
        QSet<QString> out;
        for (const char *w : {"count", "sum", "avg", "min", "max", "upper", "lower", "ucase", "lcase", "len",
                              "length", "trim", "ltrim", "rtrim", "substr", "substring", "round", "abs",
                              "coalesce", "ifnull", "date", "now"})
            out.insert(QLatin1String(w));
        return out;
    }();
    return words;
}

bool isWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The end (one past) of a quoted run that starts at from, with doubled quotes inside;
// an unclosed run ends with the line.
int quotedEnd(const QString &line, int from, QChar quote)
{
    // Starts just past the opening quote. For example, with `"a""b" x` from 0, the doubled quote
    // at 2 skips to 4, and the quote at 5 is not doubled, so the result is 6.
    int i = from + 1;
    while (i < line.size()) {
        if (line.at(i) == quote) {
            if (i + 1 < line.size() && line.at(i + 1) == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    // An unclosed text runs to the end of the line.
    return int(line.size());
}

// The end of a bracketed run [..] or {..}; unclosed runs end with the line.
int closedEnd(const QString &line, int from, QChar close)
{
    // Nesting is not tracked: in "[a[b]c]" the run ends at the first "]".
    const int at = int(line.indexOf(close, from + 1));
    return at < 0 ? int(line.size()) : at + 1;
}

// !name! runs inside a span of text: the variables of a stored query, also inside the SQL
// texts of event code.
void queryVariables(const QString &line, int from, int to, QVector<Span> &out)
{
    int i = from;
    while (i < to) {
        const int open = int(line.indexOf(QLatin1Char('!'), i));
        // An unpaired "!" ends the search for the rest of the span.
        if (open < 0 || open >= to)
            return;
        const int close = int(line.indexOf(QLatin1Char('!'), open + 1));
        // A closing "!" past the span is ignored, so a variable never runs out of its text.
        if (close < 0 || close >= to)
            return;
        // "!!" with nothing between them is passed over without a span.
        if (close > open + 1)
            out << Span{open, close - open + 1, Token::QueryVariable};
        i = close + 1;
    }
}

bool isBuiltIn(const QString &word, CodeHighlighter::Language language, const FunctionCatalogue *catalogue)
{
    const QString lower = word.toLower();
    if (language == CodeHighlighter::Language::Sql)
        return sqlFunctions().contains(lower);
    // In event code, a null catalogue means no word is built-in.
    return catalogue && catalogue->lookup(lower) >= 0;
}

} // namespace

CodeHighlighter::CodeHighlighter(QTextDocument *document, Language language, const FunctionCatalogue *catalogue)
    : QSyntaxHighlighter(document)
    , m_language(language)
    , m_catalogue(catalogue)
{
    // The shared catalogue is taken whatever loadShared() returns.
    if (!m_catalogue && language == Language::EventCode) {
        FunctionCatalogue::loadShared();
        m_catalogue = &FunctionCatalogue::shared();
    }
}

QVector<Span> CodeHighlighter::spans(const QString &line, Language language, const FunctionCatalogue *catalogue)
{
    QVector<Span> out;
    const bool eventCode = language == Language::EventCode;
    if (eventCode) {
        // Comments are whole lines only: text after a statement belongs to the statement.
        const QString trimmed = line.trimmed();
        // Trimmed, so indented comment lines count as well; in SQL neither form is a comment.
        if (trimmed.startsWith(QLatin1Char('\'')) || trimmed.startsWith(QLatin1String("//"))) {
            out << Span{0, int(line.size()), Token::Comment};
            return out;
        }
    }
    const QSet<QString> &keywords = eventCode ? eventKeywords() : sqlKeywords();
    int i = 0;
    const int n = int(line.size());
    while (i < n) {
        const QChar c = line.at(i);
        // Single quotes start a text only in SQL, because in event code they mark comments.
        if (c == QLatin1Char('"') || (!eventCode && c == QLatin1Char('\''))) {
            const int end = quotedEnd(line, i, c);
            out << Span{i, end - i, Token::String};
            // These spans come after the text's own span, so their setFormat wins within the text.
            queryVariables(line, i + 1, end, out);
            i = end;
        } else if (c == QLatin1Char('[')) {
            const int end = closedEnd(line, i, QLatin1Char(']'));
            out << Span{i, end - i, Token::Field};
            i = end;
        } else if (eventCode && c == QLatin1Char('{')) {
            const int end = closedEnd(line, i, QLatin1Char('}'));
            out << Span{i, end - i, Token::Object};
            i = end;
        } else if (eventCode && c == QLatin1Char('$')) {
            // Letters and digits follow the "$" (for example "$1" is 2 long); an underscore ends
            // it, and a lone "$" gives a 1-long span.
            int end = i + 1;
            while (end < n && line.at(end).isLetterOrNumber())
                ++end;
            out << Span{i, end - i, Token::Variable};
            i = end;
        } else if (!eventCode && c == QLatin1Char('!')) {
            // Outside texts in SQL, a lone "!" or "!!" moves on by one character, so the second
            // "!" of "!!" is tried again as an opener.
            const int close = int(line.indexOf(QLatin1Char('!'), i + 1));
            if (close > i + 1) {
                out << Span{i, close - i + 1, Token::QueryVariable};
                i = close + 1;
            } else {
                ++i;
            }
        } else if (isWordStart(c)) {
            int end = i + 1;
            while (end < n && isWordChar(line.at(end)))
                ++end;
            const QString word = line.mid(i, end - i);
            // Keywords are checked before built-ins, so a word in both sets is coloured as a
            // keyword.
            if (keywords.contains(word.toLower()))
                out << Span{i, end - i, Token::Keyword};
            else if (isBuiltIn(word, language, catalogue))
                out << Span{i, end - i, Token::BuiltIn};
            i = end;
        } else if (c.isDigit()) {
            // A number's digits never start a word ("2nd" stays plain).
            while (i < n && isWordChar(line.at(i)))
                ++i;
        } else {
            // Any other character stays uncoloured.
            ++i;
        }
    }
    return out;
}

QTextCharFormat CodeHighlighter::format(Token token)
{
    QTextCharFormat f;
    // Every Token has a case, so no format is ever left empty.
    switch (token) {
    case Token::Keyword:
        f.setForeground(QColor(0x00, 0x33, 0xb3));
        f.setFontWeight(QFont::Bold);
        break;
    case Token::BuiltIn: f.setForeground(QColor(0x00, 0x62, 0x7a)); break;
    case Token::String: f.setForeground(QColor(0x06, 0x7d, 0x17)); break;
    case Token::Variable: f.setForeground(QColor(0x87, 0x10, 0x94)); break;
    case Token::Field: f.setForeground(QColor(0xa3, 0x4a, 0x00)); break;
    case Token::Object: f.setForeground(QColor(0xb0, 0x00, 0x40)); break;
    case Token::QueryVariable:
        f.setForeground(QColor(0x87, 0x10, 0x94));
        f.setFontWeight(QFont::Bold);
        break;
    case Token::Comment:
        f.setForeground(QColor(0x8c, 0x8c, 0x8c));
        f.setFontItalic(true);
        break;
    }
    return f;
}

void CodeHighlighter::highlightBlock(const QString &text)
{
    // Spans arrive in order of their start, so a later span overlapping an earlier one sets the
    // final format.
    for (const Span &span : spans(text, m_language, m_catalogue))
        setFormat(span.start, span.length, format(span.token));
}
