#include "Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

bool Shell::startProgram(const QString &program, const QStringList &arguments)
{
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, arguments);
}

bool Shell::openDocument(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QUrl url(path);
    // A scheme of one letter would be a drive, not a URL.
    const bool isUrl = url.isValid() && url.scheme().size() > 1 && url.scheme() != QLatin1String("file");
    if (isUrl)
        return QDesktopServices::openUrl(url);
    const QString local = url.scheme() == QLatin1String("file") ? url.toLocalFile() : path;
    if (!QFileInfo::exists(local))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(local).absoluteFilePath()));
}

QString Shell::applicationsFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return QString();
    return folder;
}

QString Shell::desktopEscape(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\r': out += QLatin1String("\\r"); break;
        default: out += c;
        }
    }
    // A leading blank would be taken as part of the separator after "=".
    if (out.startsWith(QLatin1Char(' ')))
        out.replace(0, 1, QLatin1String("\\s"));
    return out;
}

namespace {

// Characters that oblige an Exec argument to be quoted.
bool isReserved(QChar c)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return reserved.contains(c) || c.unicode() == '\r';
}

// One argument as the Exec key's own quoting wants it (before the string escapes).
QString quoteArgument(const QString &argument)
{
    bool needsQuotes = argument.isEmpty();
    for (const QChar c : argument)
        needsQuotes = needsQuotes || isReserved(c);
    QString out;
    if (needsQuotes)
        out += QLatin1Char('"');
    for (const QChar c : argument) {
        if (needsQuotes && (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')
                            || c == QLatin1Char('\\')))
            out += QLatin1Char('\\');
        // A lone % would start a field code.
        if (c == QLatin1Char('%'))
            out += QLatin1Char('%');
        out += c;
    }
    if (needsQuotes)
        out += QLatin1Char('"');
    return out;
}

} // namespace

QString Shell::desktopExecLine(const QString &program, const QStringList &arguments)
{
    QStringList words;
    words << quoteArgument(program);
    for (const QString &argument : arguments)
        words << quoteArgument(argument);
    // The quoting above comes first; the string escapes of the file format apply on top.
    return desktopEscape(words.join(QLatin1Char(' ')));
}

QString Shell::desktopEntry(const QString &name, const QString &program, const QStringList &arguments)
{
    QString entry;
    entry += QLatin1String("[Desktop Entry]\n");
    entry += QLatin1String("Type=Application\n");
    entry += QLatin1String("Version=1.0\n");
    entry += QLatin1String("Name=") + desktopEscape(name) + QLatin1Char('\n');
    entry += QLatin1String("Exec=") + desktopExecLine(program, arguments) + QLatin1Char('\n');
    entry += QLatin1String("Terminal=false\n");
    return entry;
}

bool Shell::writeDesktopShortcut(const QString &filePath, const QString &name,
                                 const QString &program, const QStringList &arguments)
{
    if (filePath.isEmpty() || program.isEmpty())
        return false;
    const QString entry = desktopEntry(name, program, arguments);

    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(entry.toUtf8());
    if (!file.commit())
        return false;
    // Desktop launchers want their entries executable before they trust them.
    QFile::setPermissions(filePath, QFile::permissions(filePath) | QFileDevice::ExeOwner
                                        | QFileDevice::ExeUser);
    return true;
}
