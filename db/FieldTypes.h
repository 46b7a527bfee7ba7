#pragma once

#include <QString>
#include <QStringList>

// The field types users see: ADO type codes with their shown names and sizes
// (table designer, field lists).
class FieldTypes {
public:
    enum Code {
        SmallInteger = 2,
        Integer = 3,
        Float = 5,
        DateTime = 7,
        Boolean = 11,
        Characters = 202,
        Memo = 203,
        Binary = 204,
        LongBinary = 205
    };

    // "" for a code without a name.
    static QString name(int code);
    // The size column: fixed texts, or the defined size for Characters and Binary Data.
    static QString size(int code, int definedSize);
    // 0 when no type has exactly this name.
    static int codeForName(const QString &name);
    // The size shown for a type given by its name (exact comparison); "" if unknown.
    static QString sizeForName(const QString &name, int definedSize);
    // Every named type, in code order.
    static QList<int> codes();
    static QStringList names();
};
