/*
 * Tests ShortcutFile, which turns a folder, a shortcut name, a database path, a CommandLine mode
 * and an item name into a .desktop entry. setLauncher() picks the program named in Exec.
 * readsBack() tells whether Exec would parse back to the same target, write() creates the file
 * only in that case, and filePath() is empty for a name that cannot stay inside the folder. The
 * written files are checked with DesktopEntryTools and with CommandLine::fromArguments.
 */
#include "DesktopEntryTools.h"
#include "Shell.h"
#include "ShortcutFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString readAll(const QString &path)
{
    QFile file(path);
    // "<missing>" never equals generated content, so an unreadable file fails the comparison
    // instead of matching an empty string.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString("<missing>");
}

TEST(ShortcutFile, EntryValidatesAndItsExecReadsBackAsTheSameTarget)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char *shortcut;
        QString database;
        CommandLine::Mode mode;
        const char *item;
    };
    const QString base = dir.path();
    // The cases mix characters that need quoting in Exec or escaping in Name: double quotes, $,
    // backquotes, %, backslashes, shell operators, glob characters, non-ASCII text, and an item
    // holding " /t " that must not be taken for a switch.
    const Case cases[] = {
        {"My Table", base + "/shop.cdb", CommandLine::TableView, "Orders"},
        {"Sales \"2024\"", base + "/My Data/ann's shop.cdb", CommandLine::Query, "Sales \"2024\""},
        {"Single", base + "/x.cdb", CommandLine::SingleRecord, "Parts list"},
        {"$HOME `id` 50%", base + "/$HOME/50% off.cdb", CommandLine::Form, "Entry $1 `id` 100%% %f"},
        {"back\\slash", base + "/back\\slash.cdb", CommandLine::Query, "a\\b\\\\c"},
        {"a;b|c&d (x) #1", base + "/~/a;b|c&d (x) #1 *?<>.cdb", CommandLine::Form, "it's ~ *? <a> | b & c; #2"},
        {"Ärger über Öl", base + "/日本語.cdb", CommandLine::TableView, "Öl /t Preise"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shortcut);
        ShortcutFile file(base, c.shortcut, c.database, c.mode, c.item);
        file.setLauncher(DORVANE_SHRT_PATH);
        ASSERT_TRUE(file.readsBack());
        ASSERT_TRUE(file.write());
        const QString path = file.filePath();
        EXPECT_EQ(path, base + "/" + c.shortcut + ".desktop");
        EXPECT_EQ(readAll(path), file.content());
        EXPECT_EQ(DesktopEntryTools::validate(path), "");
        // Name is expected to hold the shortcut name in its escaped form, not as raw text.
        EXPECT_EQ(DesktopEntryTools::value(path, "Name").toStdString(), Shell::desktopEscape(c.shortcut).toStdString());

        const QStringList exec = DesktopEntryTools::parseExec(DesktopEntryTools::value(path, "Exec"));
        // Exactly four words are expected, so no part of the target was split or merged.
        ASSERT_EQ(exec, (QStringList{DORVANE_SHRT_PATH, c.database, CommandLine::switchText(c.mode), c.item}));
        // What the launcher hands on is what the main program parses.
        const CommandLine line = CommandLine::fromArguments(exec.mid(1));
        EXPECT_EQ(line.databasePath(), c.database);
        EXPECT_EQ(line.mode(), c.mode);
        EXPECT_EQ(line.name(), c.item);
    }
}

TEST(ShortcutFile, KeepsTheFileInsideTheFolder)
{
    const struct {
        const char *name;
        const char *file;
    } cases[] = {
        {"My Form", "/apps/My Form.desktop"},
        {"it's \"x\" .hidden", "/apps/it's \"x\" .hidden.desktop"},
        {"", ""},
        {".", ""},
        {"..", ""},
        {"../../.bashrc", ""},
        {"sub/name", ""},
    };
    // A name maps to folder + "/" + name + ".desktop" only when it is not empty, not "." or "..",
    // and has no slash; a leading dot and quotes are allowed. An empty folder or a NUL character
    // in the name also gives an empty path.
    for (const auto &c : cases) {
        const ShortcutFile file("/apps", c.name, "/d.cdb", CommandLine::Form, "F");
        EXPECT_EQ(file.filePath(), c.file) << c.name;
    }
    EXPECT_EQ(ShortcutFile("", "x", "/d.cdb", CommandLine::Form, "F").filePath(), "");
    EXPECT_EQ(ShortcutFile("/apps", QString("a") + QChar(0) + "b", "/d.cdb", CommandLine::Form, "F").filePath(), "");
}

TEST(ShortcutFile, TargetsTheCommandLineCannotCarryAreRefused)
{
    const struct {
        const char *database;
        const char *item;
        bool readsBack;
    } cases[] = {
        {"/home/ann/shop.cdb", "Orders", true},
        {"/home/ann/a /b/shop.cdb", "Orders", true},    // a slash after a blank, but no word
        {"/home/ann/x /t y/shop.cdb", "Orders", false}, // taken for the switch
        {"/home/ann/shop.cdb", "Orders ", false},       // the main program trims the name
        {"/home/ann/shop.cdb", " Orders", false},
        {" /home/ann/shop.cdb", "Orders", false},
        {"/home/ann/shop.cdb", "two\nlines", false},
        {"", "Orders", false},
        {"/home/ann/shop.cdb", "", false},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // write() must succeed exactly when readsBack() does, and a refused target leaves no file; the
    // remove resets the folder for the next case.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.database) + "|" + c.item);
        ShortcutFile file(dir.path(), "S", c.database, CommandLine::TableView, c.item);
        file.setLauncher(DORVANE_SHRT_PATH);
        EXPECT_EQ(file.readsBack(), c.readsBack);
        EXPECT_EQ(file.write(), c.readsBack);
        EXPECT_EQ(QFileInfo::exists(dir.filePath("S.desktop")), c.readsBack);
        QFile::remove(dir.filePath("S.desktop"));
    }
}

TEST(ShortcutFile, WriteMakesTheFolderAndFailsWithoutALauncherOrUsableName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath("share/applications");
    ShortcutFile file(folder, "Orders", "/home/ann/shop.cdb", CommandLine::TableView, "Orders");
    // Without setLauncher the default is used, and its file name is dorvane_shrt.
    EXPECT_EQ(file.launcher(), ShortcutFile::defaultLauncher());
    EXPECT_TRUE(ShortcutFile::defaultLauncher().endsWith("/dorvane_shrt"));

    // A launcher path that does not exist makes write() fail and leaves no file behind.
    file.setLauncher(dir.filePath("no-launcher"));
    EXPECT_FALSE(file.write()) << "a shortcut that could never start is no success";
    EXPECT_FALSE(file.exists());

    file.setLauncher(DORVANE_SHRT_PATH);
    // The "share/applications" folders do not exist yet, so write() must create them; the entry is
    // also made executable.
    ASSERT_TRUE(file.write());
    EXPECT_TRUE(file.exists());
    EXPECT_TRUE(QFileInfo(file.filePath()).isExecutable());

    ShortcutFile outside(folder, "../escape", "/home/ann/shop.cdb", CommandLine::TableView, "Orders");
    outside.setLauncher(DORVANE_SHRT_PATH);
    // "../escape" would land in "share", so listing that folder's files shows that nothing was
    // written there.
    EXPECT_FALSE(outside.write());
    EXPECT_EQ(QDir(dir.filePath("share")).entryList(QDir::Files), QStringList());
}

} // namespace
