#pragma once

#include "EngineSchema.h"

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

    // Field values between SQLite and the engine's value types.
    static QVariant columnValue(sqlite3_stmt *stmt, int col, int type);
    static void bindValue(sqlite3_stmt *stmt, int index, const QVariant &stored);

private:
    int schemaVersion();
    int m_schemaVersion = -1;
};
