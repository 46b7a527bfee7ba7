#pragma once

#include <QString>
#include <QStringList>

// Starting programs and documents, and writing desktop shortcuts.
class Shell {
public:
    // Starts program detached with the arguments as they are; false when it cannot start.
    static bool startProgram(const QString &program, const QStringList &arguments);
    // Opens a file (or a URL such as https://...) with the desktop's program for it.
    // False for a local file that does not exist or when nothing could open it.
    static bool openDocument(const QString &path);
    // The user's applications folder, where desktop shortcuts belong; created if missing.
    static QString applicationsFolder();

    // The text of a desktop entry named name that starts program with arguments.
    static QString desktopEntry(const QString &name, const QString &program, const QStringList &arguments);
    // Writes that desktop entry at filePath. The file is replaced whole or not at all.
    static bool writeDesktopShortcut(const QString &filePath, const QString &name,
                                     const QString &program, const QStringList &arguments);
    // The Exec value for program and arguments, quoted and escaped for a desktop entry.
    static QString desktopExecLine(const QString &program, const QStringList &arguments);
    // One value of type string, escaped for a desktop entry.
    static QString desktopEscape(const QString &value);
};
