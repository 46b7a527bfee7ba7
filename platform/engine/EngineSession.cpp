/*
 * Connects the engine to its SQLite handle. It runs SQL text statement by statement and maps
 * SQLite result codes and messages to engine error codes, recording the message in lastMessage. It
 * lends prepared statements to cursors from a small pool and reloads the schema and catalogue when
 * the file's schema_version moves. It also converts field values between SQLite storage classes
 * and Qt variants, guided by the column's engine type. close finalizes the pooled statements
 * before it closes the handle and clears the schema.
 */
#include "EngineSession.h"

#include "EngineCatalogue.h"
#include "EngineError.h"
#include "EngineTypes.h"

#include <sqlite3.h>

namespace {

// Reads count ASCII digits starting at from as one base-10 number, or -1 as soon as a byte is not
// a digit; "0412" gives 412 and "04x2" gives -1. The caller must make sure all count bytes exist.
int digitsAt(const char *t, int from, int count)
{
    int v = 0;
    for (int i = from; i < from + count; ++i) {
        if (t[i] < '0' || t[i] > '9')
            return -1;
        v = v * 10 + (t[i] - '0');
    }
    return v;
}

// The stored form "yyyy-MM-dd HH:mm:ss", read straight from SQLite's bytes: every date
// of a page is read this way, so no text is made for it.
bool storedDate(const char *t, int size, QDateTime *out)
{
    // Length and separators (dashes at 4 and 7, space at 10, colons at 13 and 16) are checked
    // first, so the digit reads below never go past the 19 bytes.
    if (size != 19 || t[4] != '-' || t[7] != '-' || t[10] != ' ' || t[13] != ':' || t[16] != ':')
        return false;
    const int year = digitsAt(t, 0, 4);
    if (year < 0)
        return false; // QDate takes negative years
    // A -1 from a bad month, day, hour, minute or second makes the QDate or QTime invalid, so the
    // isValid test below also rejects non-digit fields.
    const QDate date(year, digitsAt(t, 5, 2), digitsAt(t, 8, 2));
    const QTime time(digitsAt(t, 11, 2), digitsAt(t, 14, 2), digitsAt(t, 17, 2));
    if (!date.isValid() || !time.isValid())
        return false;
    *out = EngineTypes::floating(date, time);
    return true;
}

}

EngineSession::~EngineSession()
{
    // Closing here finalizes pooled statements and the handle even when the owner never called
    // close.
    close();
}

void EngineSession::close()
{
    // Pooled statements are finalized before sqlite3_close_v2, which defers the real close while
    // any statement is unfinalized, so afterwards only statements still held by cursors keep the
    // handle alive.
    for (sqlite3_stmt *stmt : std::as_const(m_kept))
        sqlite3_finalize(stmt);
    m_kept.clear();
    if (db)
        sqlite3_close_v2(db);
    // With db null, isOpen is false and run, refresh, skipChecks and giveBack all treat the
    // session as closed.
    db = nullptr;
    schema.clear();
}

// Prepares and steps each statement of the text in turn, moving on with the tail pointer that
// prepare returns and discarding any rows. It stops at the first failure, so the statements before
// it stay applied.
int32_t EngineSession::run(const QString &sql)
{
    if (!db)
        return EngineError::Fail;
    const QByteArray utf8 = sql.toUtf8();
    const char *tail = utf8.constData();
    while (tail && *tail) {
        sqlite3_stmt *stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, tail, -1, &stmt, &tail);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(stmt);
            return codeFor(rc);
        }
        // OK with no statement means the rest of the text held only whitespace or comments.
        if (!stmt)
            break;
        do {
            rc = sqlite3_step(stmt);
        } while (rc == SQLITE_ROW);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            return codeFor(rc);
    }
    return EngineError::Ok;
}

// Removes one statement kept under this exact SQL text and hands ownership to the caller. The
// multi-hash can hold several under one text, so two cursors over the same fields can each take
// one.
sqlite3_stmt *EngineSession::takeStatement(const QByteArray &sql)
{
    const auto it = m_kept.find(sql);
    if (it == m_kept.end())
        return nullptr;
    sqlite3_stmt *stmt = it.value();
    m_kept.erase(it);
    return stmt;
}

void EngineSession::giveBack(const QByteArray &sql, sqlite3_stmt *stmt)
{
    // The pool holds at most 16 statements. Beyond that, or after close, a returned statement is
    // finalized instead of being kept.
    const int maxKept = 16;
    if (!stmt)
        return;
    if (!db || m_kept.size() >= maxKept) {
        sqlite3_finalize(stmt);
        return;
    }
    // Reset and cleared bindings make the next taker start from the first row with no parameters
    // left from the last use.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    m_kept.insert(sql, stmt);
}

void EngineSession::skipChecks(bool skip)
{
    if (skip == m_checksSkipped || !db)
        return;
    sqlite3_exec(db, skip ? "PRAGMA ignore_check_constraints = ON" : "PRAGMA ignore_check_constraints = OFF", nullptr,
                 nullptr, nullptr);
    m_checksSkipped = skip;
}

