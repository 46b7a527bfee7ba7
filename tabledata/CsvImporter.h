#pragma once

#include "CsvTextFile.h"
#include "CsvValueReader.h"
#include "DialogService.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class CDBConnection;
class Recordset;
class WaitWindow;

// Reads a CSV file into a table: into the table a recordset is open on, or into a new
// table made for the file with one text column per value of its first line. Each value
// goes through the field's text-to-value conversion; what cannot be stored is written to
// the error table DOR_ImportData_ERRORS with its line and field, and the rest of the
// record is still saved. The work runs in engine transactions committed every few
// thousand records, so a crash leaves the records committed so far.
class CsvImporter {
public:
    enum HeaderChoice { AskHeader = 0, HasHeader = 1, NoHeader = 2 };

    struct Options {
        QChar separator = QLatin1Char(',');
        QChar quote = QLatin1Char('"');
        // With a window the user is asked what the options leave open and told of
        // failures; without one (event code) nothing is asked and a header is assumed
        // absent when the choice is to ask.
        bool interactive = true;
        // The closing message (success, or how many errors).
        bool showSummary = true;
        // Keep the error table; without it errors are only counted.
        bool logErrors = true;
        HeaderChoice header = AskHeader;
    };

    static const QString kErrorTable;
    static const QString kCreateErrorTable;
    static const QString kDropErrorTable;
    static const QString kSelectErrorTable;
    // A table holds at most 255 fields.
    static constexpr int kMaxColumns = 255;

    explicit CsvImporter(const Options &options);
    ~CsvImporter();

    // Into the table of an updatable recordset; the records are added to it.
    bool importInto(const QString &path, Recordset &target);
    // Into a new table; an empty name is asked for.
    bool importNewTable(const QString &path, CDBConnection *connection,
                        const QString &tableName = QString());

    int importedCount() const { return m_imported; }
    int errorCount() const { return m_errorCount; }
    // The table made by importNewTable.
    QString createdTable() const { return m_createdTable; }

    // The value a CSV text gives a field of the recordset: numbers with a "." point,
    // Booleans 1/0, ISO dates, else the field's own text conversion (without messages).
    // ValueConverter::isInvalid() tells a text that does not fit the field.
    static QVariant valueFor(const Recordset &target, int field, const QString &text);

private:
    bool openFile(const QString &path, bool tell);
    bool nextRecordLine(QString &line, int &number);
    QString trimmedLine(const QString &line) const;
    bool decideHeader(const QString &question);
    QStringList firstRecordValues();
    static QStringList columnNames(const QStringList &header, bool useHeader);
    QString createTable(CDBConnection *connection, const QString &columns, const QString &name);
    bool askTableName(QString &name, bool first);
    bool prepareErrorTable(CDBConnection *connection, const QString &targetSource);
    bool runImport(Recordset &target, bool skipFirst);
    bool importRecord(Recordset &target, const QString &line, int number);
    void logError(int line, const QString &readValue, int column, const QString &description);
    void showProgress(WaitWindow *wait, QString &shown) const;
    void finish(CDBConnection *connection);
    MsgAnswer ask(const QString &text, const QString &title, MsgButtons buttons) const;
    void tell(const QString &text, const QString &title, MsgIcon icon) const;

    Options m_options;
    CsvTextFile m_file;
    CsvValueReader m_reader;
    QString m_pendingLine;
    int m_pendingNumber = 0;
    bool m_hasPending = false;
    std::unique_ptr<Recordset> m_errors;
    int m_imported = 0;
    int m_errorCount = 0;
    QString m_createdTable;
};
