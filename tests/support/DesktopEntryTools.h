#pragma once

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// Reading desktop entries back as a desktop launcher does, and the desktop's own tools
// (scripts/setup installs desktop-file-utils and gio).
namespace DesktopEntryTools {

// An Exec value read back: the string escapes of the file format first, then the
// argument quoting, then "%%" as a literal percent sign.
inline QStringList parseExec(const QString &value)
{
    QString text;
    for (int i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            text += next == 's' ? QChar(' ') : next == 'n' ? QChar('\n') : next == 't' ? QChar('\t')
                  : next == 'r' ? QChar('\r') : next;
        } else {
            text += value[i];
        }
    }
    QStringList words;
    int i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        QString word;
        if (text[i] == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\' && i + 1 < text.size())
                    ++i;
                word += text[i];
            }
            ++i; // the closing quote
        } else {
            for (; i < text.size() && text[i] != ' '; ++i)
                word += text[i];
        }
        words << word.replace("%%", "%");
    }
    return words;
}

// The value of one key of a desktop entry file ("" when absent).
inline QString value(const QString &path, const QString &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    for (const QString &line : QString::fromUtf8(file.readAll()).split('\n')) {
        if (line.startsWith(key + '='))
            return line.mid(key.size() + 1);
    }
    return QString();
}

// A program of the desktop tools; fails the test clearly when it is not installed.
inline QString tool(const QString &name, const char *package)
{
    const QString path = QStandardPaths::findExecutable(name);
    EXPECT_FALSE(path.isEmpty()) << name.toStdString() << " is missing: run scripts/setup (Debian package "
                                 << package << ")";
    return path;
}

// desktop-file-validate's verdict: "" when the file is valid, else its output.
inline QString validate(const QString &path)
{
    const QString program = tool("desktop-file-validate", "desktop-file-utils");
    if (program.isEmpty())
        return QStringLiteral("desktop-file-validate is missing");
    QProcess p;
    p.start(program, {"--no-hints", path});
    if (!p.waitForFinished(20000))
        return QStringLiteral("desktop-file-validate did not finish");
    const QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
    if (p.exitCode() != 0)
        return out.isEmpty() ? QStringLiteral("exit status %1").arg(p.exitCode()) : out;
    return out.contains("error") ? out : QString();
}

// Starts a desktop entry the way a desktop does (gio launch); true when gio ran it.
inline bool launch(const QString &path)
{
    const QString program = tool("gio", "libglib2.0-bin");
    if (program.isEmpty())
        return false;
    QProcess p;
    p.start(program, {"launch", path});
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace DesktopEntryTools
