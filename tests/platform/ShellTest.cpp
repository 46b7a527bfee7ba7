/*
 * Tests the Shell helpers. They build a desktop-entry Exec line from a program and its arguments,
 * write a .desktop shortcut file, return the applications folder, start a program, and open a
 * document. Exec lines are checked both by round-tripping through DesktopEntryTools::parseExec and
 * against exact escaped strings. File and process tests work inside a QTemporaryDir and read
 * results back with readAll.
 */
#include "DesktopEntryTools.h"
#include "Shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using DesktopEntryTools::parseExec;

namespace {

QString readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as "<missing>", so comparisons fail with a visible value
    // instead of an empty string.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString("<missing>");
}

} // namespace

TEST(Shell, ExecLineKeepsEveryArgumentIntact)
{
    // Each case is a program followed by its arguments, and parseExec must return the same list.
    // The cases cover spaces, quotes, backslashes, shell and field-code characters, empty
    // arguments, surrounding whitespace, newlines and non-ASCII text.
    const QStringList cases[] = {
        {"/opt/dorvane/dorvane_shrt", "/home/ann/stock.cdb /t Orders"},
        {"/opt/my apps/dorvane_shrt", "/home/ann/my db.cdb", "/q", "Sales \"2024\""},
        {"/usr/bin/dorvane_shrt", "back\\slash", "C:\\data\\x.cdb"},
        {"/usr/bin/dorvane_shrt", "$HOME", "`id`", "50%", "%f", "100%% sure"},
        {"/usr/bin/dorvane_shrt", "", "it's", "a;b|c&d", "(x)", "#1", "~", "*?", "<>"},
        {"/usr/bin/dorvane_shrt", "tab\there", "two\nlines", " lead", "trail "},
        {"/usr/bin/dorvane_shrt", "Ärger über Öl", "日本語"},
    };
    for (const QStringList &c : cases) {
        const QString exec = Shell::desktopExecLine(c.first(), c.mid(1));
        SCOPED_TRACE(exec.toStdString());
        // Newlines must be escaped because the desktop file is read line by line.
        EXPECT_FALSE(exec.contains('\n')) << "one line";
        EXPECT_EQ(parseExec(exec), c);
    }
}

TEST(Shell, ExecLineFollowsTheDesktopEntryEscapes)
{
    struct Case { QStringList args; const char *exec; };
    const Case cases[] = {
        {{"/usr/bin/dorvane_shrt", "/data/a.cdb"}, "/usr/bin/dorvane_shrt /data/a.cdb"},
        {{"/usr/bin/dorvane_shrt", "/data/a b.cdb /t T"}, "/usr/bin/dorvane_shrt \"/data/a b.cdb /t T\""},
        {{"/p", "a\"b"}, "/p \"a\\\\\"b\""},
        {{"/p", "a\\b"}, "/p \"a\\\\\\\\b\""},
        {{"/p", "$x"}, "/p \"\\\\$x\""},
        {{"/p", "`x`"}, "/p \"\\\\`x\\\\`\""},
        {{"/p", "5%"}, "/p 5%%"},
        {{"/p", ""}, "/p \"\""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Shell::desktopExecLine(c.args.first(), c.args.mid(1)), c.exec);
}

TEST(Shell, WritesACompleteDesktopEntryAndReplacesAnOldOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Weekly Sales.desktop");
    // The single argument contains spaces, so it is quoted as one word on the Exec line.
    ASSERT_TRUE(Shell::writeDesktopShortcut(path, "Weekly Sales", "/opt/dorvane/dorvane_shrt",
                                            {"/home/ann/shop.cdb /q Weekly Sales"}));
    EXPECT_EQ(readAll(path),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Version=1.0\n"
              "Name=Weekly Sales\n"
              "Exec=/opt/dorvane/dorvane_shrt \"/home/ann/shop.cdb /q Weekly Sales\"\n"
              "Terminal=false\n");
    // The written shortcut must have its executable permission set.
    EXPECT_TRUE(QFileInfo(path).isExecutable());

    // Name uses string escapes, so a newline becomes \n and a backslash becomes \\. With no
    // arguments, Exec holds only the program.
    ASSERT_TRUE(Shell::writeDesktopShortcut(path, "Two\nLines\\", "/p", {}));
    const QString second = readAll(path);
    EXPECT_TRUE(second.contains("Name=Two\\nLines\\\\\n")) << second.toStdString();
    EXPECT_TRUE(second.contains("Exec=/p\n")) << second.toStdString();
    EXPECT_FALSE(second.contains("Weekly")) << "replaced whole";
}

TEST(Shell, ShortcutThatCannotBeWrittenFailsAndLeavesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The failing cases are a missing parent folder, a path that is a folder, an empty program and
    // an empty path. The check after them requires that none leaves an entry behind.
    EXPECT_FALSE(Shell::writeDesktopShortcut(dir.filePath("missing/x.desktop"), "x", "/p", {}));
    EXPECT_FALSE(Shell::writeDesktopShortcut(dir.path(), "x", "/p", {})) << "a folder is no file";
    EXPECT_FALSE(Shell::writeDesktopShortcut(dir.filePath("x.desktop"), "x", "", {}));
    EXPECT_FALSE(Shell::writeDesktopShortcut("", "x", "/p", {}));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST(Shell, ApplicationsFolderIsTheTestLocationAndExists)
{
    const QString folder = Shell::applicationsFolder();
    ASSERT_FALSE(folder.isEmpty());
    // The returned folder is QStandardPaths' writable applications location, which is a .qttest
    // path here, and it must already exist as a folder.
    EXPECT_EQ(folder, QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation));
    EXPECT_TRUE(folder.contains(".qttest")) << folder.toStdString();
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST(Shell, StartsAProgramWithItsArgumentsUnchanged)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath("args.txt");
    const QString part = out + ".part";
    // The helper writes each argument on a line, then renames, so a complete file is seen.
    ASSERT_TRUE(Shell::startProgram("/bin/sh", {"-c", "printf '%s\\n' \"$@\" > \"$0\" && mv \"$0\" \"$1\"",
                                                part, out, "a b", "", "$HOME", "\"q\""}));
    // qWaitFor keeps the event loop running for up to 20 s while it waits for the started program
    // to produce the file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(out); }, 20000));
    // Under sh -c the part path becomes $0 and "$@" starts at the out path, so the first line is
    // that path, followed by each remaining argument. The empty line and the literal $HOME show
    // that the arguments reach the program unchanged.
    EXPECT_EQ(readAll(out), QString(out + "\na b\n\n$HOME\n\"q\"\n"));

    // A program that does not exist and an empty path must both return false.
    EXPECT_FALSE(Shell::startProgram(dir.filePath("no-such-program"), {}));
    EXPECT_FALSE(Shell::startProgram("", {}));
}

TEST(Shell, OpeningAMissingDocumentFails)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_FALSE(Shell::openDocument(dir.filePath("none.pdf")));
    // A missing document fails whether it is given as a plain path or as a file URL.
    EXPECT_FALSE(Shell::openDocument(QUrl::fromLocalFile(dir.filePath("none.pdf")).toString()));
    EXPECT_FALSE(Shell::openDocument(""));
}
