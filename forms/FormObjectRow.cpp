/*
 * Reads and writes the cells of one form object table row, held as QVariants, and turns each cell
 * into text, a whole number, a real number or a flag without trusting the cell's type. Each reader
 * first treats an invalid or null variant as absent. The number and flag readers then take numeric
 * variants by value and parse anything else from its trimmed text. Equality compares column by
 * column, counting both kinds of null as equal.
 */
#include "FormObjectRow.h"

#include "SystemTables.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace {

// These are the types the readers take by value; Bool counts, so true reads as 1 and false as 0.
bool isNumber(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

} // namespace

QString FormObjectRow::columnName(Column column)
{
    // The names are read from the system table's column list once, on the first call; a column
    // outside that list gives an empty name.
    static const QStringList names = SystemTables::formObjectColumns();
    return column >= 0 && column < names.size() ? names.at(column) : QString();
}

bool FormObjectRow::isNull(Column column) const
{
    const QVariant &v = m_values[column];
    return !v.isValid() || v.isNull();
}

QString FormObjectRow::text(Column column) const
{
    const QVariant &v = m_values[column];
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Writes 17 significant digits so the text reads back as the same double, e.g. 0.1 gives
        // 0.10000000000000001; QString::number always uses '.'.
        return QString::number(v.toDouble(), 'g', 17);
    case QMetaType::Bool:
        // A Bool cell reads as the stored flag numbers, matching setFlag's -1 and 0.
        return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    default:
        return v.toString();
    }
}

std::optional<double> FormObjectRow::real(Column column) const
{
    const QVariant &v = m_values[column];
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    bool ok = false;
    const double number = isNumber(v) ? v.toDouble(&ok) : v.toString().trimmed().toDouble(&ok);
    // An infinite or NaN result counts as no number.
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

std::optional<int> FormObjectRow::integer(Column column) const
{
    const QVariant &v = m_values[column];
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    // Integer cells are range-checked in 64 bits, so 3000000000 gives nothing rather than
    // wrapping.
    if (v.metaType().id() == QMetaType::LongLong || v.metaType().id() == QMetaType::Int) {
        const qlonglong n = v.toLongLong();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            return std::nullopt;
        return int(n);
    }
    if (isNumber(v)) {
        const double d = v.toDouble();
        if (!std::isfinite(d) || d < std::numeric_limits<int>::min()
            || d > std::numeric_limits<int>::max())
            return std::nullopt;
        // A real is truncated toward zero: 2.9 gives 2 and -2.9 gives -2.
        return int(d);
    }
    bool ok = false;
    // The text must be a whole number: "12" gives 12, while "12.0" and "" give nothing.
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

bool FormObjectRow::flag(Column column) const
{
    const QVariant &v = m_values[column];
    if (!v.isValid() || v.isNull())
        return false;
    // Any non-zero number is true, so both -1 and 1 read as set.
    if (isNumber(v))
        return v.toDouble() != 0;
    const QString word = v.toString().trimmed();
    bool ok = false;
    const double n = word.toDouble(&ok);
    // Text that parses as a number follows the numeric rule ("-1" is true, "0" false); any other
    // text is true only when it is "true" in any letter case, so "yes" is false.
    return ok ? n != 0 : word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

bool FormObjectRow::operator==(const FormObjectRow &o) const
{
    for (int i = 0; i < ColumnCount; ++i) {
        const QVariant &a = m_values[i];
        const QVariant &b = o.m_values[i];
        const bool nullA = !a.isValid() || a.isNull();
        const bool nullB = !b.isValid() || b.isNull();
        // An invalid variant and a null variant count as equal; non-null cells must compare equal
        // as QVariants.
        if (nullA != nullB || (!nullA && a != b))
            return false;
    }
    return true;
}
