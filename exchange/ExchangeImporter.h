#pragma once

#include "ExchangeFile.h"

#include <QString>
#include <QStringList>

class CDBConnection;
class Recordset;

// Adds the forms or queries of an exchange file to the open database, as the rows they
// were written from. A name that is stored already stops the import before anything is
// written. A value that does not fit its column is left empty and counted, a row with
// too few or too many values is stored as far as it goes and counted, and the closing
// message says so; the rest is still imported. Tells the user how it went through the
// dialog service.
class ExchangeImporter {
public:
    enum class Result { Imported, ImportedWithErrors, Failed };

    ExchangeImporter(CDBConnection &connection, ExchangeFile::Kind kind);

    // The entries of the file whose names are selected (all of them when none are).
    Result run(const ExchangeFile &file, const QStringList &selected);
    int errorCount() const { return m_errors; }

private:
    bool checkClashes(const QStringList &names);
    bool importEntry(const ExchangeFile::Entry &entry);
    bool openEmpty(Recordset &recordset, const QString &table, const QString &column,
                   const QString &name, const QString &failure);
    bool addRow(Recordset &recordset, const QStringList &columns, const QStringList &values);
    void tell(const QString &text, const QString &title) const;

    CDBConnection &m_connection;
    ExchangeFile::Kind m_kind;
    int m_errors = 0;
};
