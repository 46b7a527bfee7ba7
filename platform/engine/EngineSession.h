#pragma once

#include "EngineSchema.h"

#include <QByteArray>
#include <QMultiHash>
#include <QString>
#include <QVariant>

#include <cstdint>

struct sqlite3;
struct sqlite3_stmt;

// The open SQLite connection with what the engine knows about it. Shared by the database
// object and its cursors, so that a cursor outliving a close fails cleanly instead of
// touching a closed handle.
class EngineSession {
public:
    ~EngineSession();

    sqlite3 *db = nullptr;
    bool readOnly = false;
    EngineSchema schema;
    QString lastMessage;

    // Closes the handle; statements still held by cursors keep it alive until they finish.
    void close();
    bool isOpen() const { return db != nullptr; }

    // Runs SQL that returns no rows we need; the engine code of the outcome.
    int32_t run(const QString &sql);
    // The engine code for an SQLite result, with lastMessage set.
    int32_t codeFor(int rc);
    // Re-reads the schema and refreshes the catalogue tables.
    int32_t refresh();
    // The same, only when the file's schema changed behind the engine's back.
    void refreshIfChanged();

    // Between skipTypeChecks and restoreTypeChecks: values a cursor converted skip SQLite's
    // second look at the engine's own type checks.
    bool trustCursorWrites = false;
    // Switches SQLite's CHECK constraints off or on for what runs next (only on a change).
    void skipChecks(bool skip);

    // Prepared statements that cursors lend back when they close, so the next cursor over the
    // same fields need not prepare its page reads again. A taken statement belongs to its
    // taker until given back; nullptr when none is kept.
    sqlite3_stmt *takeStatement(const QByteArray &sql);
    void giveBack(const QByteArray &sql, sqlite3_stmt *stmt);

    // Field values between SQLite and the engine's value types.
    static QVariant columnValue(sqlite3_stmt *stmt, int col, int type);
    static void bindValue(sqlite3_stmt *stmt, int index, const QVariant &stored);

private:
    int schemaVersion();
    int m_schemaVersion = -1;
    bool m_checksSkipped = false;
    QMultiHash<QByteArray, sqlite3_stmt *> m_kept;
};
