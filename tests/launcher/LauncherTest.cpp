/*
 * Runs the built launcher as a separate process from a temporary directory and checks what it
 * passes on. install copies the launcher there under a chosen name, next to a shell script that
 * writes each argument it gets, ended by a NUL byte, to args.bin. run waits up to five seconds and
 * gives the launcher's exit code, and receivedArgs waits for args.bin and splits it back into
 * arguments. One test checks that arguments arrive unchanged; the other checks that a launcher
 * with another name starts nothing.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Puts a copy of the launcher, under the given name, beside a stand-in "dorvane" that
// writes each argument it receives, NUL-terminated, to args.bin.
class LauncherFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString install(const QString &launcherName)
    {
        const QString launcher = dir.filePath(launcherName);
        EXPECT_TRUE(QFile::copy(DORVANE_SHRT_PATH, launcher));
        // Execute permission is added for the owner so that the copy can be started.
        QFile::setPermissions(launcher, QFile::permissions(launcher) | QFileDevice::ExeOwner);
        QFile standIn(dir.filePath("dorvane"));
        EXPECT_TRUE(standIn.open(QIODevice::WriteOnly));
        // The script writes args.tmp first and then renames it, so args.bin only appears once it
        // is complete and the poll below never reads half a file.
        standIn.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \""
                      + dir.filePath("args.tmp").toUtf8() + "\"\nmv \""
                      + dir.filePath("args.tmp").toUtf8() + "\" \""
                      + dir.filePath("args.bin").toUtf8() + "\"\n");
        standIn.close();
        standIn.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return launcher;
    }

    int run(const QString &launcher, const QStringList &args)
    {
        QProcess p;
        p.start(launcher, args);
        EXPECT_TRUE(p.waitForFinished(5000));
        return p.exitCode();
    }

    // The arguments the stand-in received, or nullopt-like empty result after a timeout.
    bool receivedArgs(QList<QByteArray> &args)
    {
        QElapsedTimer timer;
        timer.start();
        // Checks every 20 ms for up to five seconds, since the script may still be running after
        // the launcher has exited.
        while (!QFile::exists(dir.filePath("args.bin")) && timer.elapsed() < 5000)
            QThread::msleep(20);
        QFile f(dir.filePath("args.bin"));
        if (!f.open(QIODevice::ReadOnly))
            return false;
        QByteArray all = f.readAll();
        args.clear();
        if (!all.isEmpty()) {
            // Dropping the final NUL makes split give one entry per argument: "a\0\0" becomes
            // "a\0" and splits into "a" and one empty argument. An empty file means there were no
            // arguments.
            all.chop(1);
            args = all.split('\0');
        }
        return true;
    }
};

TEST_F(LauncherFixture, PassesArgumentsByteForByte)
{
    const QString launcher = install("dorvane_shrt");
    struct Case {
        QStringList args;
    };
    const QList<Case> cases = {
        {{"/home/ann/My Data/stock.cdb", "/t", "Parts list"}},
        {{}},
        {{"", "  two  blanks ", "quote\"d", "ünïcode"}},
    };
    for (const Case &c : cases) {
        // The file is removed before each case so that the poll waits for this run's output and
        // not for the previous one's.
        QFile::remove(dir.filePath("args.bin"));
        EXPECT_EQ(run(launcher, c.args), 0);
        QList<QByteArray> got;
        ASSERT_TRUE(receivedArgs(got));
        QList<QByteArray> want;
        for (const QString &a : c.args)
            want << a.toUtf8();
        EXPECT_EQ(got, want);
    }
}

TEST_F(LauncherFixture, RenamedLauncherNeverStartsItself)
{
    const QString launcher = install("shortcut-runner");
    EXPECT_EQ(run(launcher, {"x.cdb"}), 255); // -1 as an exit status
    // Gives a script that was wrongly started time to write before the test checks that args.bin
    // never appeared.
    QThread::msleep(300);
    EXPECT_FALSE(QFile::exists(dir.filePath("args.bin")));
}

} // namespace
