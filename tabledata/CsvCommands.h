#pragma once

#include "CsvExporter.h"
#include "CsvImporter.h"

#include <QString>

class CDBConnection;
class ResultsPage;

// The menu commands of CSV import and export: each asks for the file, runs the
// routine with the user asked for every choice, and tells of a failure.
class CsvCommands {
public:
    static const QString kExportTitle;
    static const QString kExportFilter;
    static const QString kImportTitle;
    static const QString kImportFilter;
    static const QString kExportFailed;
    static const QString kImportFailed;
    static const QString kNewTableQuestion;

    // Results tab, "Export results to CSV": the records of the shown SQL.
    static bool exportResults(CDBConnection *connection, const QString &sourceSql);
    // The same into a file already chosen (the command line passes its choices in options).
    static bool exportToFile(CDBConnection *connection, const QString &sourceSql, const QString &path,
                             const CsvExporter::Options &options);
    // "Import from CSV to results" from a file already chosen, by the importer given.
    static bool importIntoSource(CDBConnection *connection, const QString &sourceSql, const QString &path,
                                 CsvImporter &importer);
    // Results tab, "Import from CSV to results": into the table the shown SQL reads.
    // The caller reloads the view afterwards (also after a failure: some records may
    // have been added).
    static bool importIntoResults(CDBConnection *connection, const QString &sourceSql);
    // Dbase tab, "Import Table from CSV": into a new table; its name goes to
    // *createdTable when one was made.
    static bool importNewTable(CDBConnection *connection, QString *createdTable = nullptr);

    // The Results page's two CSV commands on its shown SQL; after an import the page
    // reloads (with its zoom) and moves to the last record.
    static void runResultsCommand(ResultsPage *page, int command);
};
