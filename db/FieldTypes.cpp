/*
 * Holds one table of field type codes with their shown names and sizes, and answers every lookup
 * by a linear scan of it; codes and names return the entries in table order.
 */
#include "FieldTypes.h"

namespace {

struct TypeRow {
    int code;
    const char *name;
    const char *size; // nullptr: the field's defined size
};

const TypeRow kTypes[] = {
    {FieldTypes::SmallInteger, "Small Integer", "2-byte"},
    {FieldTypes::Integer, "Integer", "4-byte"},
    {FieldTypes::Float, "Float(Decimal)", "Double"},
    {FieldTypes::DateTime, "Date/Time", "n/a"},
    {FieldTypes::Boolean, "Boolean(Bit)", "1-bit"},
    {FieldTypes::Characters, "Characters", nullptr},
    {FieldTypes::Memo, "Text(Memo)", "32000"},
    {FieldTypes::Binary, "Binary Data", nullptr},
    {FieldTypes::LongBinary, "Long Binary", "65469"},
};

const TypeRow *rowForCode(int code)
{
    for (const TypeRow &row : kTypes)
        if (row.code == code)
            return &row;
    return nullptr;
}

} // namespace

QString FieldTypes::name(int code)
{
    const TypeRow *row = rowForCode(code);
    return row ? QString::fromLatin1(row->name) : QString();
}

QString FieldTypes::size(int code, int definedSize)
{
    const TypeRow *row = rowForCode(code);
    if (!row)
        return QString();
    // A null size means the caller's defined size, shown as a number: size(Characters, 50) gives
    // "50", while size(Integer, 50) gives "4-byte".
    return row->size ? QString::fromLatin1(row->size) : QString::number(definedSize);
}

int FieldTypes::codeForName(const QString &name)
{
    // The comparison is exact and case-sensitive, so "integer" matches nothing and yields 0.
    for (const TypeRow &row : kTypes)
        if (name == QLatin1String(row.name))
            return row.code;
    return 0;
}

QString FieldTypes::sizeForName(const QString &name, int definedSize)
{
    // An unknown name gives code 0, which matches no row, so size returns an empty text.
    return size(codeForName(name), definedSize);
}

QList<int> FieldTypes::codes()
{
    QList<int> out;
    for (const TypeRow &row : kTypes)
        out << row.code;
    return out;
}

QStringList FieldTypes::names()
{
    QStringList out;
    for (const TypeRow &row : kTypes)
        out << QString::fromLatin1(row.name);
    return out;
}
