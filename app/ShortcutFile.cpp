/*
 * Describes one desktop entry and writes it. filePath derives the entry's location from folder and
 * name, arguments builds the launcher's three arguments, and readsBack parses them as the main
 * program would. write refuses unless the path is usable, the arguments read back and the launcher
 * is executable, and only then creates the folder and calls the shell helper.
 */
#include "ShortcutFile.h"

#include "Shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

ShortcutFile::ShortcutFile(const QString &folder, const QString &shortcutName, const QString &databasePath,
                           CommandLine::Mode mode, const QString &itemName)
    : m_folder(folder)
    , m_shortcutName(shortcutName)
    , m_databasePath(databasePath)
    , m_mode(mode)
    , m_itemName(itemName)
    , m_launcher(defaultLauncher())
{
}

QString ShortcutFile::defaultLauncher()
{
    // The launcher is looked up beside the running executable, not on the search path.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("dorvane_shrt"));
}

QString ShortcutFile::filePath() const
{
    // A "/" would put the file into another folder, "../x" even outside the applications folder.
    if (m_folder.isEmpty() || m_shortcutName.isEmpty() || m_shortcutName == QLatin1String(".")
        || m_shortcutName == QLatin1String("..") || m_shortcutName.contains(QLatin1Char('/'))
        || m_shortcutName.contains(QChar(0)))
        return QString();
    // For example, folder "/apps" and name "Orders" give "/apps/Orders.desktop".
    return QDir(m_folder).filePath(m_shortcutName + QStringLiteral(".desktop"));
}

bool ShortcutFile::exists() const
{
    const QString path = filePath();
    // An unusable name reports false rather than probing an empty path.
    return !path.isEmpty() && QFileInfo::exists(path);
}

QStringList ShortcutFile::arguments() const
{
    return {m_databasePath, CommandLine::switchText(m_mode), m_itemName};
}

bool ShortcutFile::readsBack() const
{
    const CommandLine line = CommandLine::fromArguments(arguments());
    // NoMode never reads back, whatever the parse gives, so a shortcut always carries a switch.
    return m_mode != CommandLine::NoMode && line.databasePath() == m_databasePath && line.mode() == m_mode
        && line.name() == m_itemName;
}

QString ShortcutFile::content() const
{
    return Shell::desktopEntry(m_shortcutName, m_launcher, arguments());
}

bool ShortcutFile::write() const
{
    const QString path = filePath();
    // Path, round trip and launcher are all checked before anything touches the disk, so a refused
    // write leaves no new folder behind.
    if (path.isEmpty() || !readsBack() || !QFileInfo(m_launcher).isExecutable())
        return false;
    // mkpath also succeeds when the folder already exists, so only a folder that cannot be made
    // stops here.
    if (!QDir().mkpath(m_folder))
        return false;
    return Shell::writeDesktopShortcut(path, m_shortcutName, m_launcher, arguments());
}
