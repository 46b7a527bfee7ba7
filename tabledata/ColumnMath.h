#pragma once

#include <QString>

#include <vector>

class Recordset;

// Sum, Average, Min and Max of one field over the records a recordset shows (rows added
// to it after a filter included). Each has an
// interactive form (wait window and message box) and a quiet one for event code that
// answers "-1e" (no such field) or "-2e" (type not allowed) instead of messages.
class ColumnMath {
public:
    enum Which { Min, Max };

    static QString sum(const QString &field, Recordset &records, bool interactive);
    static QString average(const QString &field, Recordset &records, bool interactive);
    // foundRecord gets the record of the records' own order that holds the value found
    // (-1 when none or for Boolean fields).
    static QString minMax(const QString &field, Which which, Recordset &records,
                          bool interactive, int *foundRecord = nullptr);

private:
    static bool isNumeric(int type);
    static int findField(const QString &field, Recordset &records, bool interactive);
    // sum and (when count is given) count of the non-empty values; false when the values
    // could not be read.
    static bool total(Recordset &records, int index, double *sum, qint64 *count);
    static void countBooleans(Recordset &records, int index, int *trues, int *falses);
    static std::vector<qint64> shownKeys(Recordset &records);
    static QString booleanMode(const QString &field, Recordset &records, int index,
                               bool interactive);
    static QString booleanCount(const QString &field, Which which, Recordset &records, int index,
                                bool interactive);
};
