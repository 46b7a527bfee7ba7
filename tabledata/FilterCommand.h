#pragma once

#include <QString>

// The entries of the Filter menu that compare the focused field with a typed value:
// their operators, the value patterns, the prompt phrases and which field types they
// work on.
class FilterCommand {
public:
    enum Kind {
        Equal,
        NotEqual,
        Greater,
        GreaterOrEqual,
        Less,
        LessOrEqual,
        BeginsWith,
        EndsWith,
        Contains,
        NotBeginsWith,
        NotEndsWith,
        NotContains
    };
    static constexpr int kKindCount = NotContains + 1;

    static QString menuText(Kind kind);
    static QString operatorText(Kind kind);
    // The value as written into the condition (with the % wildcards of the LIKE entries).
    static QString valueText(Kind kind, const QString &value);
    // The text shown after the quoted field name in the prompt.
    static QString phrase(Kind kind);
    // The prompt: the field name in double quotes and the phrase.
    static QString prompt(Kind kind, const QString &field);
    // The message refusing the entry on a field of this type, or "" when it applies.
    static QString typeError(Kind kind, int fieldType);
    // "('field' op \"value\")" with the value's double quotes doubled.
    static QString condition(Kind kind, const QString &field, const QString &value);

private:
    static bool isTextEntry(Kind kind);
};
