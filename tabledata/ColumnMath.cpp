/*
 * Computes the sum, average, minimum and maximum of one recordset field. Each public call resolves
 * the field by name and checks its type. It then does the work inside a block holding a wait
 * window, which closes before any result message. Sum and average take totals straight from the
 * recordset's cursor. Boolean fields are counted instead, giving a mode for average and a count
 * for min or max. Any other min or max opens a second, sorted recordset and takes its first shown,
 * non-empty value.
 */
#include "ColumnMath.h"

#include "CDBConnection.h"
#include "DialogService.h"
#include "EngineCursor.h"
#include "FieldTypes.h"
#include "Recordset.h"
#include "SqlMerge.h"
#include "ValueConverter.h"
#include "WaitWindow.h"

#include <algorithm>
#include <cmath>

namespace {

// Returned in place of a result when the named field is not found; kBadType below is returned when
// its type is refused.
const QString kNoField = QStringLiteral("-1e");
const QString kBadType = QStringLiteral("-2e");

std::unique_ptr<WaitWindow> waitFor(bool interactive, const QString &task)
{
    // A null pointer means no window. Callers hold the result inside a block so the window closes
    // before their message box.
    if (!interactive)
        return nullptr;
    return DialogService::instance().showWait(QStringLiteral("Please wait..."), task);
}

void tell(const QString &text, const QString &title, MsgIcon icon = MsgIcon::Information)
{
    DialogService::instance().messageBox(text, title, icon, MsgButtons::Ok);
}

double roundTo2(double value)
{
    // Rounds to two decimals, halves away from zero: 10.0 / 3 times 100 gives 333.33, rounded to
    // 333, so the result is 3.33.
    return std::round(value * 100.0) / 100.0;
}

} // namespace

bool ColumnMath::isNumeric(int type)
{
    return type == FieldTypes::SmallInteger || type == FieldTypes::Integer
        || type == FieldTypes::Float;
}

int ColumnMath::findField(const QString &field, Recordset &records, bool interactive)
{
    const int index = records.fieldIndex(field);
    if (index < 0 && interactive)
        tell(QStringLiteral("Error -1e! Cannot find field '") + field + QLatin1Char('\''),
             QStringLiteral("Error!"), MsgIcon::Exclamation);
    return index;
}

// Every value of the field in the rows the view shows, rows added since it was opened
// (even ones a filter would leave out) included.
bool ColumnMath::total(Recordset &records, int index, double *sum, qint64 *count)
{
    *sum = 0.0;
    if (count)
        *count = 0;
    EngineCursor *cursor = records.cursor();
    // Without a cursor the answer is false, with sum (and count) left at zero.
    return cursor && cursor->columnTotal(index, sum, count);
}

QString ColumnMath::sum(const QString &field, Recordset &records, bool interactive)
{
    const int index = findField(field, records, interactive);
    if (index < 0)
        return kNoField;
    if (!isNumeric(records.fieldType(index))) {
        if (interactive)
            tell(QStringLiteral("Sum of all records in column can only be calculated on numeric "
                                "fields (integer, small integer, double)"),
                 QStringLiteral("Sum"), MsgIcon::Exclamation);
        return kBadType;
    }
    double result = 0.0;
    {
        auto wait = waitFor(interactive, QStringLiteral("Calculating sum"));
        total(records, index, &result, nullptr);
    }
    if (interactive)
        tell(QString::asprintf("The sum of all records in the '%s' field is %.2f",
                               qUtf8Printable(field), result),
             QStringLiteral("Sum"));
    // The returned text is ValueConverter's form of the unrounded sum, while the message shows two
    // decimals.
    return ValueConverter::numberText(result);
}

