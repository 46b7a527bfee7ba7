/*
 * Carries out the commands of dorvane-form that need no window. run() finds the first argument in
 * kCommands, checks the number of arguments, opens the database and calls list, show or shortcut.
 * Otherwise it calls export or import, where the command name gives both the exchange kind and the
 * direction. Each handler returns an ExitCode. Its own messages go through fail() to m_err, and
 * the exporter's and importer's messages go through DialogService. The connection lives on run's
 * stack for the length of the call.
 */
#include "FormTool.h"

#include "CDBConnection.h"
#include "DialogService.h"
#include "ExchangeExporter.h"
#include "ExchangeImporter.h"
#include "FormJson.h"
#include "FormStore.h"
#include "QueryStore.h"
#include "Shell.h"
#include "ShortcutFile.h"
#include "SystemTables.h"

#include <QFileInfo>

namespace {

// One entry for each command that the table drives: its word, how many arguments it requires after
// itself, and whether it takes more.
struct Command {
    const char *name;
    // The count includes the database: "show" needs 2, the database and the form name.
    int minArgs;    // after the command: the database, then the rest
    bool variadic;  // takes names after its fixed arguments
};

// run and generate are not in the table; main hands them to their own commands before this class
// is built.
const Command kCommands[] = {
    {"list", 1, false},           {"show", 2, false},
    {"export", 2, true},          {"import", 2, true},
    {"export-queries", 2, true},  {"import-queries", 2, true},
    {"shortcut", 3, true},
};

} // namespace

QString FormTool::helpText()
{
    return QStringLiteral(
        "usage: dorvane-form COMMAND DATABASE [ARGUMENTS]\n"
        "\n"
        "Forms and stored queries of a Dorvane database, without the window.\n"
        "\n"
        "  list DB                          the stored form names, one a line\n"
        "  show DB FORM                     the loaded form as JSON\n"
        "  export DB FILE.dfr [FORM...]     forms into a form file (no names: all)\n"
        "  import DB FILE.dfr [FORM...]     forms of a form file (no names: all)\n"
        "  export-queries DB FILE.dqr [NAME...]\n"
        "  import-queries DB FILE.dqr [NAME...]\n"
        "  run DB FORM [--answer TEXT]... [--do ACTION]...   the form view (run --help)\n"
        "  generate DB SOURCE FORM [OPTIONS]  a form made as the form wizard does (generate --help)\n"
        "  shortcut DB table|single|query|form NAME [SHORTCUT]\n"
        "                                   a desktop shortcut that opens the table (in table or\n"
        "                                   single-record view), query or form; named SHORTCUT\n"
        "                                   (default NAME), replacing one of that name; prints\n"
        "                                   the file written\n"
        "\n"
        "Messages go to standard error. Exit status: 0 done, 1 failed (nothing written),\n"
        "2 wrong arguments, 3 imported but some values could not be stored.\n");
}

// Prints the message with the program prefix and returns Failure, so a caller can write return
// fail(...).
int FormTool::fail(const QString &message)
{
    m_err << "dorvane-form: " << message << Qt::endl;
    return Failure;
}

int FormTool::run(QStringList args)
{
    // The help switch counts anywhere in the arguments, even after a command, and the help goes to
    // standard output with Success.
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        m_out << helpText();
        return Success;
    }
    const Command *command = nullptr;
    // A first argument that matches no entry leaves command null, and empty arguments leave it
    // null too.
    if (!args.isEmpty())
        for (const Command &c : kCommands)
            if (args.first() == QLatin1String(c.name))
                command = &c;
    // "show db" has 1 argument after the command, fewer than 2, so it ends in Usage. "list db
    // extra" has 2, more than 1 on a command that takes no names, so it also ends in Usage. Only
    // an unknown word gets the "unknown command" line before the help.
    if (!command || args.size() - 1 < command->minArgs
        || (!command->variadic && args.size() - 1 > command->minArgs)) {
        m_err << (command || args.isEmpty() ? QString() : QStringLiteral("dorvane-form: unknown command '%1'\n").arg(args.first()))
              << helpText();
        return Usage;
    }
    // After the two takeFirst calls, args holds only what follows the database, which is the form
    // that each handler expects.
    const QString name = args.takeFirst();
    const QString database = args.takeFirst();

    CDBConnection connection;
    if (!QFileInfo(database).isFile() || !connection.open(database))
        return fail(QStringLiteral("cannot open the database %1").arg(database));

    if (name == QLatin1String("list"))
        return list(connection);
    if (name == QLatin1String("show"))
        return show(connection, args.first());
    if (name == QLatin1String("shortcut"))
        return shortcut(connection, database, args);
    // For export and import, the first argument after the database is the file, and whatever
    // remains is the list of names.
    const QString path = args.takeFirst();
    // The word ending "queries" picks the query kind and the word starting "export" picks the
    // direction, which covers the four exchange commands in kCommands.
    const ExchangeFile::Kind kind = name.endsWith(QLatin1String("queries")) ? ExchangeFile::Kind::Queries
                                                                             : ExchangeFile::Kind::Forms;
    if (name.startsWith(QLatin1String("export")))
        return exportItems(connection, kind, path, args);
    return importItems(connection, kind, path, args);
}

