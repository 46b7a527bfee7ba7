/*
 * Parses the command line a shortcut passes into a database path, a mode and a target name, and
 * can write it back out with an absolute path. parse keeps only the first blank, slash, letter,
 * blank run that has at least one character after it. Text before that run becomes the path and
 * text after it becomes the name.
 */
#include "CommandLine.h"

#include <QFileInfo>

CommandLine::CommandLine(const QString &text)
{
    parse(text);
}

CommandLine CommandLine::fromArguments(const QStringList &arguments)
{
    // Spaces inside a path survive the split into arguments: {"/home/a", "my.cdb"} becomes
    // "/home/a my.cdb".
    return CommandLine(arguments.join(QLatin1Char(' ')));
}

QString CommandLine::withAbsolutePath() const
{
    // With no path, the result starts with the blank before the switch, e.g. " /t Orders".
    QString text = m_databasePath.isEmpty() ? QString() : QFileInfo(m_databasePath).absoluteFilePath();
    if (m_mode != NoMode)
        text += QLatin1Char(' ') + switchText(m_mode) + QLatin1Char(' ') + m_name;
    return text;
}

QString CommandLine::switchText(Mode mode)
{
    switch (mode) {
    case TableView: return QStringLiteral("/t");
    case SingleRecord: return QStringLiteral("/s");
    case Query: return QStringLiteral("/q");
    case Form: return QStringLiteral("/f");
    case NoMode: break;
    }
    return QString();
}

void CommandLine::dropTarget()
{
    m_mode = NoMode;
    m_name.clear();
}

void CommandLine::clear()
{
    m_databasePath.clear();
    dropTarget();
}

CommandLine::Mode CommandLine::modeForLetter(QChar letter)
{
    // toLower lets "/T" and "/t" mean the same mode.
    switch (letter.toLower().unicode()) {
    case 't': return TableView;
    case 's': return SingleRecord;
    case 'q': return Query;
    case 'f': return Form;
    default: return NoMode;
    }
}

void CommandLine::parse(const QString &text)
{
    QString line = text.trimmed();
    line.remove(QLatin1Char('\n'));
    line.remove(QLatin1Char('\r'));
    line = line.trimmed();
    m_databasePath.clear();
    dropTarget();
    if (line.isEmpty())
        return;

    // The switch: " /x " followed by at least one more character. As the line is trimmed,
    // a character after the blank is never a blank at the very end.
    for (int i = 0; i + 4 < line.size(); ++i) {
        if (line.at(i) != QLatin1Char(' ') || line.at(i + 1) != QLatin1Char('/')
            || !line.at(i + 2).isLetter() || line.at(i + 3) != QLatin1Char(' '))
            continue;
        // For "db.cdb /t Orders", i is 6, so the path is "db.cdb", the mode is TableView and the
        // name is "Orders".
        m_databasePath = line.left(i).trimmed();
        m_mode = modeForLetter(line.at(i + 2));
        // An unknown letter such as "/x" still cuts the path at i but leaves the mode NoMode and
        // the name empty.
        if (m_mode != NoMode)
            m_name = line.mid(i + 4).trimmed();
        return;
    }
    // No switch was found, so the whole line, including any "/" inside a path, is the database
    // path.
    m_databasePath = line;
}
