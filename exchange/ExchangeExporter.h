#pragma once

#include "ExchangeFile.h"

#include <QString>
#include <QStringList>

class CDBConnection;
class CsvTextFile;

// Writes stored forms or queries into a new exchange file, each as the exact content of
// its rows. Tells the user what failed (through the dialog service) and removes the file
// when anything did; says "Export successful." otherwise.
class ExchangeExporter {
public:
    ExchangeExporter(CDBConnection &connection, ExchangeFile::Kind kind);

    // The names of the stored forms (form list) or queries, as stored.
    static QStringList storedNames(CDBConnection &connection, ExchangeFile::Kind kind);

    // Writes the named items in the order given.
    bool run(const QString &path, const QStringList &names);

private:
    bool writeItem(CsvTextFile &file, const QString &name);
    bool writeRows(CsvTextFile &file, const QString &sql, int limit, const QString &openError);
    void error(const QString &text) const;

    CDBConnection &m_connection;
    ExchangeFile::Kind m_kind;
};
