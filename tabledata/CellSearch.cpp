/*
 * Finds, tests and replaces a find text in cell texts, and walks records and fields for the next
 * match. match is the one matching step: replaceAll loops over it to rebuild a cell, and find
 * calls it once per visited cell, plus once more to set moreInCell.
 */
#include "CellSearch.h"

int CellSearch::match(const QString &cell, const QString &find, bool matchCase,
                      bool wholeWords, int from)
{
    // An empty find text never matches. from may equal the cell length, which simply finds
    // nothing.
    if (find.isEmpty() || from < 0 || from > cell.size())
        return -1;
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (!wholeWords)
        return cell.indexOf(find, from, cs);
    // Padding both texts with a blank makes the blanks (or the ends) part of the match;
    // the padded position of the leading blank is the match's position in the cell.
    const QString hay = QLatin1Char(' ') + cell + QLatin1Char(' ');
    const QString needle = QLatin1Char(' ') + find + QLatin1Char(' ');
    // The leading blank's index in hay equals the word's index in the cell: for cell "a a" and
    // find "a", hay " a a " gives 0, then searching from 1 gives 2.
    return hay.indexOf(needle, from, cs);
}

bool CellSearch::canMatch(const QString &find, bool matchCase, const QString &alphabet)
{
    for (const QChar c : find) {
        if (alphabet.contains(c))
            continue;
        // Without case matching, a character also passes when another case of it is in the
        // alphabet, so "A" passes an alphabet holding "a".
        if (matchCase || (!alphabet.contains(c.toLower()) && !alphabet.contains(c.toUpper())
                          && !alphabet.contains(c, Qt::CaseInsensitive)))
            return false;
    }
    return true;
}

QString CellSearch::replaceAll(const QString &cell, const QString &find,
                               const QString &replacement, bool matchCase, bool wholeWords,
                               int *count)
{
    int replaced = 0;
    QString out;
    int from = 0;
    for (int at = match(cell, find, matchCase, wholeWords, 0); at >= 0;
         at = match(cell, find, matchCase, wholeWords, from)) {
        // Resuming after each match keeps matches from overlapping: cell "aXa", find "a" and
        // replacement "b" give matches at 0 and 2, the text "bXb" and a count of 2.
        out += cell.mid(from, at - from) + replacement;
        from = at + find.size();
        ++replaced;
    }
    out += cell.mid(from);
    if (count)
        *count = replaced;
    return out;
}

CellSearch::Hit CellSearch::find(const FindState &state, int recordCount, int fieldCount,
                                 const TextAt &textAt, int startRecord, int startField,
                                 int startPosition, const QVector<bool> &hiddenFields)
{
    Hit hit;
    if (state.findText.isEmpty() || fieldCount <= 0)
        return hit;
    // state.field counts from 1, with 0 meaning all fields, so 3 limits the walk to field index 2.
    const int only = state.field > 0 ? state.field - 1 : -1;
    for (int record = qMax(0, startRecord); record < recordCount; ++record) {
        const bool first = record == startRecord;
        int field = first ? qMax(0, startField) : 0;
        int last = fieldCount - 1;
        if (only >= 0) {
            // A start cell past the chosen field leaves nothing of that record to search, so the
            // walk goes on to the next record.
            if (field > only)
                continue;
            field = only;
            last = only;
        }
        for (; field <= last; ++field) {
            if (field < hiddenFields.size() && hiddenFields.at(field))
                continue;
            const int from = first && field == startField ? qMax(0, startPosition) : 0;
            const QString text = textAt(record, field);
            const int at = match(text, state.findText, state.matchCase, state.wholeWords, from);
            if (at < 0)
                continue;
            hit.record = record;
            hit.field = field;
            hit.position = at;
            hit.moreInCell = match(text, state.findText, state.matchCase, state.wholeWords,
                                   at + state.findText.size()) >= 0;
            return hit;
        }
    }
    return hit;
}
