#pragma once

#include <QString>
#include <QStringList>

// The SQL texts of a field's type change: the type written in ALTER TABLE, the
// temporary name the old field moves to, the confirmation text, and the expression that
// turns every old value into a value of the new type. The expression runs as one UPDATE
// over the whole table, so a conversion costs one pass however many rows there are; the
// engine's own conversion (the one an INSERT of the value would get) does the work.
class FieldTypeChange {
public:
    // The seven types the designer offers, in order.
    static QStringList designerTypeNames();
    // Whether the user gives the type a size (Characters, Binary Data).
    static bool isSized(int type);
    // "Text", "Varchar(n)", "Integer", ... for ALTER TABLE; "" for an unknown type.
    static QString sqlType(int type, int size);
    // The first five characters of the field, "_TEMP_00_NDORI" and the number.
    static QString temporaryName(const QString &field, int number);
    // The question asked before converting a table that has rows.
    static QString confirmText(int type, int size);

    // The value the new field gets from the old one, written as an expression over the
    // old field (in the engine's dialect). Values that do not convert become empty.
    //  - into Boolean: empty stays empty, "0" or the false word gives 0, anything else -1;
    //  - into a number from Boolean: false gives 0, true -1;
    //  - into Characters: the value's text cut to the size;
    //  - otherwise the value converted as the engine converts an inserted value (a number
    //    in the user's notation, a date as the program shows it).
    static QString valueExpression(int fromType, int toType, int toSize, const QString &source,
                                   const QString &trueText, const QString &falseText);

private:
    static QString textOf(int fromType, const QString &s, const QString &trueText,
                          const QString &falseText);
    static QString engineConversion(const QString &s, int toType, int toSize);
    static QString literal(const QString &text);
};
