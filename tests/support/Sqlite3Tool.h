#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// The stock sqlite3 program on a file (scripts/setup installs it): what other SQLite tools
// do to the files Dorvane writes.
namespace Sqlite3Tool {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// One dot-command or SQL text as an argument, or the input when command is empty.
inline Run run(const QString &file, const QString &command, const QByteArray &input = QByteArray())
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    EXPECT_FALSE(tool.isEmpty()) << "the sqlite3 program is missing: run scripts/setup";
    QProcess p;
    p.start(tool, command.isEmpty() ? QStringList{file} : QStringList{file, command});
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(p.readAllStandardError()).trimmed()};
}

// What other tools must be able to do with a file after the given writes: check, vacuum,
// dump and restore it. Returns the restored copy's path, or "" after a failure.
inline QString writeCheckVacuumDumpRestore(const QString &file, const QStringList &writes)
{
    for (const QString &write : writes) {
        const Run r = run(file, write);
        EXPECT_EQ(r.exitCode, 0) << write.toStdString() << ": " << r.err.toStdString();
        if (r.exitCode)
            return QString();
    }
    Run r = run(file, QStringLiteral("PRAGMA integrity_check"));
    EXPECT_EQ(r.out, QStringLiteral("ok")) << r.err.toStdString();
    r = run(file, QStringLiteral("VACUUM"));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const Run dump = run(file, QStringLiteral(".dump"));
    EXPECT_EQ(dump.exitCode, 0) << dump.err.toStdString();
    const QString restored = file + QStringLiteral(".restored.cdb");
    r = run(restored, QString(), dump.out.toUtf8());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    return r.exitCode == 0 && r.err.isEmpty() ? restored : QString();
}

} // namespace Sqlite3Tool
