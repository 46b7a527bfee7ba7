// dorvane-form shortcut: the headless way to a desktop shortcut.

#include "AppFixture.h"
#include "CommandLine.h"
#include "DesktopEntryTools.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

class ShortcutToolTest : public AppFixture {
protected:
    struct Run {
        int exitCode = -1;
        QString out;
        QString err;
    };

    // The tool is no test process: XDG_DATA_HOME keeps it out of the user's own folder.
    Run runTool(const QStringList &args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", pathOf("data"));
        QProcess p;
        p.setProcessEnvironment(env);
        // The tool is called with "shortcut" first, followed by the test's own arguments.
        p.start(DORVANE_FORM_PATH, QStringList{"shortcut"} + args);
        // The wait gives up after 30 seconds; stdout is trimmed so it compares equal to a bare
        // path.
        p.waitForFinished(30000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
                QString::fromUtf8(p.readAllStandardError())};
    }
};

TEST_F(ShortcutToolTest, WritesAValidShortcutToAnExistingTarget)
{
    const QString db = makeDatabase("my shop.cdb", {"CREATE TABLE [Order Lines] ('ID' int)",
                                                     "CREATE TABLE dSysDorvaneProcs_DoNoEdit ('ProcName' varchar(31),'SQLText' text)",
                                                     "INSERT INTO dSysDorvaneProcs_DoNoEdit VALUES (\"Q \"\"1\"\"\", \"SELECT 1\")"});
    const QString folder = pathOf("data/applications");
    struct Case {
        QStringList args;
        QString file;
        QStringList exec;
    };
    // The arguments are database, kind, item and an optional shortcut name; without a name the
    // item is used. The second case shows that "order lines" is accepted for the table "Order
    // Lines" and written exactly as given, while the file is named "Lines".
    const Case cases[] = {
        {{db, "single", "Order Lines"}, "Order Lines", {db, "/s", "Order Lines"}},
        {{db, "table", "order lines", "Lines"}, "Lines", {db, "/t", "order lines"}},
        {{db, "query", "Q \"1\"", "Q's \"1\""}, "Q's \"1\"", {db, "/q", "Q \"1\""}},
    };
    for (const Case &c : cases) {
        const Run r = runTool(c.args);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QString path = folder + "/" + c.file + ".desktop";
        // On success the tool prints the written file's path, which is inside
        // XDG_DATA_HOME/applications.
        EXPECT_EQ(r.out, path);
        EXPECT_EQ(DesktopEntryTools::validate(path), "");
        const QStringList exec = DesktopEntryTools::parseExec(DesktopEntryTools::value(path, "Exec"));
        ASSERT_FALSE(exec.isEmpty());
        // Only the launcher's file name is compared, not its directory.
        EXPECT_EQ(QFileInfo(exec.first()).fileName(), "dorvane_shrt");
        EXPECT_EQ(exec.mid(1), c.exec);
    }

    // A relative database path is written absolute.
    const QString previous = QDir::currentPath();
    // The tool starts in the test's current directory, so the relative name resolves inside m_dir;
    // the old directory is restored at once so the change does not leak into later code.
    QDir::setCurrent(m_dir.path());
    const Run relative = runTool({"my shop.cdb", "table", "Order Lines"});
    QDir::setCurrent(previous);
    ASSERT_EQ(relative.exitCode, 0) << relative.err.toStdString();
    EXPECT_EQ(DesktopEntryTools::parseExec(DesktopEntryTools::value(relative.out, "Exec")).value(1), db);
}

TEST_F(ShortcutToolTest, RefusesMissingTargetsAndWrongArguments)
{
    const QString db = makeDatabase("shop.cdb", {"CREATE TABLE [T] ('ID' int)"});
    const struct {
        QStringList args;
        int exitCode;
        const char *message;
    } cases[] = {
        {{db, "form", "Nope"}, 1, "no form named 'Nope'"},
        {{db, "query", "Nope"}, 1, "no query named 'Nope'"},
        {{db, "table", "Nope"}, 1, "no table named 'Nope'"},
        {{db, "table", "T", "../x"}, 1, "Create shortcut file failed."},
        {{db, "view", "T"}, 2, "usage:"},
        {{db, "table", "T", "a", "b"}, 2, "usage:"},
        {{pathOf("none.cdb"), "table", "T"}, 1, "cannot open the database"},
    };
    // Exit code 1 marks a missing target or a failed write and 2 a usage error; the expected text
    // is searched for in stderr.
    for (const auto &c : cases) {
        const Run r = runTool(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    }
    // None of the refused runs may leave a file in the applications folder.
    EXPECT_EQ(QDir(pathOf("data/applications")).entryList(QDir::Files), QStringList());
}

} // namespace
