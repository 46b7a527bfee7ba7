#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <cstdint>

// The device engine's column types (ADO codes) and the conversions of values into what a
// column of such a type stores.
class EngineTypes {
public:
    enum Code {
        SmallInt = 2,
        Integer = 3,
        Double = 5,
        DateTime = 7,
        Bit = 11,
        VarChar = 202,
        Text = 203,
        VarBinary = 204,
        LongVarBinary = 205
    };

    // A type of the dialect as written in CREATE TABLE or ADD (smallint, int, varchar(n)...).
    // False when the text is no such type or the size is out of range.
    static bool parseDialectType(const QString &declared, int *type, int *size);
    // Any declared type of an SQLite file, mapped by its name; never fails.
    static void mapDeclaredType(const QString &declared, int *type, int *size);
    static int fixedSize(int type);
    static bool isText(int type) { return type == VarChar || type == Text; }
    static bool isNumeric(int type) { return type == SmallInt || type == Integer || type == Double; }

    // The CHECK constraints that keep every write path honest for a column of the type.
    static QString checkClause(const QString &quotedColumn, int type, int size);
    // The code of a failed CHECK constraint made by checkClause, from SQLite's message.
    static int32_t checkFailureCode(const QString &sqliteMessage);

    // Converts a value into what a column of the type stores: qlonglong, double, QString
    // (dates as ISO text), QByteArray or null. Returns 0 or the engine error code.
    static int32_t toStorage(int type, int size, const QVariant &value, QVariant *stored);
    // The SQLite literal of a stored value.
    static QString sqlLiteral(const QVariant &stored);

    // Dates are calendar values without a zone: a QDateTime in UTC stands for the date and
    // time as written, so no daylight-saving rule can shift, refuse or double one, and no
    // zone lookup is paid. isoText() takes the components of any QDateTime as they are.
    static QDateTime floating(const QDate &date, const QTime &time);
    // Dates: "#..#" literals read month/day/year first, quoted texts ISO first.
    static bool parseDate(const QString &text, bool monthFirst, QDateTime *out);
    static QString isoText(const QDateTime &dateTime);
    // Whether the text is a date in its stored form "yyyy-MM-dd HH:mm:ss" (a real day and time).
    static bool isStoredDate(const QString &text);
    static QDateTime fromIsoText(const QString &text);

    // Table, field and index names: not empty, not too long, none of ` . ! ' [ ] " * ?
    static bool isValidName(const QString &name);
    static QString quoted(const QString &name);
};
