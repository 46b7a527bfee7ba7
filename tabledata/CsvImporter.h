#pragma once

#include "CsvTextFile.h"
#include "CsvValueReader.h"
#include "DialogService.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <string>

class CDBConnection;
class EngineCursor;
struct EngineField;
struct EngineRawValue;
class EngineDatabase;
class Recordset;
class WaitWindow;

// Reads a CSV file into a table: into the table a recordset is open on, or into a new
// table made for the file with one text column per value of its first line. Each value
// goes through the field's text-to-value conversion; what cannot be stored is written to
// the error table DOR_ImportData_ERRORS with its line and field, and the rest of the
// record is still saved. The work runs in engine transactions committed every 100,000
// records, so a crash leaves the records committed so far; only committed records are
// reported as imported, and a failed commit (a full disk, another program holding the
// database) stops the import and says how many records were kept.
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

    // Records committed to the database.
    int importedCount() const { return m_imported; }
    // Records that were written but lost when their transaction could not be committed.
    int lostCount() const { return m_lost; }
    // The engine's code when the database failed (a full disk, a lock), else 0.
    int32_t failure() const { return m_failure; }
    int errorCount() const { return m_errorCount; }
    // Bytes of a UTF-8 file that were not UTF-8 (read as U+FFFD).
    qint64 invalidBytes() const { return m_invalidBytes; }
    // The table made by importNewTable.
    QString createdTable() const { return m_createdTable; }

    // The value a CSV text gives a field of the recordset: numbers with a "." point,
    // Booleans 1/0, ISO dates, else the field's own text conversion (without messages).
    // ValueConverter::isInvalid() tells a text that does not fit the field.
    static QVariant valueFor(const Recordset &target, int field, const QString &text);

    // How a CSV text is read for its field: in place into its stored form, not at all
    // (it cannot fit), or by the field's own conversion.
    enum class Reading { Stored, Mismatch, Other };

private:
    bool openFile(const QString &path, bool tell);
    bool nextRecordLine(QString &line, int &number);
    bool isBlankLine(const QString &line) const;
    bool acceptInvalidBytes();
    bool decideHeader(const QString &question);
    QStringList firstRecordValues();
    static QStringList columnNames(const QStringList &header, bool useHeader);
    QString createTable(CDBConnection *connection, const QString &columns, const QString &name,
                        int32_t *code);
    bool askTableName(QString &name, bool first);
    bool prepareErrorTable(CDBConnection *connection, const QString &targetSource);
    bool runImport(Recordset &target, bool skipFirst);
    bool commitPending(EngineDatabase *engine);
    void resetCounts();
    bool importRecord(Recordset &target, QString &line, int number);
    static Reading readInPlace(const EngineField &info, QStringView text, EngineRawValue *value,
                               std::string *utf8);
    bool storeValue(EngineCursor *cursor, const Recordset &target, int field, QStringView text, int32_t *code);
    void logError(int line, const QString &readValue, int column, const QString &description);
    void showProgress(WaitWindow *wait, QString &shown) const;
    void finish(CDBConnection *connection);
    MsgAnswer ask(const QString &text, const QString &title, MsgButtons buttons) const;
    void tell(const QString &text, const QString &title, MsgIcon icon) const;

    Options m_options;
    CsvTextFile m_file;
    CsvValueReader m_reader;
    QString m_pendingLine;
    QString m_scratch; // a value the reader had to build
    std::string m_utf8;   // the UTF-8 of the value being stored
    int m_pendingNumber = 0;
    bool m_hasPending = false;
    std::unique_ptr<Recordset> m_errors;
    int m_imported = 0;
    int m_pending = 0;   // written in the transaction not yet committed
    int m_lost = 0;
    int m_errorCount = 0;
    int32_t m_failure = 0;
    qint64 m_invalidBytes = 0;
    int m_failedLine = 0;
    int m_batchLine = 0; // the line of the first record of the running transaction
    QString m_createdTable;
};
