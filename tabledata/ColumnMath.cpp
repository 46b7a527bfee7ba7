#include "ColumnMath.h"

#include "CDBConnection.h"
#include "DialogService.h"
#include "EngineCursor.h"
#include "FieldTypes.h"
#include "Recordset.h"
#include "SqlMerge.h"
#include "ValueConverter.h"
#include "WaitWindow.h"

#include <QRegularExpression>

#include <cmath>

namespace {

const QString kNoField = QStringLiteral("-1e");
const QString kBadType = QStringLiteral("-2e");

std::unique_ptr<WaitWindow> waitFor(bool interactive, const QString &task)
{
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

bool ColumnMath::totalInSql(Recordset &records, int index, double *sum, qint64 *count)
{
    // A plain "SELECT * FROM ..." lets the engine add up the column itself, which is far
    // quicker than reading every value through the cursor.
    static const QRegularExpression selectAll(
        QStringLiteral("^\\s*select\\s+\\*\\s+(from\\s.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = selectAll.match(records.source());
    if (!m.hasMatch() || !records.connection())
        return false;
    QString rest = m.captured(1);
    const int order = SqlMerge::findKeyword(rest, QStringLiteral("order by"));
    if (order >= 0)
        rest = rest.left(order);
    const QString name = records.fieldName(index);
    if (name.contains(QLatin1Char(']')))
        return false;
    Recordset totals(records.connection());
    const QString sql = QStringLiteral("SELECT sum([%1]), count([%1]) ").arg(name) + rest.trimmed();
    if (!totals.openQuietly(sql) || !totals.cursor() || !totals.moveFirst())
        return false;
    const QVariant s = totals.cursor()->value(0);
    const QVariant c = totals.cursor()->value(1);
    *sum = s.isValid() ? s.toDouble() : 0.0;
    *count = c.isValid() ? c.toLongLong() : 0;
    return true;
}

bool ColumnMath::total(Recordset &records, int index, double *sum, qint64 *count)
{
    *sum = 0.0;
    *count = 0;
    if (totalInSql(records, index, sum, count))
        return true;
    EngineCursor *cursor = records.cursor();
    if (!cursor)
        return false;
    const int n = records.recordCount();
    for (int row = 0; row < n; ++row) {
        if (!records.moveTo(row))
            return false;
        const QVariant value = cursor->value(index);
        if (!value.isValid() || value.toString().isEmpty())
            continue;
        *sum += value.toDouble();
        ++*count;
    }
    return true;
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
    qint64 count = 0;
    {
        auto wait = waitFor(interactive, QStringLiteral("Calculating sum"));
        total(records, index, &result, &count);
    }
    if (interactive)
        tell(QString::asprintf("The sum of all records in the '%s' field is %.2f",
                               qUtf8Printable(field), result),
             QStringLiteral("Sum"));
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
        const CDBConnection *connection = records.connection();
        const QString trueText = connection ? connection->trueText() : QStringLiteral("True");
        const QString falseText = connection ? connection->falseText() : QStringLiteral("False");
        const int n = records.recordCount();
        for (int row = 0; row < n; ++row) {
            if (!records.moveTo(row))
                break;
            const QString text = records.fieldText(index);
            if (text.compare(trueText, Qt::CaseInsensitive) == 0)
                ++trues;
            else if (text.compare(falseText, Qt::CaseInsensitive) == 0)
                ++falses;
        }
    }
    QString head;
    QString result;
    const QByteArray name = field.toUtf8();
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

QString ColumnMath::booleanCount(const QString &field, Which which, Recordset &records,
                                 bool interactive)
{
    const QString word = which == Max ? QStringLiteral("True") : QStringLiteral("False");
    const QString condition = QStringLiteral("[%1] = \"%2\"").arg(field, word);
    const QString sql = SqlMerge::mergeWhere(records.source(), condition, QStringLiteral("and"));
    Recordset counted(records.connection());
    {
        auto wait = waitFor(interactive, which == Max ? QStringLiteral("Finding maximum value")
                                                      : QStringLiteral("Finding minimum value"));
        if (!counted.openQuietly(sql))
            return QString();
    }
    const QString count = QString::number(counted.recordCount());
    if (interactive)
        tell(QStringLiteral("There are %1 %2 values in the '%3' field").arg(count, word, field),
             which == Max ? QStringLiteral("Maximum Value:") : QStringLiteral("Minimum Value:"));
    return count;
}

QString ColumnMath::minMax(const QString &field, Which which, Recordset &records,
                           bool interactive, int *foundRecord)
{
    if (foundRecord)
        *foundRecord = -1;
    const int index = findField(field, records, interactive);
    if (index < 0)
        return kNoField;
    const int type = records.fieldType(index);
    if (type == FieldTypes::Binary || type == FieldTypes::LongBinary) {
        if (interactive)
            tell(QStringLiteral("Can only determine Max or Min on numeric fields (integer, small "
                                "integer, double) or boolean fields."),
                 QStringLiteral("Cannot continue!"), MsgIcon::Exclamation);
        return kBadType;
    }
    const QString name = records.fieldName(index);
    if (type == FieldTypes::Boolean)
        return booleanCount(name, which, records, interactive);

    const QString word = which == Max ? QStringLiteral("maximum") : QStringLiteral("minimum");
    const QString clause = QStringLiteral("[%1] %2").arg(name, which == Max ? QStringLiteral("DESC")
                                                                            : QStringLiteral("ASC"));
    const QString sql = SqlMerge::mergeOrderBy(records.source(), clause);
    Recordset sorted(records.connection());
    QString value;
    qint64 bookmark = -1;
    {
        auto wait = waitFor(interactive, QStringLiteral("Finding %1 value").arg(word));
        if (!sorted.openQuietly(sql))
            return QString();
        const int n = sorted.recordCount();
        for (int row = 0; row < n && sorted.moveTo(row); ++row) {
            value = sorted.fieldText(index);
            if (!value.isEmpty()) {
                bookmark = sorted.bookmark();
                break;
            }
        }
    }
    if (foundRecord && bookmark >= 0 && records.moveToBookmark(bookmark))
        *foundRecord = records.position();
    if (interactive)
        tell(QStringLiteral("The %1 value in the %2 field is %3").arg(word, name, value),
             which == Max ? QStringLiteral("Maximum Value:") : QStringLiteral("Minimum Value:"));
    return value;
}
