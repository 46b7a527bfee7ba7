#pragma once

#include <QString>
#include <QStringList>

class FunctionCatalogue;

// Completion of built-in function names while event code is typed, and the parameter
// help of the call the caret is in, both from the function catalogue (funct.lan).
class CodeCompletion {
public:
    explicit CodeCompletion(const FunctionCatalogue &catalogue);

    // Where the word that ends at pos starts (pos itself when no word ends there).
    static int wordStart(const QString &line, int pos);

    // The names, spelled as the catalogue shows them, that the prefix begins (without
    // regard to case; "len" also finds "_Len", as calls do), each once, in catalogue order.
    QStringList candidates(const QString &prefix) const;

    // The catalogue record of the innermost call whose parentheses are open at pos, or -1.
    // Texts in double quotes are skipped.
    int callAt(const QString &line, int pos) const;
    // The record's call pattern on the first line, its help text below.
    QString callTip(int record) const;

    // The name a record is called by, as its display text spells it ("_Eval" for
    // "_Eval(code)"), else the catalogue's lower-case name.
    QString spelledName(int record) const;

private:
    const FunctionCatalogue &m_catalogue;
};
