#include "FormViewFixture.h"

#include "ToolRun.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// dorvane-script with a database, and with a form's real view offscreen.
class ScriptToolFormTest : public FormViewFixture {
protected:
    void SetUp() override
    {
        FormViewFixture::SetUp();
        FormDefinition form = peopleForm();
        add(form, FormObjectDef::TextBox, "Name", "Name");
        ASSERT_TRUE(FormStore(db.connection()).save(form));
        // The tool keeps its settings (permissions) apart from the user's.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    }

    ToolRun runTool(const QStringList &arguments, const QByteArray &code)
    {
        return ToolRun::start(QStringLiteral(DORVANE_SCRIPT_TOOL), arguments, code, environment);
    }

    QTemporaryDir config;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

TEST_F(ScriptToolFormTest, ADatabaseAloneServesTheDataFunctions)
{
    const ToolRun run = runTool({"--vars", "--db", db.path(), "-"},
                                "$1 = _count(\"SELECT * FROM [People]\")\r\n"
                                "$2 = _getrelfld(\"Name\", 2, \"ID\", \"SELECT * FROM [People]\")\r\n"
                                "recmovenext()\r\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.lines, QStringList({"[Code Execution Error!] Error in 'recmovenext' function. This function can only "
                                      "be used in the event code of a form.",
                                      "Error at line#: 3 in Code for event: OnClick", "$1 = 3", "$2 = Bruno", "-2"}));
}

TEST_F(ScriptToolFormTest, AFormRunsInItsRealViewOnTheRecordGiven)
{
    const ToolRun run = runTool({"--vars", "--db", db.path(), "--form", "People form", "--record", "2", "-"},
                                "$1 = {Name} + _recnum()\r\nrecmovenext()\r\n$2 = [Name]\r\n"
                                "setobj(\"Name\", \"Cora\")\r\nrecsave()\r\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.lines, QStringList({"$1 = Bruno2", "$2 = Carla", "0"}));
    EXPECT_EQ(db.rows("SELECT [Name] FROM [People] ORDER BY [ID]"), QStringList({"Ann", "Bruno", "Cora"}));

    // A form that is not there, or a record it does not have: the code does not run.
    const QByteArray save = "setobj(\"Name\", \"Dora\")\r\nrecsave()\r\n";
    EXPECT_EQ(runTool({"--db", db.path(), "--form", "Nope", "-"}, save).exitCode, 65);
    EXPECT_EQ(runTool({"--db", db.path(), "--form", "People form", "--record", "4", "-"}, save).exitCode, 65);
    EXPECT_EQ(db.rows("SELECT [Name] FROM [People] ORDER BY [ID]"), QStringList({"Ann", "Bruno", "Cora"}));
}

// The tool asks as the program does; its answers come from --answer once|always|refuse,
// and without one the cautious choice (refuse) is taken.
TEST_F(ScriptToolFormTest, CodeOfADatabaseAsksBeforeItDeletesAFile)
{
    const QString doomed = db.folder() + QStringLiteral("/doomed.txt");
    QFile(doomed).open(QIODevice::WriteOnly);
    const QByteArray code = QStringLiteral("$1 = _delfile(\"%1\")\r\n").arg(doomed).toUtf8();
    const QString question = QStringLiteral("[Event Code Permission] The event code of the database");

    ToolRun refused = runTool({"--vars", "--db", db.path(), "-"}, code);
    EXPECT_EQ(refused.exitCode, 2);
    ASSERT_GE(refused.lines.size(), 8);
    EXPECT_EQ(refused.lines.first(), question);
    EXPECT_TRUE(refused.lines.contains("[Event Code Permission] -> Refuse"));
    EXPECT_TRUE(QFile::exists(doomed));

    ToolRun always = runTool({"--answer", "always", "--vars", "--db", db.path(), "-"}, code);
    EXPECT_EQ(always.exitCode, 0);
    EXPECT_EQ(always.lines.mid(always.lines.size() - 2), QStringList({"$1 = 1", "0"}));
    EXPECT_FALSE(QFile::exists(doomed));

    // Kept for this database: no question the next time.
    QFile(doomed).open(QIODevice::WriteOnly);
    EXPECT_EQ(runTool({"--vars", "--db", db.path(), "-"}, code).lines, QStringList({"$1 = 1", "0"}));
}

} // namespace
