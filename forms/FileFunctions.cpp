/*
 * Provides two file script functions. _dbpath reports the session's database file as an absolute
 * path. _copyfile validates its five arguments, refuses copies onto the source or onto the open
 * database, optionally flushes the connection, applies the overwrite mode and then copies through
 * copyWhole. Path comparisons go through samePathKey, so different spellings of one existing file
 * compare equal.
 */
#include "FileFunctions.h"

#include "CDBConnection.h"
#include "DialogService.h"
#include "FormFunctionChecks.h"
#include "FormSession.h"
#include "ScriptHost.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
const QString kOne = QStringLiteral("1");
const QString kZero = QStringLiteral("0");

// The path as one file is named whatever way it is written.
QString samePathKey(const QString &path)
{
    // canonicalFilePath resolves links but is empty for a file that does not exist. A destination
    // that is not there yet therefore falls back to its absolute path.
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

bool copyWhole(const QString &source, const QString &destination)
{
    // The copy streams through QSaveFile, which writes to a temporary file and replaces the
    // destination only on commit. Any read or write failure cancels the copy, leaving an existing
    // destination as it was.
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    char buffer[1 << 16];
    for (;;) {
        const qint64 read = in.read(buffer, sizeof buffer);
        if (read < 0) {
            out.cancelWriting();
            return false;
        }
        // A read of 0 means end of file, so an empty source commits an empty destination.
        if (read == 0)
            break;
        if (out.write(buffer, read) != read) {
            out.cancelWriting();
            return false;
        }
    }
    return out.commit();
}
} // namespace

void FileFunctions::addTo(FormFunctionTable &table)
{
    table.add(QStringLiteral("_dbpath"), [this](Interpreter &, const ScriptArgs &, QString &result, QString &) {
        const QString path = m_session.databasePath();
        // An empty database path gives an empty result instead of being passed to QFileInfo.
        result = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    });
    table.add(QStringLiteral("_copyfile"), [this](Interpreter &, const ScriptArgs &args, QString &result,
                                                  QString &error) { copyFile(args, result, error); });
}

void FileFunctions::copyFile(const ScriptArgs &args, QString &result, QString &error)
{
    // Unlike the mode and flags, the two paths are used untrimmed.
    const QString source = args.at(0);
    const QString destination = args.at(1);
    const QString mode = args.at(2).trimmed();
    bool tell = false;
    bool flush = false;
    if (mode != QLatin1String("0") && mode != QLatin1String("1") && mode != QLatin1String("2")) {
        error = QStringLiteral("Parameter 3 must be 2, 1 or 0");
        return;
    }
    if (!FormFunctionChecks::flag(args.at(3).trimmed(), tell)) {
        error = QStringLiteral("Parameter 4 must be 1 or 0");
        return;
    }
    if (!FormFunctionChecks::flag(args.at(4).trimmed(), flush)) {
        error = QStringLiteral("Parameter 5 must be 1 or 0");
        return;
    }
    // This check comes before result is set, so copying a file onto itself is a script error
    // rather than a "0" result.
    if (samePathKey(source) == samePathKey(destination)) {
        error = QStringLiteral("Source file and destination file cannot be the same!");
        return;
    }
    // From here on, every early return leaves "0".
    result = kZero;
    // The lambda only shows a message when showMessages was 1; result is already "0".
    const auto failed = [&] {
        if (tell)
            DialogService::instance().messageBox(QStringLiteral("Copy failed. File '%1' was NOT copied to '%2'")
                                                     .arg(source, destination),
                                                 QStringLiteral("Copy failed"), MsgIcon::Stop, MsgButtons::Ok);
    };
    const QString database = m_session.databasePath();
    // Overwriting the open database is refused like any other failed copy. Without a database path
    // this check is skipped.
    if (!database.isEmpty() && samePathKey(destination) == samePathKey(database)) {
        failed();
        return;
    }
    // A failed flush shows its message even when showMessages is 0.
    if (flush && !m_session.connection().flushVolume()) {
        DialogService::instance().messageBox(QStringLiteral("Fatal error. Could not create DB object!"),
                                             QStringLiteral("File Copy Error!"), MsgIcon::Stop, MsgButtons::Ok);
        return;
    }
    const bool exists = QFileInfo::exists(destination);
    // Mode 0 refuses an existing destination before the write permission is sought, so the user is
    // never asked about a copy that cannot happen.
    if (exists && mode == QLatin1String("0")) {
        failed();
        return;
    }
    if (!ScriptHost::mayWriteFile(database, destination, error))
        return;
    // In mode 2, answering anything but Yes returns "0" without the failure message.
    if (exists && mode == QLatin1String("2")
        && DialogService::instance().messageBox(
               QStringLiteral("File '%1' already exists. Overwrite the file?").arg(destination),
               QStringLiteral("Overwrite?"), MsgIcon::Question, MsgButtons::YesNo)
               != MsgAnswer::Yes)
        return;
    if (!copyWhole(source, destination)) {
        failed();
        return;
    }
    result = kOne;
}
