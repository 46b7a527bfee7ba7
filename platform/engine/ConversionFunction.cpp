/*
 * Registers the SQL function dv_convert on a connection. When SQLite calls it, convert reads the
 * value as a QVariant and passes it, with the type and size arguments, to EngineTypes::toStorage.
 * It then hands the stored result back to SQLite in the matching storage class, or gives NULL when
 * the conversion fails.
 */
#include "ConversionFunction.h"

#include "EngineTypes.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <sqlite3.h>

namespace {

// Text is decoded with the byte count from sqlite3_value_bytes, so it need not end at a NUL. SQL
// NULL falls to the default case and becomes an invalid QVariant.
QVariant valueOf(sqlite3_value *value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(value)),
                                 sqlite3_value_bytes(value));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_value_blob(value)), sqlite3_value_bytes(value));
    default:
        return QVariant();
    }
}

void convert(sqlite3_context *context, int, sqlite3_value **arguments)
{
    QVariant stored;
    // The arguments are value, engine type code and size, in that order. Any nonzero return from
    // toStorage means the value does not convert, so the result is NULL and no error is raised.
    if (EngineTypes::toStorage(sqlite3_value_int(arguments[1]), sqlite3_value_int(arguments[2]),
                               valueOf(arguments[0]), &stored)
        != 0) {
        sqlite3_result_null(context);
        return;
    }
    switch (stored.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        sqlite3_result_int64(context, stored.toLongLong());
        break;
    case QMetaType::Double:
        sqlite3_result_double(context, stored.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = stored.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because bytes is destroyed
        // when this case ends.
        sqlite3_result_blob64(context, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QString: {
        const QByteArray text = stored.toString().toUtf8();
        sqlite3_result_text64(context, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    default:
        sqlite3_result_null(context);
        break;
    }
}

} // namespace

bool ConversionFunction::install(sqlite3 *db)
{
    // The argument count 3 makes calls with any other number of arguments fail to prepare.
    // SQLITE_DETERMINISTIC lets SQLite reuse a result for equal arguments.
    return sqlite3_create_function_v2(db, "dv_convert", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, convert,
                                      nullptr, nullptr, nullptr)
        == SQLITE_OK;
}
