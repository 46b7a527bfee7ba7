/*
 * Tests that event code of an open database asks through a choice prompt before it starts a
 * program, deletes a file or writes one, and that a refusal turns the call into an error. The
 * fixture puts a RecordingHost in place as the script host, so exec calls are recorded instead of
 * run. It also opens People and creates doomed.txt, whose path the code reads as $2. Answers
 * queued on dialogs decide each prompt, and askText rebuilds the expected question so it can be
 * compared.
 */
#include "FormFunctionsFixture.h"

#include "CodePermission.h"
#include "ScriptHost.h"

#include <QFile>

namespace {

// Records each requested start as "program|parameters" and reports success, so a test can compare
// the list of starts without launching anything.
class RecordingHost : public ScriptHost {
public:
    bool startProgram(const QString &program, const QString &parameters) override
    {
        started << program + QLatin1Char('|') + parameters;
        return true;
    }
    QStringList started;
};

// Code of a database that starts a program or changes a file asks first; "always" is kept
// for the database file, "once" is not, and a refusal fails the call.
class CodePermissionTest : public FormFunctionsFixture {
protected:
    void SetUp() override
    {
        FormFunctionsFixture::SetUp();
        // TearDown sets the instance back to null because host is a member of this fixture and is
        // destroyed with it.
        ScriptHost::setInstance(&host);
        ASSERT_TRUE(openPeople());
        doomed = files.filePath("doomed.txt");
        // Opening with WriteOnly creates the file empty; the delete and copy tests need it to
        // exist first.
        for (const QString &path : {doomed}) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        ScriptVariables::set(u"2", doomed);
    }
    void TearDown() override
    {
        ScriptHost::setInstance(nullptr);
        FormFunctionsFixture::TearDown();
    }
    QString askText(const QString &action, const QString &what) const
    {
        // For example, action "start the program" with what "/bin/echo -n hi"; db.path() is the
        // database file that an "always" answer is kept for.
        return QStringLiteral("The event code of the database\n%1\nwants to %2\n%3\n\nCode from a database you did "
                              "not make yourself can harm your computer. Allow it?")
            .arg(db.path(), action, what);
    }
    // Only Choice prompts go in, each as "title|text", so any message boxes the code shows are
    // left out of the comparison.
    QStringList choicePrompts() const
    {
        QStringList out;
        for (const ScriptedDialogService::Prompt &p : dialogs.prompts())
            if (p.kind == ScriptedDialogService::Kind::Choice)
                out << p.title + QLatin1Char('|') + p.text;
        return out;
    }

    RecordingHost host;
    QString doomed;
};

TEST_F(CodePermissionTest, StartingAProgramAsksAndKeepsAnAlways)
{
    // A single AlwaysAllow answer is queued, yet two exec calls run; the single prompt shows that
    // the second call used the kept permission. The parameter string is passed through whole, so
    // "" gives "/bin/true|".
    dialogs.answerChoice(CodePermission::AlwaysAllow);
    EXPECT_EQ(run("exec(\"/bin/echo\", \"-n hi\")\r\nexec(\"/bin/true\", \"\")"), 0);
    EXPECT_EQ(host.started, QStringList({"/bin/echo|-n hi", "/bin/true|"}));
    ASSERT_EQ(dialogs.prompts().size(), 1);
    const ScriptedDialogService::Prompt &prompt = dialogs.prompts().first();
    EXPECT_EQ(prompt.title, "Event Code Permission");
    EXPECT_EQ(prompt.text, askText("start the program", "/bin/echo -n hi"));
    EXPECT_EQ(prompt.items, QStringList({"Allow Once", "Always Allow for This Database", "Refuse"}));
    EXPECT_EQ(prompt.icon, MsgIcon::Exclamation);

    // Kept for the database file: another form view of it does not ask, and deleting
    // files is a permission of its own.
    window.reset();
    // A new form view of the same file starts a third program without a prompt, because the
    // permission is kept by database path and not by window.
    ASSERT_TRUE(openPeople());
    EXPECT_EQ(run("exec(\"/bin/true\", \"\")"), 0);
    EXPECT_EQ(host.started.size(), 3);
    EXPECT_TRUE(CodePermission::isAlwaysAllowed(CodePermission::Reach::StartProgram, db.path()));
    EXPECT_FALSE(CodePermission::isAlwaysAllowed(CodePermission::Reach::ChangeFiles, db.path()));
}

TEST_F(CodePermissionTest, OnceAllowsOneCallAndARefusalFailsIt)
{
    dialogs.answerChoice(CodePermission::AllowOnce);
    check({"$1 = _delfile($2)", "1"});
    EXPECT_FALSE(QFile::exists(doomed));

    QFile(doomed).open(QIODevice::WriteOnly);
    // After a refusal _delfile gives the "!Error" text instead of 1, and the file is left in
    // place.
    dialogs.answerChoice(CodePermission::Refuse);
    check({"$1 = _delfile($2)", qPrintable(QStringLiteral("!Error in '_delfile' function. Refused: the code of this "
                                                          "database may not delete the file '%1'.")
                                               .arg(doomed))});
    EXPECT_TRUE(QFile::exists(doomed));

    // A box closed without a choice refuses too; refusals are not kept.
    dialogs.answerChoice(-1);
    check({"exec(\"/bin/true\", \"\")",
           "!Error in 'exec' function. Refused: the code of this database may not start the program '/bin/true'."});
    dialogs.answerChoice(CodePermission::AllowOnce);
    check({"exec(\"/bin/true\", \"\")", ""});
    // Four prompts, one for each call: neither "once" nor a refusal is kept.
    EXPECT_EQ(choicePrompts(), QStringList({"Event Code Permission|" + askText("delete the file", doomed),
                                            "Event Code Permission|" + askText("delete the file", doomed),
                                            "Event Code Permission|" + askText("start the program", "/bin/true"),
                                            "Event Code Permission|" + askText("start the program", "/bin/true")}));
    EXPECT_EQ(host.started, QStringList{"/bin/true|"});
}

// Writing files (a copy, a CSV export) is changing files: the same question.
TEST_F(CodePermissionTest, WritingAFileAsksTheSameWay)
{
    const QString target = files.filePath("out.csv");
    ScriptVariables::set(u"3", target);
    // The export is refused, so the target file is never created.
    dialogs.answerChoice(CodePermission::Refuse);
    check({"$1 = _exporttocsv(\"People\", $3, 0, 1, 1, \"\", \"\")",
           qPrintable(QStringLiteral("!Error in '_exporttocsv' function. Refused: the code of this database may not "
                                     "write the file '%1'.")
                          .arg(target))});
    EXPECT_FALSE(QFile::exists(target));
    dialogs.answerChoice(CodePermission::AlwaysAllow);
    // Copy and delete each return 1, so the sum is "2"; both count as changing files under the one
    // AlwaysAllow answer.
    check({"$1 = _copyfile($2, $3, 1, 0, 0) + _delfile($2)", "2"});
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_FALSE(QFile::exists(doomed));
}

} // namespace
