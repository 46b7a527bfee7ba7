/*
 * Checks the spans the highlighter finds in single lines of event code and SQL, then checks that a
 * document gets matching formats. The spans helper turns each span into "token:text" so whole
 * lines can be compared as lists. Both the helper and the document test use one shared catalogue,
 * which is how names such as msgBox and len are recognised as functions.
 */
#include "CodeHighlighter.h"
#include "FunctionCatalogue.h"

#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

using Token = CodeHighlighter::Token;
using Language = CodeHighlighter::Language;

const FunctionCatalogue &catalogue()
{
    // Built once on first use and kept for the whole run, so the highlighter's pointer to it stays
    // valid in every test.
    static FunctionCatalogue c = [] {
        FunctionCatalogue loaded;
        loaded.loadText(QStringLiteral("msgBox(text, title)\nmsgbox\n1-2\nZ\nShows a message.\n"
                                       "_Len(text)\n_len\n1\nD\nThe length.\n"
                                       "if (condition)\nif\n1\nH\nA branch.\n"));
        return loaded;
    }();
    return c;
}

// Each span as "token:text".
QStringList spans(const QString &line, Language language = Language::EventCode)
{
    // These short names are indexed by each token's integer value, so their order must follow the
    // Token enum.
    static const char *names[] = {"kw", "fn", "str", "var", "field", "obj", "qvar", "comment"};
    QStringList out;
    for (const CodeHighlighter::Span &s : CodeHighlighter::spans(line, language, &catalogue()))
        out << QStringLiteral("%1:%2").arg(QLatin1String(names[int(s.token)]), line.mid(s.start, s.length));
    return out;
}

} // namespace

TEST(CodeHighlighter, EventCodeLinesAreColouredByWhatTheirPartsAre)
{
    const struct {
        const char *line;
        QStringList expected;
    } cases[] = {
        {"if ($1 > 10)", {"kw:if", "var:$1"}},
        {"ElseIf ([Qty] = {Total})", {"kw:ElseIf", "field:[Qty]", "obj:{Total}"}},
        {"msgBox(\"Total: \" + len($keych), \"Sum\")",
         {"fn:msgBox", "str:\"Total: \"", "fn:len", "var:$keych", "str:\"Sum\""}},
        // Doubled quotes stay inside the text; a !variable! in SQL text is marked in it.
        {"$2 = \"say \"\"hi\"\" to !Name!\"", {"var:$2", "str:\"say \"\"hi\"\" to !Name!\"", "qvar:!Name!"}},
        // A comment is a whole line; after a statement it is part of the statement.
        {"   ' a note", {"comment:   ' a note"}},
        {"// if", {"comment:// if"}},
        {"endwhile // not a comment", {"kw:endwhile"}},
        // Unknown words, numbers and an unclosed text.
        {"foo(2nd) \"open", {"str:\"open"}},
        {"[unclosed", {"field:[unclosed"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(spans(QString::fromUtf8(c.line)), c.expected) << c.line;
}

TEST(CodeHighlighter, SqlHasItsKeywordsNamesTextsAndQueryVariables)
{
    // In SQL, COUNT is marked as a function, a !City! inside a text gets its own variable span,
    // and a bare !@T! is also a query variable.
    EXPECT_EQ(spans(QStringLiteral("SELECT COUNT(*) FROM [Orders] WHERE [City] = \"!City!\" AND x = !@T!"),
                    Language::Sql),
              QStringList({"kw:SELECT", "fn:COUNT", "kw:FROM", "field:[Orders]", "kw:WHERE", "field:[City]",
                           "str:\"!City!\"", "qvar:!City!", "kw:AND", "qvar:!@T!"}));
    // Event code's own marks mean nothing in SQL.
    EXPECT_EQ(spans(QStringLiteral("select $1, {x} from t"), Language::Sql), QStringList({"kw:select", "kw:from"}));
}

TEST(CodeHighlighter, ADocumentGetsTheFormatsOfItsSpans)
{
    QTextDocument document;
    // After rehighlight, the first block, "if ($1)", has two format ranges: the keyword at 0 and
    // the variable at 4. The comment line gets one italic range.
    CodeHighlighter highlighter(&document, Language::EventCode, &catalogue());
    document.setPlainText(QStringLiteral("if ($1)\n' note"));
    highlighter.rehighlight();
    const QVector<QTextLayout::FormatRange> first = document.firstBlock().layout()->formats();
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first.at(0).format.foreground(), CodeHighlighter::format(Token::Keyword).foreground());
    EXPECT_EQ(first.at(1).start, 4);
    const QVector<QTextLayout::FormatRange> second = document.lastBlock().layout()->formats();
    ASSERT_EQ(second.size(), 1);
    EXPECT_TRUE(second.first().format.fontItalic());
}
