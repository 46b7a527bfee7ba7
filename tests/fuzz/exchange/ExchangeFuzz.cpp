// Feeds arbitrary files to the form and query file reader, and checks that what it reads
// is read again the same from a file written with every value quoted.
//   exchange_fuzz [corpus folder] -max_total_time=600

#include "ExchangeFile.h"

#include <QFile>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

// A failed condition stops the process, so the fuzzer keeps the input as a crash.
void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Each value is quoted, with its inner quotes doubled (a"b becomes "a""b"), and the values are
// joined by commas.
QString quotedLine(const QStringList &values)
{
    QStringList quoted;
    for (const QString &value : values)
        quoted << QLatin1Char('"') + QString(value).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    return quoted.join(QLatin1Char(','));
}

// The file is a UTF-16 byte-order mark followed by the text's raw UTF-16 units, with each line
// ending in \n.
QByteArray unicodeFile(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QLatin1Char('\n');
    return QByteArray("\xFF\xFE", 2)
        + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Inputs that cannot be written or that the reader refuses are skipped. An accepted input must
// give named entries whose first value is the name. Rewritten with every value quoted, it must
// read back with no problems and with the same values and object rows.
void readAndRewrite(const QString &dir, const QByteArray &bytes, ExchangeFile::Kind kind)
{
    const QString path = dir + QStringLiteral("/in");
    if (!writeFile(path, bytes))
        return;
    ExchangeFile file;
    if (!file.read(path, kind))
        return;
    QSet<QString> names;
    QStringList lines;
    for (const ExchangeFile::Entry &entry : file.entries()) {
        check(!entry.name.isEmpty() && entry.values.value(0) == entry.name);
        names.insert(entry.name);
        // Each forms entry is preceded by a "-" line.
        if (kind == ExchangeFile::Kind::Forms)
            lines << QStringLiteral("-");
        lines << quotedLine(entry.values);
        for (const QStringList &row : entry.objects)
            lines << quotedLine(row);
    }
    // The reader's list of names must be as long as the set of distinct entry names.
    check(file.names().size() == names.size());

    const QString again = dir + QStringLiteral("/again");
    if (!writeFile(again, unicodeFile(lines)))
        return;
    ExchangeFile reread;
    check(reread.read(again, kind));
    check(reread.problems() == 0);
    check(reread.entries().size() == file.entries().size());
    for (int i = 0; i < file.entries().size(); ++i) {
        check(reread.entries().at(i).values == file.entries().at(i).values);
        check(reread.entries().at(i).objects == file.entries().at(i).objects);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A single folder serves every input; its files are truncated and rewritten each time.
    static QTemporaryDir dir;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // The same bytes are tried as a forms file and as a queries file.
    readAndRewrite(dir.path(), bytes, ExchangeFile::Kind::Forms);
    readAndRewrite(dir.path(), bytes, ExchangeFile::Kind::Queries);
    return 0;
}
