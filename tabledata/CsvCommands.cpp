/*
 * Ties the CSV menu commands to CsvExporter and CsvImporter. The dialog forms ask for a file path.
 * The ToFile and IntoSource forms open the source SQL as a Recordset and run the exporter or
 * importer on it, and a message box reports a failure. runResultsCommand sends a Results page
 * command to the export or the import, then reloads the page.
 */
#include "CsvCommands.h"

#include "CDBConnection.h"
#include "CsvExporter.h"
#include "CsvImporter.h"
#include "DialogService.h"
#include "Recordset.h"
#include "ResultsPage.h"

const QString CsvCommands::kExportTitle = QStringLiteral("DOR - Export to CSV");
// Pairs of description and pattern separated by "|" and ended by "||", as passed to the file
// dialogs.
const QString CsvCommands::kExportFilter =
    QStringLiteral("CSV files (*.csv)|*.csv|Text files (*.txt)|*.txt||");
const QString CsvCommands::kImportTitle = QStringLiteral("DOR - Import from CSV");
const QString CsvCommands::kImportFilter = QStringLiteral(
    "CSV files (*.csv)|*.csv|Text files (*.txt)|*.txt|All files (*.*)|*.*||");
const QString CsvCommands::kExportFailed = QStringLiteral("Table data not exported.");
const QString CsvCommands::kImportFailed = QStringLiteral("Data not imported.");
const QString CsvCommands::kNewTableQuestion = QStringLiteral(
    "A new table will be automatically created. Instead it is reccommended you design a new "
    "table, open the table in the Results tab, tap the menu Table > Import/Export > Import "
    "from CSV to results.\n\nWould you like to continue and have the table created "
    "automatically?");

namespace {

void failed(const QString &text)
{
    DialogService::instance().messageBox(text, QStringLiteral("Error!"), MsgIcon::Exclamation);
}

} // namespace

bool CsvCommands::exportResults(CDBConnection *connection, const QString &sourceSql)
{
    DialogService &dialogs = DialogService::instance();
    const QString path =
        dialogs.saveFileName(kExportTitle, kExportFilter, QStringLiteral("csv"));
    // An empty path means the dialog was left without a file: the answer is false, with no
    // message.
    if (path.isEmpty())
        return false;
    return exportToFile(connection, sourceSql, path, CsvExporter::Options());
}

bool CsvCommands::exportToFile(CDBConnection *connection, const QString &sourceSql, const QString &path,
                               const CsvExporter::Options &options)
{
    Recordset records(connection);
    // A source SQL that cannot be opened ends in the same failure message as a failed export.
    bool done = records.openOrReport(sourceSql);
    if (done)
        done = CsvExporter(options).run(path, records);
    if (!done)
        failed(kExportFailed);
    return done;
}

bool CsvCommands::importIntoResults(CDBConnection *connection, const QString &sourceSql)
{
    DialogService &dialogs = DialogService::instance();
    const QString path =
        dialogs.openFileName(kImportTitle, kImportFilter, QStringLiteral("csv"), true);
    if (path.isEmpty())
        return false;
    // Each command uses a fresh importer with default options.
    CsvImporter importer{CsvImporter::Options()};
    return importIntoSource(connection, sourceSql, path, importer);
}

bool CsvCommands::importIntoSource(CDBConnection *connection, const QString &sourceSql, const QString &path,
                                   CsvImporter &importer)
{
    Recordset target(connection);
    if (!target.openOrReport(sourceSql)) {
        failed(kImportFailed);
        return false;
    }
    const bool done = importer.importInto(path, target);
    // A failed commit was told with the number of records kept.
    if (!done && importer.failure() == 0)
        failed(kImportFailed);
    return done;
}

bool CsvCommands::importNewTable(CDBConnection *connection, QString *createdTable)
{
    DialogService &dialogs = DialogService::instance();
    // Any answer but Yes ends the command with false before a file is asked for.
    if (dialogs.messageBox(kNewTableQuestion, QStringLiteral("Continue?"), MsgIcon::Question,
                           MsgButtons::YesNo)
        != MsgAnswer::Yes)
        return false;
    const QString path =
        dialogs.openFileName(kImportTitle, kImportFilter, QStringLiteral("csv"), true);
    if (path.isEmpty())
        return false;
    CsvImporter importer{CsvImporter::Options()};
    const bool done = importer.importNewTable(path, connection);
    // Filled whenever a pointer is given, whether or not the import succeeded, with the name the
    // importer reports.
    if (createdTable)
        *createdTable = importer.createdTable();
    return done;
}

void CsvCommands::runResultsCommand(ResultsPage *page, int command)
{
    CDBConnection *connection = page->recordset().connection();
    // Without a connection neither command runs.
    if (!connection)
        return;
    if (command == ResultsPage::CmdExportCsv) {
        exportResults(connection, page->currentSql());
        return;
    }
    // Any other command is ignored.
    if (command != ResultsPage::CmdImportCsv)
        return;
    // Records may have been added even when the import stopped early.
    importIntoResults(connection, page->currentSql());
    // The reload and the move to the last record follow the import whatever it answered.
    page->refresh();
    page->moveLast();
}
