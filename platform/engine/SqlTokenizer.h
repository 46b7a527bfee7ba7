#pragma once

#include <QString>
#include <QVector>

// One lexical element of the device dialect.
struct SqlToken {
    enum Kind { Word, Bracket, Single, Double, Date, Number, Symbol };
    Kind kind = Word;
    QString text; // the content without its quotes; for a Symbol the operator itself
    int pos = 0;

    bool isWord(const char *word) const;
    bool isSymbol(const char *symbol) const;
    // Something that can name a table or a field: word, [bracketed] or 'quoted'.
    bool isName() const { return kind == Word || kind == Bracket || kind == Single; }
};

// Splits a statement into tokens: [ident], 'ident-or-string', "string" (doubled quotes
// inside), #date#, numbers, words and operators.
class SqlTokenizer {
public:
    // False on an unbalanced quote, bracket or date, or a character the dialect does not
    // know; *errorPos then holds its position.
    static bool tokenize(const QString &sql, QVector<SqlToken> *tokens, int *errorPos = nullptr);
};
