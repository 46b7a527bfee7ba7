/*
 * Runs the Import and Export menu commands for one kind of exchange file. Each command shows a
 * file dialog first, then the selection dialog over the available names, then hands the chosen
 * items to an ExchangeExporter or ExchangeImporter. Export asks for the path before listing stored
 * names. Import must read and parse the whole file before its names can be offered. A step that is
 * cancelled or fails ends the command with false, and no later step runs.
 */
#include "ExchangeCommands.h"

#include "DialogService.h"
#include "ExchangeExporter.h"
#include "ExchangeImporter.h"

namespace {

// Used in dialog titles; every kind other than Forms gives "Query".
QString titleWord(ExchangeFile::Kind kind)
{
    return kind == ExchangeFile::Kind::Forms ? QStringLiteral("Form") : QStringLiteral("Query");
}

} // namespace

ExchangeCommands::ExchangeCommands(CDBConnection &connection, ExchangeFile::Kind kind)
    : m_connection(connection), m_kind(kind)
{
}

// The selection dialog; refuses an empty choice. False when nothing is to be done.
bool ExchangeCommands::choose(const QString &verb, const QStringList &available, QStringList &chosen) const
{
    DialogService &dialogs = DialogService::instance();
    const QString plural = ExchangeFile::plural(m_kind);
    chosen.clear();
    // False when the user cancels; chosen was cleared above, so a cancel leaves it empty.
    if (!dialogs.selectItemsWithPrompt(verb == QLatin1String("export") ? QStringLiteral("Export")
                                                                      : QStringLiteral("Import"),
                                       QStringLiteral("Select the %1 to %2.").arg(plural, verb), available,
                                       chosen))
        return false;
    if (!chosen.isEmpty())
        return true;
    dialogs.messageBox(QStringLiteral("No %1 selected for %2.").arg(plural, verb), QStringLiteral("Error"),
                       MsgIcon::Exclamation);
    return false;
}

bool ExchangeCommands::exportToFile()
{
    const QString path = DialogService::instance().saveFileName(
        QStringLiteral("DOR - Export ") + titleWord(m_kind), ExchangeFile::fileFilter(m_kind),
        ExchangeFile::extension(m_kind));
    if (path.isEmpty())
        return false;
    QStringList chosen;
    if (!choose(QStringLiteral("export"), ExchangeExporter::storedNames(m_connection, m_kind), chosen))
        return false;
    return ExchangeExporter(m_connection, m_kind).run(path, chosen);
}

bool ExchangeCommands::importFromFile()
{
    DialogService &dialogs = DialogService::instance();
    const QString path = dialogs.openFileName(QStringLiteral("DOR - Import ") + titleWord(m_kind),
                                              ExchangeFile::fileFilter(m_kind), ExchangeFile::extension(m_kind));
    if (path.isEmpty())
        return false;
    ExchangeFile file;
    // read parses the whole file before any name is shown, so a file of the wrong kind or one that
    // is not text is refused here.
    if (!file.read(path, m_kind)) {
        dialogs.messageBox(m_kind == ExchangeFile::Kind::Forms ? QStringLiteral("Unable to open form file!")
                                                               : QStringLiteral("Unable to open query file!"),
                           QStringLiteral("Error!"), MsgIcon::Exclamation);
        return false;
    }
    QStringList chosen;
    if (!choose(QStringLiteral("import"), file.names(), chosen))
        return false;
    // An import that counted errors still gives true; only Failed gives false.
    return ExchangeImporter(m_connection, m_kind).run(file, chosen) != ExchangeImporter::Result::Failed;
}