QString ColumnMath::average(const QString &field, Recordset &records, bool interactive)
{
    const int index = findField(field, records, interactive);
    if (index < 0)
        return kNoField;
    const int type = records.fieldType(index);
    if (type == FieldTypes::Boolean)
        return booleanMode(field, records, index, interactive);
    if (!isNumeric(type)) {
        if (interactive)
            tell(QStringLiteral("Average of all record values in column can only be calculated "
                                "on numeric or boolean fields."),
                 QStringLiteral("Average"), MsgIcon::Exclamation);
        return kBadType;
    }
    double sum = 0.0;
    qint64 count = 0;
    {
        auto wait = waitFor(interactive, QStringLiteral("Calculating average"));
        total(records, index, &sum, &count);
    }
    // A field with no values (count 0) answers 0 instead of dividing by zero; a sum of 10 over 3
    // values gives 3.33.
    const double mean = count > 0 ? roundTo2(sum / double(count)) : 0.0;
    if (interactive)
        tell(QString::asprintf("The mean average of all records in the '%s' field is %.2f",
                               qUtf8Printable(field), mean),
             QStringLiteral("Average"));
    return ValueConverter::numberText(mean);
}

QString ColumnMath::booleanMode(const QString &field, Recordset &records, int index,
                                bool interactive)
{
    int trues = 0;
    int falses = 0;
    {
        auto wait = waitFor(interactive, QStringLiteral("Calculating average"));
        countBooleans(records, index, &trues, &falses);
    }
    QString head;
    QString result;
    const QByteArray name = field.toUtf8();
    // The majority decides: 5 True and 3 False answer "1", the reverse answers "0", and a tie
    // answers "-1". A field with no values at all is also a tie.
    if (trues > falses) {
        head = QString::asprintf("The mode average of all records in the '%s' field is True.\n\n", name.constData());
        result = QStringLiteral("1");
    } else if (falses > trues) {
        head = QString::asprintf("The mode average of all records in the '%s' field is False.\n\n", name.constData());
        result = QStringLiteral("0");
    } else {
        head = QString::asprintf("There is an equal number of True and False in the field '%s'\n\n", name.constData());
        result = QStringLiteral("-1");
    }
    if (interactive)
        tell(head + QString::asprintf("# of TRUE: %d\n# of FALSE: %d", trues, falses),
             QStringLiteral("Average"));
    return result;
}

void ColumnMath::countBooleans(Recordset &records, int index, int *trues, int *falses)
{
    *trues = 0;
    *falses = 0;
    if (EngineCursor *cursor = records.cursor()) {
        cursor->forEachValue(index, [trues, falses](const QVariant &value) {
            // Invalid values (nulls) are counted neither way, and any non-zero number counts as
            // True: 1, 0, null and -1 give 2 True and 1 False.
            if (!value.isValid())
                return;
            if (value.toLongLong() != 0)
                ++*trues;
            else
                ++*falses;
        });
    }
}

QString ColumnMath::booleanCount(const QString &field, Which which, Recordset &records, int index,
                                 bool interactive)
{
    const QString word = which == Max ? QStringLiteral("True") : QStringLiteral("False");
    int trues = 0;
    int falses = 0;
    {
        auto wait = waitFor(interactive, which == Max ? QStringLiteral("Finding maximum value")
                                                      : QStringLiteral("Finding minimum value"));
        countBooleans(records, index, &trues, &falses);
    }
    // For Boolean fields, Max answers how many True values there are and Min how many False, not a
    // value of the field.
    const QString count = QString::number(which == Max ? trues : falses);
    if (interactive)
        tell(QStringLiteral("There are %1 %2 values in the '%3' field").arg(count, word, field),
             which == Max ? QStringLiteral("Maximum Value:") : QStringLiteral("Minimum Value:"));
    return count;
}

// The keys of the rows the view shows, ascending; its position is kept.
std::vector<qint64> ColumnMath::shownKeys(Recordset &records)
{
    std::vector<qint64> keys;
    // The bookmarks are gathered by moving the recordset, so its row is saved here and restored
    // afterwards when still in range.
    const int kept = records.position();
    keys.reserve(size_t(qMax(0, records.recordCount())));
    for (int row = 0; row < records.recordCount(); ++row) {
        if (records.moveTo(row))
            keys.push_back(records.bookmark());
    }
    if (kept >= 0 && kept < records.recordCount())
        records.moveTo(kept);
    // Sorted so that minMax can test each row of the sorted recordset with a binary search.
    std::sort(keys.begin(), keys.end());
    return keys;
}

