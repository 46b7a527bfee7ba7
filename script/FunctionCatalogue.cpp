/*
 * Reads the function list into two parallel structures: a Record for every five-line block, kept
 * for the editor, and an Entry only for blocks with a name and a count line. A name index points
 * each name at its first Entry, so a name that appears twice keeps the earlier one. lookup chooses
 * between the plain and the underscored spelling by file order. The shared instance is a
 * function-local static that loadShared fills once from the program's folder and leaves unloaded
 * after a failed read.
 */
#include "FunctionCatalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTextStream>

bool FunctionCatalogue::load(const QString &path)
{
    // Clearing before the open means a file that cannot be opened leaves an empty catalogue that
    // reports not loaded.
    clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    loadText(stream.readAll());
    return true;
}

void FunctionCatalogue::loadText(const QString &text)
{
    clear();
    QString normalised = text;
    // Removing every carriage return lets files with CRLF line endings split into the same lines
    // as LF files.
    normalised.remove(QLatin1Char('\r'));
    QStringList lines = normalised.split(QLatin1Char('\n'));
    // A final line break leaves one empty piece that is no line of the file.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (int i = 0; i < lines.size(); i += 5) {
        Record record;
        record.display = lines.value(i);
        record.name = lines.value(i + 1).trimmed().toLower();
        const QString category = lines.value(i + 3).trimmed();
        record.category = category.isEmpty() ? QChar() : category.at(0);
        record.help = lines.value(i + 4);
        // The record is appended before the name check, so a record's index and its entry's index
        // can differ once a block is skipped.
        m_records.append(record);

        // An empty name or count line adds no entry.
        int minimum = 0;
        int maximum = 0;
        if (record.name.isEmpty() || !parseCounts(lines.value(i + 2), minimum, maximum))
            continue;
        m_entries.append({record.name, minimum, maximum});
        if (!m_index.contains(record.name))
            m_index.insert(record.name, m_entries.size() - 1);
    }
    // Loaded is set even when the text held no record at all.
    m_loaded = true;
}

void FunctionCatalogue::clear()
{
    m_entries.clear();
    m_records.clear();
    m_index.clear();
    m_loaded = false;
}

int FunctionCatalogue::find(const QString &name) const
{
    return m_index.value(name, -1);
}

int FunctionCatalogue::lookup(const QString &name) const
{
    const int plain = find(name);
    if (name == QLatin1String("msgbox"))
        return plain;
    const int underscored = find(QLatin1Char('_') + name);
    if (plain < 0)
        return underscored;
    if (underscored < 0)
        return plain;
    // The earlier spelling in the file wins: with "date" at entry 40 and "_date" at entry 12, the
    // result is 12.
    return qMin(plain, underscored);
}

bool FunctionCatalogue::parseCounts(const QString &line, int &minimum, int &maximum)
{
    const QString text = line.trimmed();
    if (text.isEmpty())
        return false;
    // The search starts at index 1 so that a leading minus reads as a sign. For "-1" no dash is
    // found and both counts are -1; for "1-3" the dash is at 1. A non-numeric part gives 0 through
    // toInt, and the line still counts as parsed.
    const int dash = text.indexOf(QLatin1Char('-'), 1);
    if (dash > 0) {
        minimum = text.left(dash).trimmed().toInt();
        maximum = text.mid(dash + 1).trimmed().toInt();
    } else {
        minimum = maximum = text.toInt();
    }
    return true;
}

QString FunctionCatalogue::categoryList(QChar letter)
{
    // Upper-casing lets lower-case letters match, and a character outside Latin-1 becomes 0 and
    // falls through to "Functions: All".
    switch (letter.toUpper().toLatin1()) {
    case 'A': return QStringLiteral("Functions: Date/Time");
    case 'B': return QStringLiteral("Functions: Numbers");
    case 'C': return QStringLiteral("Functions: Inspection");
    case 'D': return QStringLiteral("Functions: Text");
    case 'E': return QStringLiteral("Functions: Form Object");
    case 'F': return QStringLiteral("Functions: List/Combo Box");
    case 'G': return QStringLiteral("Functions: Records");
    case 'H': return QStringLiteral("Functions: Program Flow");
    case 'I': return QStringLiteral("Functions: Database");
    case 'J': return QStringLiteral("Functions: Form");
    case 'K': return QStringLiteral("Functions: Database");
    case 'Z': return QStringLiteral("Functions: Program Flow");
    default: return QStringLiteral("Functions: All");
    }
}

QString FunctionCatalogue::helpForDisplay(const QString &help)
{
    QString text = help;
    text.replace(QLatin1String("{n2}"), QLatin1String("\r\n\r\n"));
    text.replace(QLatin1String("{n}"), QLatin1String("\r\n"));
    return text;
}

QString FunctionCatalogue::defaultPath()
{
    // applicationDirPath needs a QCoreApplication, so without one the current directory is used.
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                     : QDir::currentPath();
    return dir + QStringLiteral("/funct.lan");
}

FunctionCatalogue &FunctionCatalogue::shared()
{
    static FunctionCatalogue catalogue;
    return catalogue;
}

bool FunctionCatalogue::loadShared()
{
    FunctionCatalogue &catalogue = shared();
    // The file is read only while the catalogue is not loaded, so a failed read is tried again on
    // the next call.
    if (!catalogue.isLoaded())
        catalogue.load(defaultPath());
    return catalogue.isLoaded();
}
