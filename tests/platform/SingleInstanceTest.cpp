/*
 * Tests SingleInstance by running a helper program, whose path comes from SINGLEINSTANCE_HELPER,
 * in separate processes and reading its exit code and standard output. The helper takes a mode and
 * a key. In "first" mode it prints "listening" once ready and then prints each command line handed
 * to it. A "second" start either hands its line over and ends, or prints whether it became "first"
 * or a "further" instance. Server naming and window raising are tested in-process.
 */
#include "SingleInstance.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QProcess>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// Every test uses its own key, so runs side by side never meet.
QString freshKey()
{
    return QStringLiteral("test|") + QUuid::createUuid().toString();
}

struct HelperRun {
    // -100 remains when the helper does not finish within 60 s, because the helper is then killed
    // and this value is returned unchanged.
    int exitCode = -100;
    QString output;
};

HelperRun runHelper(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(SINGLEINSTANCE_HELPER), arguments);
    HelperRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    // trimmed() removes the trailing newline so the output compares against plain words.
    run.output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    return run;
}

// Starts a first instance and waits until it listens.
bool startFirst(QProcess &process, const QStringList &arguments)
{
    process.start(QStringLiteral(SINGLEINSTANCE_HELPER), arguments);
    if (!process.waitForStarted(60000))
        return false;
    // readLine is only read once a whole line is buffered; otherwise the loop waits up to 60 s for
    // more output each time.
    while (!process.canReadLine())
        if (!process.waitForReadyRead(60000))
            return false;
    return process.readLine().trimmed() == "listening";
}

QString hex(const char *text)
{
    // Hex encoding turns a line with newlines or non-ASCII text into one plain token on one output
    // line. An empty line gives an empty token.
    return QString::fromLatin1(QByteArray(text).toHex());
}

} // namespace

TEST(SingleInstance, SecondStartHandsItsCommandLineToTheFirstAndEnds)
{
    const QString key = freshKey();
    QProcess first;
    ASSERT_TRUE(startFirst(first, {"first", key, "3"}));

    const char *lines[] = {"/home/ann/my stock.cdb /t Orders", "", "Ärger\nzwei Zeilen"};
    for (const char *line : lines) {
        const HelperRun second = runHelper({"second", key, QString::fromUtf8(line)});
        // The exit code -1 is read back as 255 because the process exit status keeps only its low
        // 8 bits.
        EXPECT_EQ(second.exitCode, 255) << "ends with -1; said: " << second.output.toStdString();
        EXPECT_EQ(second.output, "");
    }

    ASSERT_TRUE(first.waitForFinished(60000));
    EXPECT_EQ(first.exitCode(), 0);
    const QStringList received = QString::fromUtf8(first.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // The empty command line arrives as "activated:" with nothing after the colon.
    EXPECT_EQ(received, (QStringList{"activated:" + hex(lines[0]), "activated:",
                                     "activated:" + hex(lines[2])}));
}

TEST(SingleInstance, WithoutARunningInstanceTheStartIsTheFirst)
{
    const QString key = freshKey();
    const HelperRun alone = runHelper({"second", key, "/data/a.cdb"});
    EXPECT_EQ(alone.exitCode, 0);
    EXPECT_EQ(alone.output, "first");
    // The instance ended, so the next start is the first again.
    EXPECT_EQ(runHelper({"second", key, ""}).output, "first");
}

TEST(SingleInstance, InstanceThatCrashedLeavesNoObstacle)
{
    const QString key = freshKey();
    QProcess first;
    ASSERT_TRUE(startFirst(first, {"first", key, "1"}));
    first.kill(); // no clean-up: its lock and socket stay behind
    ASSERT_TRUE(first.waitForFinished(60000));

    const HelperRun next = runHelper({"second", key, "/data/a.cdb"});
    EXPECT_EQ(next.exitCode, 0);
    // Even with the killed instance's lock and socket left behind, the next start reports itself
    // as the first instance.
    EXPECT_EQ(next.output, "first") << "it can listen in the crashed one's place";
}

TEST(SingleInstance, FirstThatDoesNotAnswerIsLeftAloneAfterThreeTries)
{
    const QString key = freshKey();
    QProcess hung;
    ASSERT_TRUE(startFirst(hung, {"hang", key}));

    // The "hang" instance listens but never answers, so the new start gives up and runs as a
    // further instance.
    const HelperRun next = runHelper({"second", key, "/data/a.cdb"});
    EXPECT_EQ(next.exitCode, 0) << "starts as a further instance";
    EXPECT_EQ(next.output, "further");

    // Closing the hung helper's standard input is followed by a check that it finishes.
    hung.closeWriteChannel();
    EXPECT_TRUE(hung.waitForFinished(60000));
}

TEST(SingleInstance, NamesDependOnTheKey)
{
    EXPECT_EQ(SingleInstance("a").serverName(), SingleInstance("a").serverName());
    EXPECT_NE(SingleInstance("a").serverName(), SingleInstance("b").serverName());
    // A default-constructed object uses defaultKey(), which begins with the program's own path.
    EXPECT_EQ(SingleInstance().serverName(), SingleInstance(SingleInstance::defaultKey()).serverName());
    EXPECT_TRUE(SingleInstance::defaultKey().startsWith(QCoreApplication::applicationFilePath()));
}

TEST(SingleInstance, RaisingPrefersTheModalWindow)
{
    QWidget frame;
    frame.setWindowTitle("Dorvane.");
    frame.show();
    QDialog modal(&frame);
    modal.setModal(true);
    modal.show();
    QWidget other;
    other.show();
    // Another window is made active first, so the check shows that raiseActiveWindow moves
    // activation to the modal dialog rather than to its frame.
    other.activateWindow();
    QApplication::processEvents();

    SingleInstance::raiseActiveWindow();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &modal);
}
