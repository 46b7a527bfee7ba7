#pragma once

#include "EngineCursor.h"

#include <QString>

#include <cstdint>
#include <memory>

// One database file run by the device-dialect engine over SQLite.
class EngineDatabase {
public:
    EngineDatabase();
    ~EngineDatabase();
    EngineDatabase(const EngineDatabase &) = delete;
    EngineDatabase &operator=(const EngineDatabase &) = delete;

    // Opens an existing database file. A missing file, a folder or a file that is not
    // an SQLite database fails with a code and is left untouched.
    int32_t open(const QString &path);
    void close();
    bool isOpen() const;
    QString path() const;

    // Runs one statement of the device dialect. CREATE DATABASE [path] works with or
    // without an open database. A SELECT runs and its rows are dropped.
    int32_t execute(const QString &sql);

    // What a statement does, found without running it: returns rows (a SELECT), writes
    // records (INSERT, UPDATE, DELETE) or changes the structure; Invalid when it does not
    // translate (running it reports why).
    enum class StatementKind { Invalid, Query, RecordChange, StructureChange };
    StatementKind statementKind(const QString &sql);
    // The records inserted, changed or deleted by the last INSERT, UPDATE or DELETE.
    int changedRecords() const;

    // Opens a keyset cursor on a SELECT; nullptr with the code in *code on failure.
    std::unique_ptr<EngineCursor> openCursor(const QString &sql, int32_t *code);

    // Bulk work: many writes inside one transaction. commitBulk ends it.
    int32_t beginBulk();
    int32_t commitBulk();
    void rollbackBulk();

    // Bulk writes whose every value the caller has converted for its field (a CSV import)
    // may leave out the table's own type checks, which would only test the values again.
    // False, and nothing changed, for a table with CHECK constraints of another origin.
    // restoreTypeChecks() turns them on again.
    bool skipTypeChecks(const QString &table);
    void restoreTypeChecks();

    // Commit and checkpoint so that everything written so far reaches the file.
    int32_t flush();

    // Detail of the last failure, for the debug output and the tools.
    QString lastMessage() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
