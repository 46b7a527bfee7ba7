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

    // Opens a keyset cursor on a SELECT; nullptr with the code in *code on failure.
    std::unique_ptr<EngineCursor> openCursor(const QString &sql, int32_t *code);

    // Bulk work: many writes inside one transaction. commitBulk ends it; when the commit
    // fails, everything since beginBulk is rolled back and the code says why.
    // With trustCursorWrites, rows a cursor adds or updates skip SQLite's re-check of the
    // engine's type constraints until the bulk ends: the cursor has converted and checked
    // every value already (EngineTypes::toStorage), so an import pays for one check, not
    // two. SQL statements, and tables with CHECK constraints of their own, are checked as
    // always.
    int32_t beginBulk(bool trustCursorWrites = false);
    int32_t commitBulk();
    void rollbackBulk();
    // How long a statement waits for a file that another program has locked (5 s unless set).
    void setBusyTimeout(int milliseconds);

    // Commit and checkpoint so that everything written so far reaches the file.
    int32_t flush();

    // Detail of the last failure, for the debug output and the tools.
    QString lastMessage() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
