#pragma once

#include <QString>

// The query builder's criteria language: one cell holds comparisons for one field,
// such as "> 5 AND < 10" or "(Like Ti OR Smith)". The checker reads a cell, reports the
// first error with its position, and otherwise writes the cell as an SQL condition with
// the field put before every comparison.
class CriteriaChecker {
public:
    enum class ValueType { Date, Number, Float, Boolean, String };

    struct Result {
        bool ok = false;
        QString condition;     // e.g. "[Age] > 5 AND [Age] < 10"
        QString rewritten;     // the cell as it reads after checking, e.g. "> 5 AND < 10"
        int errorPos = -1;     // position in the cell text as given
        QString message;       // shown titled "Error!"
        bool wildcardAdded = false;
        // The condition, or "ERROR_POS%d" with the error position.
        QString marker() const;
    };

    // The value type of a field from its type code; unknown types compare as text.
    static ValueType typeForField(int fieldType);

    // allowVariables: !..! values are taken as regular query variables (query editor
    // mode only; the filter of a shown table cannot ask for values).
    static Result check(const QString &text, const QString &field, ValueType type,
                        bool allowVariables);

    static const QString kLikeNote;
};
