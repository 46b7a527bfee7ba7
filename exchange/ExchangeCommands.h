#pragma once

#include "ExchangeFile.h"

class CDBConnection;

// The Import/Export menu of the Forms and Queries pages: the file dialogs, the choice of
// items in the selection dialog, then the export or import itself.
class ExchangeCommands {
public:
    ExchangeCommands(CDBConnection &connection, ExchangeFile::Kind kind);

    // "Export To File...": true when a file was written.
    bool exportToFile();
    // "Import From File...": true when anything was imported.
    bool importFromFile();

private:
    bool choose(const QString &verb, const QStringList &available, QStringList &chosen) const;

    CDBConnection &m_connection;
    ExchangeFile::Kind m_kind;
};
