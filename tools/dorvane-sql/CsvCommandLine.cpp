/*
 * Runs the CSV import and export commands against one database file. run opens the connection and
 * installs a console dialog service so that messages reach standard error. It strips --header and
 * hands the remaining arguments to importCsv or exportCsv, then closes the connection and removes
 * the dialog service. Import either fills an existing table or creates a new one, and export wraps
 * a bare table name in a SELECT.
 */
#include "CsvCommandLine.h"

#include "CDBConnection.h"
#include "ConsoleDialogService.h"
#include "CsvCommands.h"
#include "CsvExporter.h"
#include "CsvImporter.h"
#include "EngineTypes.h"
#include "QuerySource.h"

#include <QFileInfo>
#include <QTextStream>

namespace {

const QString kImport = QStringLiteral("--import");
const QString kExport = QStringLiteral("--export");
const QString kAppend = QStringLiteral("--append");
const QString kHeader = QStringLiteral("--header");

// Exit status 2 marks malformed arguments, while a failed command gives 1.
int usage(QTextStream &err)
{
    err << "usage: dorvane-sql DB --import FILE.csv [TABLE] [--header]\n"
           "       dorvane-sql DB --export TABLE-or-SELECT FILE.csv [--append] [--header]\n";
    return 2;
}

// A table named after the file: its name without the extension, made a usable name.
QString tableFromFile(const QString &file)
{
    // completeBaseName keeps everything before the last dot, so "a.b.csv" becomes "a.b", and the
    // loop below turns that into "a_b".
    QString name = QFileInfo(file).completeBaseName();
    for (QChar &c : name) {
        if (QStringLiteral("`.!'[]\"*?").contains(c) || c.unicode() < 32)
            c = QLatin1Char('_');
    }
    return name;
}

bool tableExists(CDBConnection &connection, const QString &table)
{
    return QuerySource::userTables(connection).contains(table, Qt::CaseInsensitive);
}

int importCsv(CDBConnection &connection, QStringList args, bool header, QTextStream &err)
{
    // Only FILE and an optional TABLE may remain once --header has been removed.
    if (args.isEmpty() || args.size() > 2)
        return usage(err);
    const QString file = args.takeFirst();
    const QString table = args.isEmpty() ? tableFromFile(file) : args.first();
    CsvImporter::Options options;
    options.header = header ? CsvImporter::HasHeader : CsvImporter::NoHeader;
    CsvImporter importer(options);
    bool done = false;
    // The lookup ignores case, so an existing table "Orders" receives a file aimed at "orders".
    if (tableExists(connection, table)) {
        done = CsvCommands::importIntoSource(&connection, QStringLiteral("SELECT * FROM [%1]").arg(table), file,
                                            importer);
    } else {
        done = importer.importNewTable(file, &connection, table);
        // The message is printed only when no table was created and the name itself passes
        // validation; other failures print nothing here.
        if (!done && importer.createdTable().isEmpty() && EngineTypes::isValidName(table))
            err << "Table " << table << " could not be created.\n";
    }
    // An import that finishes but rejects some rows still gives status 1.
    return done && importer.errorCount() == 0 ? 0 : 1;
}

int exportCsv(CDBConnection &connection, QStringList args, bool header, QTextStream &err)
{
    // --append may appear anywhere; removing it must leave exactly TABLE-or-SELECT and FILE.
    const bool append = args.removeAll(kAppend) > 0;
    if (args.size() != 2)
        return usage(err);
    const QString source = args.at(0).trimmed();
    // A source such as "orders" becomes "SELECT * FROM [orders]", while one starting with "select"
    // in any case is sent unchanged.
    const QString sql = source.startsWith(QLatin1String("select"), Qt::CaseInsensitive)
        ? source
        : QStringLiteral("SELECT * FROM [%1]").arg(source);
    CsvExporter::Options options;
    options.header = header ? CsvExporter::WriteHeader : CsvExporter::NoHeader;
    options.ifExists = append ? CsvExporter::Append : CsvExporter::Overwrite;
    return CsvCommands::exportToFile(&connection, sql, args.at(1), options) ? 0 : 1;
}

} // namespace

bool CsvCommandLine::wants(const QStringList &args)
{
    return !args.isEmpty() && (args.first() == kImport || args.first() == kExport);
}

int CsvCommandLine::run(const QString &database, const QStringList &arguments)
{
    QTextStream err(stderr);
    ConsoleDialogService dialogs(err, false);
    DialogService::setInstance(&dialogs);
    QStringList args = arguments;
    // args must not be empty; wants is the check that guarantees a leading --import or --export.
    const QString command = args.takeFirst();
    const bool header = args.removeAll(kHeader) > 0;
    CDBConnection connection;
    int status = 1;
    if (!connection.open(database))
        err << "Cannot load database " << database << '\n';
    else if (command == kImport)
        status = importCsv(connection, args, header, err);
    else
        status = exportCsv(connection, args, header, err);
    connection.close();
    err.flush();
    // Clears the instance before dialogs goes out of scope.
    DialogService::setInstance(nullptr);
    return status;
}
