/*
 * Walks the user through making a shortcut to a table, query or form. It reads the programs folder
 * from settings and first checks, with a name-less ShortcutFile, that the database path and item
 * name survive the launcher's arguments. Only then does it ask for confirmation, a shortcut name
 * and, for tables, the view. It builds the real ShortcutFile with the command's launcher, confirms
 * any overwrite and writes it. Every refusal, Cancel or failure returns an empty string; success
 * returns the written file's path.
 */
#include "ShortcutCommand.h"

#include "DialogService.h"
#include "SettingsKey.h"
#include "ShortcutFile.h"

#include <QFileInfo>

namespace {

const QString kErrorTitle = QStringLiteral("Error!");

// Every prompt of this file goes through the dialog service singleton; the button set defaults to
// a single Ok.
MsgAnswer message(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons = MsgButtons::Ok)
{
    return DialogService::instance().messageBox(text, title, icon, buttons);
}

} // namespace

// The launcher starts as ShortcutFile's default and can be replaced through setLauncher before
// run; run hands it to the file it writes.
ShortcutCommand::ShortcutCommand(Kind kind, const QString &databasePath, const QString &itemName)
    : m_kind(kind)
    // Desktop launchers start programs in the home folder: the path must not be relative.
    , m_databasePath(databasePath.isEmpty() ? QString() : QFileInfo(databasePath).absoluteFilePath())
    , m_itemName(itemName)
    , m_launcher(ShortcutFile::defaultLauncher())
{
}

// The switch covers each enumerator, so the trailing empty string is reached only for a value
// outside Kind.
QString ShortcutCommand::kindWord(Kind kind)
{
    switch (kind) {
    case Kind::Table: return QStringLiteral("table");
    case Kind::Query: return QStringLiteral("query");
    case Kind::Form: return QStringLiteral("form");
    }
    return QString();
}

QString ShortcutCommand::defaultShortcutName(Kind kind)
{
    switch (kind) {
    case Kind::Table: return QStringLiteral("My Table");
    case Kind::Query: return QStringLiteral("My Query");
    case Kind::Form: return QStringLiteral("My Form");
    }
    return QString();
}

// Loops until the trimmed answer is non-empty or the box is cancelled. The default name is put
// back each round, so after an answer of "   " (trimmed to "") the warning appears and the box
// reopens on "My Table" again. Returns false only on Cancel.
bool ShortcutCommand::askShortcutName(QString &name) const
{
    for (;;) {
        name = defaultShortcutName(m_kind);
        if (!DialogService::instance().inputBox(QStringLiteral("Enter Shortcut Name:"),
                                                QStringLiteral("Enter the name of the shortcut to create:"), name))
            return false;
        // Blanks at the ends would only make a file name that looks like another.
        name = name.trimmed();
        if (!name.isEmpty())
            return true;
        message(QStringLiteral("Please enter a name for the shortcut."), QStringLiteral("Enter Shortcut Name:"),
                MsgIcon::Exclamation);
    }
}

// The checks that need no user input (settings, arguments) come before any question, so an
// impossible shortcut is refused without making the user answer first.
QString ShortcutCommand::run()
{
    // The key is closed right after reading so no settings handle stays open through the dialogs
    // that follow.
    SettingsKey key;
    const QString folder = key.readString(QStringLiteral("ProgramsPath"));
    key.close();
    if (folder.isEmpty()) {
        message(QStringLiteral("Could not determine start menu path! Please restart Dorvane and try again"),
                kErrorTitle, MsgIcon::Stop);
        return QString();
    }

    // The main program could not tell such a path or name from the switch: the shortcut
    // would open something else, so none is made (before any question is asked).
    const CommandLine::Mode firstMode = m_kind == Kind::Table ? CommandLine::TableView
                                      : m_kind == Kind::Query ? CommandLine::Query
                                                              : CommandLine::Form;
    // The probe needs no shortcut name, since readsBack looks only at the arguments. A table is
    // probed as TableView; if the user later picks single-record view, write() runs readsBack
    // again on that mode.
    if (!ShortcutFile(folder, QString(), m_databasePath, firstMode, m_itemName).readsBack()) {
        message(QStringLiteral("A shortcut cannot point to the %1 (%2): the database path or the name holds "
                               "a blank, a slash, a letter and a blank, or blanks at its ends, and the "
                               "shortcut's command line could not tell them from its switch.")
                    .arg(kindWord(m_kind), m_itemName),
                kErrorTitle, MsgIcon::Exclamation);
        return QString();
    }

    // The kind word fills both the question and, earlier, the refusal message, so each reads
    // "table", "query" or "form".
    const QString word = kindWord(m_kind);
    const QString question =
        QStringLiteral("This command allows Dorvane to create a shortcut to the selected ") + word
        + QStringLiteral(" (") + m_itemName
        + QStringLiteral(") and place it in the programs list (Start>Programs) on your PocketPC (") + folder
        + QStringLiteral("). Tapping the shortcut will load Dorvane to the ") + word
        + QStringLiteral(" that the shortcut points ") + QStringLiteral("to.\n\nWould you like to continue?");
    // Anything but Yes, including a closed box, ends the command with nothing written.
    if (message(question, QStringLiteral("Create Shortcut?"), MsgIcon::Question, MsgButtons::YesNo)
        != MsgAnswer::Yes)
        return QString();

    QString shortcutName;
    if (!askShortcutName(shortcutName))
        return QString();

    // Queries and forms keep the probed mode; only a table's mode can change below.
    CommandLine::Mode mode = firstMode;
    if (m_kind == Kind::Table) {
        const MsgAnswer view = message(
            QStringLiteral("Would you like the selected table (") + m_itemName
                + QStringLiteral(") to load in Table View?\n\nPress YES for Table View\n\nor\n\n"
                                 "Press NO for Single Record View"),
            QStringLiteral("Table or Single View?"), MsgIcon::Question, MsgButtons::YesNoCancel);
        if (view == MsgAnswer::Cancel)
            return QString();
        // Yes gives TableView and No gives SingleRecord; Cancel has already returned above.
        mode = view == MsgAnswer::Yes ? CommandLine::TableView : CommandLine::SingleRecord;
    }

    // This file is built with the user's name, unlike the probe, so it can have a path to check
    // and write.
    ShortcutFile file(folder, shortcutName, m_databasePath, mode, m_itemName);
    // Without this line the file would keep ShortcutFile's own default rather than a launcher set
    // on this command.
    file.setLauncher(m_launcher);
    // The old shortcut is replaced only once the new one is complete, so a failed write
    // keeps it.
    if (file.exists()
        && message(QStringLiteral("Shortcut already exists. Overwrite shortcut?"), QStringLiteral("Overwrite shortcut?"),
                   MsgIcon::Question, MsgButtons::YesNo)
               != MsgAnswer::Yes)
        return QString();

    // write() also refuses a name that cannot be a file of the folder. For example, "a/b" gives an
    // empty filePath, so exists() is false and no overwrite question comes, but the write then
    // fails here.
    if (!file.write()) {
        message(QStringLiteral("Create shortcut file failed."), kErrorTitle, MsgIcon::Exclamation);
        return QString();
    }
    message(QStringLiteral("Shortcut created successfully!\nIf you would like to delete this shortcut, use File "
                           "Explorer to remove it from the \"")
                + folder
                + QStringLiteral("\" folder.\n\nNote that Dorvane must not be running in the background in order "
                                 "for the shortcut to work."),
            QStringLiteral("Success!"), MsgIcon::Information);
    // The path is rebuilt from folder and name; after a successful write it is never empty.
    return file.filePath();
}