// Success codes map to Ok. Any other code first records sqlite3_errmsg and is then sorted by its
// primary code; the low byte is used, so an extended code passed in sorts the same way.
int32_t EngineSession::codeFor(int rc)
{
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW)
        return EngineError::Ok;
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    lastMessage = message;
    // The connection's extended code separates CHECK failures, whose constraint name is read by
    // checkFailureCode, from other constraint failures.
    const int extended = db ? sqlite3_extended_errcode(db) : rc;
    switch (rc & 0xff) {
    case SQLITE_NOMEM:
    case SQLITE_FULL:
        return EngineError::OutOfMemory;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return EngineError::AccessDenied;
    case SQLITE_CONSTRAINT:
        if (extended == SQLITE_CONSTRAINT_CHECK)
            return EngineTypes::checkFailureCode(message);
        return EngineError::CannotStore;
    case SQLITE_TOOBIG:
        return EngineError::TooLong;
    case SQLITE_MISMATCH:
        return EngineError::TypeConversion;
    case SQLITE_ERROR:
        break;
    default:
        return EngineError::Fail;
    }
    if (message.startsWith(QLatin1String("no such table")))
        return EngineError::NoSuchTable;
    if (message.startsWith(QLatin1String("no such column")))
        return EngineError::NoSuchColumn;
    if (message.startsWith(QLatin1String("no such index")))
        return EngineError::NoSuchIndex;
    // This test must come before the general one below, because a duplicate-index message also
    // contains "already exists"; any other such message is taken as a table.
    if (message.startsWith(QLatin1String("index")) && message.contains(QLatin1String("already exists")))
        return EngineError::IndexExists;
    if (message.contains(QLatin1String("already exists")))
        return EngineError::TableExists;
    if (message.startsWith(QLatin1String("duplicate column")))
        return EngineError::DuplicateField;
    if (message.startsWith(QLatin1String("too many columns")))
        return EngineError::TooManyColumns;
    // Any SQLITE_ERROR message not matched above counts as a syntax error.
    return EngineError::Syntax;
}

// The version is recorded after the load succeeds, so refreshIfChanged reloads only after a schema
// change made some other way. A failed load yields the code for the connection's last error.
int32_t EngineSession::refresh()
{
    if (!db)
        return EngineError::Fail;
    if (!schema.load(db))
        return codeFor(sqlite3_errcode(db));
    m_schemaVersion = schemaVersion();
    return EngineCatalogue::rebuild(*this);
}

int EngineSession::schemaVersion()
{
    sqlite3_stmt *stmt = nullptr;
    int version = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA main.schema_version", -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        version = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return version;
}

void EngineSession::refreshIfChanged()
{
    if (db && schemaVersion() != m_schemaVersion)
        refresh();
}

// NULL storage gives an invalid QVariant for every type. The first switch converts by engine type
// where the storage class fits; anything it does not return falls to the second switch, which goes
// by storage class.
QVariant EngineSession::columnValue(sqlite3_stmt *stmt, int col, int type)
{
    const int storage = sqlite3_column_type(stmt, col);
    if (storage == SQLITE_NULL)
        return QVariant();
    switch (type) {
    case EngineTypes::SmallInt:
    case EngineTypes::Integer:
        if (storage == SQLITE_INTEGER)
            return qlonglong(sqlite3_column_int64(stmt, col));
        if (storage == SQLITE_FLOAT)
            return sqlite3_column_double(stmt, col);
        break;
    case EngineTypes::Bit:
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
            return qlonglong(sqlite3_column_double(stmt, col) != 0 ? -1 : 0);
        break;
    case EngineTypes::Double:
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
            return sqlite3_column_double(stmt, col);
        break;
    case EngineTypes::DateTime:
        // Text is tried in the fast stored form, then in the wider parsing of fromIsoText. Text
        // that neither can read comes back as a string, so the value is not lost.
        if (storage == SQLITE_TEXT) {
            const char *bytes = reinterpret_cast<const char *>(sqlite3_column_text(stmt, col));
            const int size = sqlite3_column_bytes(stmt, col);
            QDateTime stored;
            if (storedDate(bytes, size, &stored))
                return stored;
            const QString text = QString::fromUtf8(bytes, size);
            const QDateTime dt = EngineTypes::fromIsoText(text);
            if (dt.isValid())
                return dt;
            return text;
        }
        break;
    case EngineTypes::VarBinary:
    case EngineTypes::LongVarBinary:
        // Binary columns always come back as bytes, because sqlite3_column_blob also returns text
        // and number values as their bytes.
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, col)),
                          sqlite3_column_bytes(stmt, col));
    default:
        break;
    }
    switch (storage) {
    case SQLITE_INTEGER:
        // Text columns return numeric storage as text from sqlite3_column_text; an integer 42 in a
        // VarChar column comes back as "42".
        if (type == EngineTypes::VarChar || type == EngineTypes::Text)
            break;
        return qlonglong(sqlite3_column_int64(stmt, col));
    case SQLITE_FLOAT:
        if (type == EngineTypes::VarChar || type == EngineTypes::Text)
            break;
        return sqlite3_column_double(stmt, col);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, col)),
                          sqlite3_column_bytes(stmt, col));
    default:
        break;
    }
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, col)),
                             sqlite3_column_bytes(stmt, col));
}

// Int and LongLong bind as 64-bit integers, doubles as reals and bytes as blobs; any other type
// binds its toString form as UTF-16, two bytes per QChar. SQLITE_TRANSIENT makes SQLite copy the
// data, so the local bytes and text may die before the statement is stepped.
void EngineSession::bindValue(sqlite3_stmt *stmt, int index, const QVariant &stored)
{
    switch (stored.typeId()) {
    case QMetaType::UnknownType:
        sqlite3_bind_null(stmt, index);
        break;
    case QMetaType::LongLong:
    case QMetaType::Int:
        sqlite3_bind_int64(stmt, index, stored.toLongLong());
        break;
    case QMetaType::Double:
        sqlite3_bind_double(stmt, index, stored.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = stored.toByteArray();
        sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QString text = stored.toString();
        sqlite3_bind_text16(stmt, index, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
        break;
    }
    }
}
