/*
 * Builds the SQL text for changing a field's type. It supplies the designer's type names, the
 * column type text, a temporary column name and the warning shown before data is converted.
 * valueExpression chooses, for each target type, an expression on the bracketed source column:
 * text targets go through textOf, while numbers and text-to-date go through a dv_convert call.
 * Pairs with no sensible conversion give NULL.
 */
#include "FieldTypeChange.h"

#include "FieldTypes.h"

namespace {

// DateTime and Boolean count as neither numbers nor text.
bool isNumber(int type)
{
    return type == FieldTypes::SmallInteger || type == FieldTypes::Integer
        || type == FieldTypes::Float;
}

bool isText(int type)
{
    return type == FieldTypes::Characters || type == FieldTypes::Memo;
}

bool isBinary(int type)
{
    return type == FieldTypes::Binary || type == FieldTypes::LongBinary;
}

} // namespace

QStringList FieldTypeChange::designerTypeNames()
{
    return {QStringLiteral("Text(Memo)"),     QStringLiteral("Characters"),
            QStringLiteral("Integer"),        QStringLiteral("Small Integer"),
            QStringLiteral("Float(Decimal)"), QStringLiteral("Date/Time"),
            QStringLiteral("Boolean(Bit)")};
}

// These are the two types whose sqlType writes a size.
bool FieldTypeChange::isSized(int type)
{
    return type == FieldTypes::Characters || type == FieldTypes::Binary;
}

QString FieldTypeChange::sqlType(int type, int size)
{
    switch (type) {
    case FieldTypes::Memo: return QStringLiteral("Text");
    case FieldTypes::Characters: return QStringLiteral("Varchar(%1)").arg(size);
    case FieldTypes::Integer: return QStringLiteral("Integer");
    case FieldTypes::SmallInteger: return QStringLiteral("Smallint");
    case FieldTypes::Float: return QStringLiteral("Float");
    case FieldTypes::DateTime: return QStringLiteral("Datetime");
    case FieldTypes::Boolean: return QStringLiteral("Bit");
    case FieldTypes::Binary: return QStringLiteral("Varbinary(%1)").arg(size);
    case FieldTypes::LongBinary: return QStringLiteral("Long Varbinary");
    // Unknown types give a null string.
    default: return QString();
    }
}

QString FieldTypeChange::temporaryName(const QString &field, int number)
{
    // For field "Customer" and number 2 this gives "Custo_TEMP_00_NDORI2".
    return field.left(5) + QStringLiteral("_TEMP_00_NDORI") + QString::number(number);
}

QString FieldTypeChange::confirmText(int type, int size)
{
    const QString question = QStringLiteral("Are you sure you want to continue?");
    if (type == FieldTypes::Memo)
        return QStringLiteral("This table contains data. All data will be converted to the new "
                              "type 'Text (Memo)'.\n")
            + question;
    if (type == FieldTypes::Characters)
        return QStringLiteral("This table contains data. All data will be converted to the new "
                              "type 'Characters' with size of %1 characters. If the data does "
                              "not fit in the field, it will be TRUNCATED!!\n")
                   .arg(size)
            + question;
    // Memo and Characters have their own wording above; every other type is named through
    // FieldTypes::name and warned of lost values.
    const QString name = FieldTypes::name(type);
    return QStringLiteral("This table contains data. All data will be converted to the new type "
                          "%1. If a field value does not correctly convert to the %1 type, the "
                          "value will be LOST!!\n")
               .arg(name)
        + question;
}

