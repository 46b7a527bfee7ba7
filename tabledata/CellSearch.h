#pragma once

#include "FindState.h"

#include <QString>
#include <QVector>

#include <functional>

// The text matching of Find/Replace and the walk over records and fields. Cell texts
// come from a function, so the walk reads only the cells it visits.
class CellSearch {
public:
    using TextAt = std::function<QString(int record, int field)>;

    struct Hit {
        int record = -1;
        int field = -1;
        int position = -1;
        bool moreInCell = false;
        bool isValid() const { return record >= 0; }
    };

    // Position of the first match at or after from in the cell text, or -1. Whole
    // words must be bounded by blanks or the ends of the text.
    static int match(const QString &cell, const QString &find, bool matchCase,
                     bool wholeWords, int from = 0);
    // Every match replaced; count gets the number of replacements.
    static QString replaceAll(const QString &cell, const QString &find, const QString &replacement,
                              bool matchCase, bool wholeWords, int *count);

    // Whether a cell whose text only ever holds characters of the alphabet can contain the
    // find text: a search skips the fields of a type that cannot (a word in a number field).
    static bool canMatch(const QString &find, bool matchCase, const QString &alphabet);

    // The next match from (record, field, position) onwards: the rest of the start
    // cell, then the following fields and records in order. Only the chosen field is
    // searched when the state names one; hidden fields are skipped.
    static Hit find(const FindState &state, int recordCount, int fieldCount, const TextAt &textAt,
                    int startRecord, int startField, int startPosition,
                    const QVector<bool> &hiddenFields);
};