QString ColumnMath::minMax(const QString &field, Which which, Recordset &records,
                           bool interactive, int *foundRecord)
{
    // Reset first so that every early return leaves -1.
    if (foundRecord)
        *foundRecord = -1;
    const int index = findField(field, records, interactive);
    if (index < 0)
        return kNoField;
    const int type = records.fieldType(index);
    // Binary types are refused here; any other non-Boolean type goes on to the sorted query.
    if (type == FieldTypes::Binary || type == FieldTypes::LongBinary) {
        if (interactive)
            tell(QStringLiteral("Can only determine Max or Min on numeric fields (integer, small "
                                "integer, double) or boolean fields."),
                 QStringLiteral("Cannot continue!"), MsgIcon::Exclamation);
        return kBadType;
    }
    const QString name = records.fieldName(index);
    if (type == FieldTypes::Boolean)
        return booleanCount(name, which, records, index, interactive);

    const QString word = which == Max ? QStringLiteral("maximum") : QStringLiteral("minimum");
    // For Max the clause reads like "[Price] DESC", so the wanted value comes first in the sorted
    // rows.
    const QString clause = QStringLiteral("[%1] %2").arg(name, which == Max ? QStringLiteral("DESC")
                                                                            : QStringLiteral("ASC"));
    // A view on one table may show rows its SQL no longer selects (added or changed after
    // a filter): the whole table is sorted and only the rows the view shows count.
    const bool ownRows = records.cursor() && records.cursor()->isUpdatable();
    // An updatable view reads the whole table, named from its SQL; otherwise the view's own SQL is
    // reused with the ORDER BY merged in.
    const QString sql = ownRows ? SqlMerge::mergeOrderBy(
                                      QStringLiteral("SELECT * FROM [%1]").arg(SqlMerge::fromName(records.source())), clause)
                                : SqlMerge::mergeOrderBy(records.source(), clause);
    Recordset sorted(records.connection());
    QString value;
    qint64 bookmark = -1;
    {
        auto wait = waitFor(interactive, QStringLiteral("Finding %1 value").arg(word));
        // A failed open answers an empty string with no message, and the wait window closes on
        // return.
        if (!sorted.openQuietly(sql))
            return QString();
        // SELECT * may order the columns differently from the view, so the field is looked up by
        // name; the reused SQL keeps the view's index.
        const int sortedIndex = ownRows ? sorted.fieldIndex(name) : index;
        const std::vector<qint64> keys = ownRows ? shownKeys(records) : std::vector<qint64>();
        const int n = sorted.recordCount();
        for (int row = 0; row < n && sortedIndex >= 0 && sorted.moveTo(row); ++row) {
            // Rows the view does not show are passed over: if the table holds 9, 7 and 5 but the
            // view shows only 7 and 5, Max finds 7.
            if (ownRows && !std::binary_search(keys.begin(), keys.end(), sorted.bookmark()))
                continue;
            value = sorted.fieldText(sortedIndex);
            // Empty texts, nulls among them, are skipped, so the answer is the first non-empty
            // value in sort order.
            if (!value.isEmpty()) {
                bookmark = sorted.bookmark();
                break;
            }
        }
    }
    // The bookmark found in the sorted rows is looked up in the view's recordset to give the
    // value's position in the records' own order.
    if (foundRecord && bookmark >= 0 && records.moveToBookmark(bookmark))
        *foundRecord = records.position();
    if (interactive)
        tell(QStringLiteral("The %1 value in the %2 field is %3").arg(word, name, value),
             which == Max ? QStringLiteral("Maximum Value:") : QStringLiteral("Minimum Value:"));
    return value;
}