QString FieldTypeChange::literal(const QString &text)
{
    // Inner quotes are doubled before wrapping: a"b becomes "a""b".
    QString out = text;
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// The value's text: Booleans as the shown words, numbers as the engine writes them, dates
// in their stored ISO form. Bytes have no text.
QString FieldTypeChange::textOf(int fromType, const QString &s, const QString &trueText,
                                const QString &falseText)
{
    // NULL stays NULL, 0 gives the false word and any other value gives the true word.
    if (fromType == FieldTypes::Boolean)
        return QStringLiteral("CASE WHEN %1 IS NULL THEN NULL WHEN %1 = 0 THEN %2 ELSE %3 END")
            .arg(s, literal(falseText), literal(trueText));
    if (isBinary(fromType))
        return QStringLiteral("NULL");
    // Stored blobs become NULL; other values pass through as they are.
    if (isText(fromType) || fromType == FieldTypes::DateTime)
        return QStringLiteral("CASE WHEN typeof(%1) = \"blob\" THEN NULL ELSE %1 END").arg(s);
    // Reals print with 15 significant digits, so 0.1 gives "0.1"; other values are cast to text.
    return QStringLiteral("CASE WHEN typeof(%1) = \"real\" THEN printf(\"%.15g\", %1) "
                          "WHEN typeof(%1) = \"blob\" THEN NULL ELSE CAST(%1 AS TEXT) END")
        .arg(s);
}

// The value as the engine converts it into the type, as an INSERT of it would: texts of
// numbers in the user's notation, dates as the program shows them, and so on.
QString FieldTypeChange::engineConversion(const QString &s, int toType, int toSize)
{
    // For source [Price] this writes dv_convert([Price], toType, toSize) with the two numbers
    // filled in.
    return QStringLiteral("dv_convert(%1, %2, %3)").arg(s).arg(toType).arg(toSize);
}

QString FieldTypeChange::valueExpression(int fromType, int toType, int toSize,
                                         const QString &source, const QString &trueText,
                                         const QString &falseText)
{
    const QString s = QLatin1Char('[') + source + QLatin1Char(']');
    switch (toType) {
    case FieldTypes::Memo:
        return textOf(fromType, s, trueText, falseText);
    case FieldTypes::Characters:
        // Text is cut to toSize characters, so a size of 10 keeps characters 1 to 10.
        return QStringLiteral("substr(%1, 1, %2)")
            .arg(textOf(fromType, s, trueText, falseText))
            .arg(toSize);
    case FieldTypes::Boolean:
        if (fromType == FieldTypes::Boolean)
            return s;
        // True is stored as -1. From numbers, 0 stays 0; from text, NULL or "" gives NULL, "0" or
        // the false word gives 0, and anything else gives -1. From other types, any non-empty
        // value is true.
        if (isNumber(fromType))
            return QStringLiteral("CASE WHEN %1 IS NULL THEN NULL WHEN %1 = 0 THEN 0 ELSE -1 END")
                .arg(s);
        if (isText(fromType))
            return QStringLiteral("CASE WHEN %1 IS NULL OR length(%1) = 0 THEN NULL WHEN %1 = "
                                  "\"0\" OR %1 = %2 THEN 0 ELSE -1 END")
                .arg(s, literal(falseText));
        return QStringLiteral("CASE WHEN %1 IS NULL OR length(%1) = 0 THEN NULL ELSE -1 END").arg(s);
    case FieldTypes::SmallInteger:
    case FieldTypes::Integer:
    case FieldTypes::Float:
        // From Boolean the 0 and -1 are kept; binary values and dates give NULL.
        if (fromType == FieldTypes::Boolean)
            return QStringLiteral("CASE WHEN %1 IS NULL THEN NULL WHEN %1 = 0 THEN 0 ELSE -1 END").arg(s);
        if (isBinary(fromType) || fromType == FieldTypes::DateTime)
            return QStringLiteral("NULL");
        return engineConversion(s, toType, toSize);
    case FieldTypes::DateTime:
        // A date is kept, text is converted, and everything else becomes NULL.
        if (fromType == FieldTypes::DateTime)
            return s;
        if (isText(fromType))
            return engineConversion(s, toType, toSize);
        return QStringLiteral("NULL");
    case FieldTypes::Binary:
    case FieldTypes::LongBinary: {
        // Only binary sources carry over; Binary is cut to toSize bytes, while LongBinary keeps
        // the whole value.
        if (!isBinary(fromType))
            return QStringLiteral("NULL");
        if (toType == FieldTypes::Binary)
            return QStringLiteral("substr(CAST(%1 AS BLOB), 1, %2)").arg(s).arg(toSize);
        return s;
    }
    default:
        // Unknown target types receive NULL.
        return QStringLiteral("NULL");
    }
}
