#pragma once

#include "CDBConnection.h"
#include "EngineDatabase.h"
#include "EngineError.h"

// Many writes as one: begun on construction, rolled back on destruction unless
// committed, so that work stopped half-way leaves the database as it was.
class BulkTransaction {
public:
    explicit BulkTransaction(CDBConnection &connection) : m_engine(connection.engine())
    {
        m_open = m_engine && m_engine->beginBulk() == EngineError::Ok;
    }
    ~BulkTransaction()
    {
        if (m_open)
            m_engine->rollbackBulk();
    }
    BulkTransaction(const BulkTransaction &) = delete;
    BulkTransaction &operator=(const BulkTransaction &) = delete;

    bool isOpen() const { return m_open; }
    // 0 on success, else the engine's code (the writes are then lost).
    int32_t commit()
    {
        if (!m_open)
            return EngineError::Fail;
        m_open = false;
        return m_engine->commitBulk();
    }

private:
    EngineDatabase *m_engine = nullptr;
    bool m_open = false;
};
