/*
 * Owns one connection and two recordsets built on it. The connection member is declared first, so
 * it is created before the recordsets and destroyed after them.
 */
#include "DatabaseSession.h"

#include "CDBConnection.h"
#include "Recordset.h"

DatabaseSession::DatabaseSession()
    : m_connection(std::make_unique<CDBConnection>())
    , m_results(std::make_unique<Recordset>(m_connection.get()))
    , m_work(std::make_unique<Recordset>(m_connection.get()))
{
}

DatabaseSession::~DatabaseSession()
{
    closeAll();
}

bool DatabaseSession::isOpen() const
{
    return m_connection->isOpen();
}

void DatabaseSession::closeRecordsets()
{
    m_results->close();
    m_work->close();
}

void DatabaseSession::closeAll()
{
    // Flushing only happens on an open connection, because closeAll also runs from the destructor
    // on a session that may never have opened.
    if (m_connection->isOpen())
        m_connection->flushVolume();
    closeRecordsets();
    m_connection->close();
}