// args is the kind word, NAME and an optional SHORTCUT. minArgs 3 guarantees the first two, and
// more than three is a usage error. The database path is made absolute before it goes into the
// shortcut. readsBack is checked before write, so a command line that would not read back leaves
// no file behind.
int FormTool::shortcut(CDBConnection &connection, const QString &database, const QStringList &args)
{
    static const struct {
        const char *word;
        CommandLine::Mode mode;
    } kinds[] = {{"table", CommandLine::TableView}, {"single", CommandLine::SingleRecord},
                 {"query", CommandLine::Query}, {"form", CommandLine::Form}};
    // The kind word is matched case-sensitively, and an unmatched word leaves NoMode, which ends
    // in Usage.
    CommandLine::Mode mode = CommandLine::NoMode;
    for (const auto &kind : kinds)
        if (args.first() == QLatin1String(kind.word))
            mode = kind.mode;
    if (mode == CommandLine::NoMode || args.size() > 3) {
        m_err << helpText();
        return Usage;
    }
    const QString item = args.at(1);
    // table and single both look among the user tables, ignoring case, while forms and queries ask
    // their stores.
    const bool exists = mode == CommandLine::Form    ? FormStore(connection).exists(item)
                      : mode == CommandLine::Query   ? QueryStore(connection).exists(item)
                                                     : SystemTables::userTables(connection).contains(item, Qt::CaseInsensitive);
    if (!exists)
        return fail(QStringLiteral("no %1 named '%2'").arg(mode == CommandLine::Form ? QStringLiteral("form")
                                                           : mode == CommandLine::Query ? QStringLiteral("query")
                                                                                        : QStringLiteral("table"),
                                                           item));
    const QString folder = Shell::applicationsFolder();
    if (folder.isEmpty())
        return fail(QStringLiteral("Could not determine start menu path!"));
    // With no SHORTCUT argument, the shortcut takes the item's own name.
    ShortcutFile file(folder, args.size() > 2 ? args.at(2) : item, QFileInfo(database).absoluteFilePath(), mode, item);
    if (!file.readsBack())
        return fail(QStringLiteral("the database path or the name would not read back from the shortcut's command line"));
    if (!file.write())
        return fail(QStringLiteral("Create shortcut file failed."));
    m_out << file.filePath() << '\n';
    return Success;
}

int FormTool::list(CDBConnection &connection)
{
    // Prints the names in the order formNames gives them; a database with no forms prints nothing
    // and still returns Success.
    for (const QString &form : FormStore(connection).formNames())
        m_out << form << '\n';
    return Success;
}

int FormTool::show(CDBConnection &connection, const QString &name)
{
    FormStore store(connection);
    // Checking exists first separates a missing form from one that fails to load, which is
    // reported with the store's last error.
    if (!store.exists(name))
        return fail(QStringLiteral("no form named '%1'").arg(name));
    FormDefinition form;
    if (!store.load(name, form))
        return fail(QStringLiteral("Error loading form! %1").arg(store.lastError()));
    m_out << QString::fromUtf8(FormJson::document(form));
    return Success;
}

int FormTool::exportItems(CDBConnection &connection, ExchangeFile::Kind kind, const QString &path,
                          const QStringList &names)
{
    // With no names given, every stored name of the kind is exported; when that list is empty as
    // well, the message box reports it and nothing is written.
    const QStringList chosen = names.isEmpty() ? ExchangeExporter::storedNames(connection, kind) : names;
    if (chosen.isEmpty()) {
        DialogService::instance().messageBox(
            QStringLiteral("No %1 selected for export.").arg(ExchangeFile::plural(kind)), QStringLiteral("Error"));
        return Failure;
    }
    return ExchangeExporter(connection, kind).run(path, chosen) ? Success : Failure;
}

int FormTool::importItems(CDBConnection &connection, ExchangeFile::Kind kind, const QString &path,
                          const QStringList &names)
{
    // The file is read first, and every name asked for must be in it before the importer runs, so
    // a single unknown name stops the import before anything is stored.
    ExchangeFile file;
    if (!file.read(path, kind)) {
        DialogService::instance().messageBox(kind == ExchangeFile::Kind::Forms
                                                 ? QStringLiteral("Unable to open form file!")
                                                 : QStringLiteral("Unable to open query file!"),
                                             QStringLiteral("Error!"));
        return Failure;
    }
    const QStringList inFile = file.names();
    for (const QString &wanted : names)
        if (!inFile.contains(wanted))
            return fail(QStringLiteral("no %1 named '%2' in %3").arg(ExchangeFile::word(kind), wanted, path));
    if (inFile.isEmpty()) {
        DialogService::instance().messageBox(
            QStringLiteral("No %1 selected for import.").arg(ExchangeFile::plural(kind)), QStringLiteral("Error"));
        return Failure;
    }
    // Imported maps to Success and ImportedWithErrors to exit code 3; Failed, or any other result,
    // falls through to Failure.
    switch (ExchangeImporter(connection, kind).run(file, names)) {
    case ExchangeImporter::Result::Imported:
        return Success;
    case ExchangeImporter::Result::ImportedWithErrors:
        return ImportedWithErrors;
    case ExchangeImporter::Result::Failed:
        break;
    }
    return Failure;
}
