#pragma once

#include "TrackingAllocator.h"

#include <memory>

class CDBConnection;
class Recordset;

// The connection and the two long-lived recordsets of one program run: the Results
// page's and the one the Forms/Queries pages use.
class DatabaseSession : public Tracked<DatabaseSession> {
public:
    DatabaseSession();
    ~DatabaseSession();
    DatabaseSession(const DatabaseSession &) = delete;
    DatabaseSession &operator=(const DatabaseSession &) = delete;

    CDBConnection &connection() const { return *m_connection; }
    Recordset &results() const { return *m_results; }
    Recordset &work() const { return *m_work; }

    bool isOpen() const;
    // Closes both recordsets; the connection stays open.
    void closeRecordsets();
    // Flushes the open database, closes both recordsets and the connection.
    void closeAll();

private:
    std::unique_ptr<CDBConnection> m_connection;
    std::unique_ptr<Recordset> m_results;
    std::unique_ptr<Recordset> m_work;
};
