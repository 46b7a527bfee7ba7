#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QVector>

class FunctionCatalogue;

// Colours the two languages a user writes in Dorvane: event code (keywords, built-in
// functions from the catalogue, "texts", $variables, [fields], {objects}, whole-line
// comments starting with ' or //) and SQL (keywords, functions, texts, [names] and the
// !variables! a stored query asks for). The scanning is a plain function of one line, so
// it can be checked without a document.
class CodeHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    enum class Language { EventCode, Sql };
    enum class Token { Keyword, BuiltIn, String, Variable, Field, Object, QueryVariable, Comment };
    struct Span {
        int start = 0;
        int length = 0;
        Token token = Token::Keyword;
        bool operator==(const Span &o) const
        {
            return start == o.start && length == o.length && token == o.token;
        }
    };

    // catalogue: the built-ins of event code; null uses the program's shared catalogue.
    CodeHighlighter(QTextDocument *document, Language language, const FunctionCatalogue *catalogue = nullptr);

    // The coloured parts of one line, in order of their start (a !variable! inside a text
    // follows the text's own span).
    static QVector<Span> spans(const QString &line, Language language, const FunctionCatalogue *catalogue);
    static QTextCharFormat format(Token token);

protected:
    void highlightBlock(const QString &text) override;

private:
    Language m_language;
    const FunctionCatalogue *m_catalogue;
};
