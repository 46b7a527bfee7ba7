/*
 * Tests the QueryCommands flows for new, edit, rename and run, and QuerySource's reading of the
 * table after FROM. ScriptedEditor stands in for the query editor: it records the text each
 * opening starts with and answers from a queue, where "<cancel>" means Cancel.
 * ScriptedDialogService answers messages and name inputs in the order the commands ask. The
 * expected message lists therefore also pin the order of the questions. runSql first checks the
 * variable markers, then lets VariableDialog fill them. It opens the given Recordset only for
 * statements that return rows.
 */
#include "QueriesDatabase.h"
#include "QueryCommands.h"
#include "QuerySource.h"
#include "ScriptedDialogService.h"
#include "VariableDialog.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Plays the query editor: each opening takes the next scripted text (OK), or an
// empty optional (Cancel), and records the text it was opened on.
class ScriptedEditor {
public:
    ScriptedEditor()
    {
        QueryCommands::setEditorRunner([this](CDBConnection &, QString &sql, QWidget *) {
            opened << sql;
            if (answers.isEmpty()) {
                // An opening the test did not plan fails the test and answers Cancel, so the
                // command stops, not loops.
                ADD_FAILURE() << "unexpected query editor";
                return false;
            }
            const QString next = answers.takeFirst();
            if (next == QLatin1String("<cancel>"))
                return false;
            sql = next;
            return true;
        });
    }
    ~ScriptedEditor()
    {
        QueryCommands::setEditorRunner(nullptr);
        // Answers left over mean the command opened the editor fewer times than the test planned.
        EXPECT_TRUE(answers.isEmpty());
    }
    QStringList answers;
    QStringList opened;
};

// The variable window answered with one value for its first variable, then OK.
void answerFirstVariable(const QString &value)
{
    // The value is captured by copy because the runner outlives this call. Each caller resets the
    // runner itself once its run is done.
    VariableDialog::setRunner([value](VariableDialog &dialog) {
        dialog.setValue(0, value);
        dialog.tryAccept();
        return dialog.result();
    });
}

TEST(QueryCommands, NewQueryChecksTheNameAndSaves)
{
    QueriesDatabase db;
    db.addQuery(QStringLiteral("Old"), QStringLiteral("SELECT * FROM Staff"));
    ScriptedDialogService dialogs;
    ScriptedEditor editor;
    editor.answers << QStringLiteral("SELECT * FROM Staff WHERE Age > 40")
                   << QStringLiteral("SELECT * FROM Staff WHERE Age > 40");
    // The order of questions: the editor opens empty; Save? Cancel reopens it on the kept text;
    // Save? Yes. Then come the names: Bad"Name is refused for its quote, "old" clashes with Old,
    // and Seniors is saved.
    dialogs.answerMessage(MsgAnswer::Cancel);          // back to the editor, text kept
    dialogs.answerMessage(MsgAnswer::Yes);
    dialogs.answerInput(QStringLiteral("Bad\"Name"));
    dialogs.answerMessage();
    dialogs.answerInput(QStringLiteral("old"));         // names compare without case
    dialogs.answerMessage();
    dialogs.answerInput(QStringLiteral("Seniors"));
    QString name;
    EXPECT_TRUE(QueryCommands(db.connection()).newQuery(&name));
    EXPECT_EQ(name, QStringLiteral("Seniors"));
    EXPECT_EQ(editor.opened, (QStringList{QString(), QStringLiteral("SELECT * FROM Staff WHERE Age > 40")}));
    EXPECT_EQ(dialogs.messages(),
              (QStringList{"Save New Query?|Save new query?", "Save New Query?|Save new query?",
                           "Invalid character|The query name cannot contain quotation marks",
                           "Query already exists!|A query with that name already exists!  Please enter another name."}));
    // Prompt 2 is the name input, since prompts 0 and 1 were the two save questions.
    EXPECT_EQ(dialogs.prompts()[2].title, QStringLiteral("Save Query As..."));
    EXPECT_EQ(dialogs.prompts()[2].text, QStringLiteral("Enter a name for the query"));
    EXPECT_EQ(db.queries(), (QStringList{"Old|SELECT * FROM Staff",
                                         "Seniors|SELECT * FROM Staff WHERE Age > 40"}));
}

TEST(QueryCommands, NewQueryNoOrCancelSavesNothing)
{
    QueriesDatabase db;
    ScriptedDialogService dialogs;
    ScriptedEditor editor;
    // The first call gets No to saving. The second is cancelled in the editor, so no save question
    // is asked, and only one answer is queued.
    editor.answers << QStringLiteral("SELECT 1") << QStringLiteral("<cancel>");
    dialogs.answerMessage(MsgAnswer::No);
    EXPECT_FALSE(QueryCommands(db.connection()).newQuery());
    EXPECT_FALSE(QueryCommands(db.connection()).newQuery());
    EXPECT_TRUE(db.queries().isEmpty());
}

TEST(QueryCommands, EditSavesOnlyChangedTextOnYes)
{
    QueriesDatabase db;
    db.addQuery(QStringLiteral("Q"), QStringLiteral("SELECT * FROM Staff"));
    ScriptedDialogService dialogs;
    ScriptedEditor editor;
    // unchanged: no question at all
    editor.answers << QStringLiteral("SELECT * FROM Staff");
    // Text returned unchanged gives false without asking anything.
    EXPECT_FALSE(QueryCommands(db.connection()).editQuery(QStringLiteral("Q")));
    EXPECT_TRUE(dialogs.prompts().isEmpty());
    // No keeps the old text
    editor.answers << QStringLiteral("SELECT Name FROM Staff");
    dialogs.answerMessage(MsgAnswer::No);
    EXPECT_FALSE(QueryCommands(db.connection()).editQuery(QStringLiteral("Q")));
    EXPECT_EQ(db.queries(), QStringList{"Q|SELECT * FROM Staff"});
    // Cancel goes back to the editor, Yes saves
    editor.answers << QStringLiteral("SELECT Name FROM Staff") << QStringLiteral("SELECT Age FROM Staff");
    dialogs.answerMessage(MsgAnswer::Cancel);
    dialogs.answerMessage(MsgAnswer::Yes);
    EXPECT_TRUE(QueryCommands(db.connection()).editQuery(QStringLiteral("Q")));
    // After Cancel, the editor reopens on the edited text, not on the stored one.
    EXPECT_EQ(editor.opened.last(), QStringLiteral("SELECT Name FROM Staff"));
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Save changes?|Save changes made to query?"));
    EXPECT_EQ(db.queries(), QStringList{"Q|SELECT Age FROM Staff"});
}

TEST(QueryCommands, RenameRefusals)
{
    QueriesDatabase db;
    db.addQuery(QStringLiteral("A"), QStringLiteral("SELECT * FROM Staff"));
    db.addQuery(QStringLiteral("B"), QStringLiteral("SELECT * FROM Staff"));
    ScriptedDialogService dialogs;
    QueryCommands commands(db.connection());
    // A blank name is refused without a message; only two messages are queued for the three
    // refusals.
    EXPECT_FALSE(commands.renameQuery(QStringLiteral("A"), QStringLiteral("   ")));
    dialogs.answerMessage();
    EXPECT_FALSE(commands.renameQuery(QStringLiteral("A"), QStringLiteral("x\"y")));
    dialogs.answerMessage();
    // " b " is trimmed and, compared without case, clashes with B.
    EXPECT_FALSE(commands.renameQuery(QStringLiteral("A"), QStringLiteral(" b ")));
    EXPECT_EQ(dialogs.messages(),
              (QStringList{"Error!|Illegal name!  Name cannot contain the \" (quotation) character",
                           "Query name error|A query with that name already exists. Please use a different name."}));
    EXPECT_TRUE(commands.renameQuery(QStringLiteral("A"), QStringLiteral("  C  ")));
    // The renamed row keeps its place: C is still listed before B.
    EXPECT_EQ(db.queries(), (QStringList{"C|SELECT * FROM Staff", "B|SELECT * FROM Staff"}));
}

TEST(QueryCommands, RunChecksVariablesAndOpensTheResults)
{
    QueriesDatabase db;
    ScriptedDialogService dialogs;
    Recordset results(&db.connection());
    // "!x" has no closing marker, so the variable check fails before anything runs, and results
    // stays closed.
    QString sql = QStringLiteral("SELECT * FROM Staff WHERE Name = !x");
    dialogs.answerMessage();
    EXPECT_FALSE(QueryCommands::runSql(db.connection(), results, sql));
    EXPECT_EQ(dialogs.messages(),
              QStringList{"Variable Errors|The SQL query contains variables. However there are errors in "
                          "the variable names.  Please check over the variables."});
    EXPECT_FALSE(results.isOpen());

    sql = QStringLiteral("SELECT * FROM Staff WHERE Age > 40");
    // With no variables the SQL runs directly; only Bob is over 40.
    EXPECT_TRUE(QueryCommands::runSql(db.connection(), results, sql));
    EXPECT_EQ(results.recordCount(), 1);

    // with variables the assignment window decides
    answerFirstVariable(QStringLiteral("Ann"));
    sql = QStringLiteral("SELECT * FROM Staff WHERE Name = \"!who!\"");
    EXPECT_TRUE(QueryCommands::runSql(db.connection(), results, sql));
    VariableDialog::setRunner(nullptr);
    EXPECT_EQ(sql, QStringLiteral("SELECT * FROM Staff WHERE Name = \"Ann\""));
    EXPECT_EQ(results.source(), sql);
    EXPECT_EQ(results.recordCount(), 1);
}

// A name too long for the stored field is refused with the field's message and asked
// again; the SQL text is saved with the next name.
TEST(QueryCommands, NameTooLongIsAskedAgainKeepingTheText)
{
    QueriesDatabase db;
    ScriptedDialogService dialogs;
    ScriptedEditor editor;
    // Only one editor answer is needed: after the too-long name the text is kept, and only the
    // name is asked again.
    editor.answers << QStringLiteral("SELECT * FROM Staff WHERE Age > 40");
    dialogs.answerMessage(MsgAnswer::Yes);
    dialogs.answerInput(QString(40, QLatin1Char('n')));
    dialogs.answerMessage();
    dialogs.answerInput(QStringLiteral("Seniors"));
    QString name;
    EXPECT_TRUE(QueryCommands(db.connection()).newQuery(&name));
    EXPECT_EQ(name, QStringLiteral("Seniors"));
    EXPECT_EQ(dialogs.messages(), (QStringList{"Save New Query?|Save new query?",
                                               "Save Field Error!|Value too large for field!"}));
    EXPECT_EQ(db.queries(), QStringList{"Seniors|SELECT * FROM Staff WHERE Age > 40"});
}

// Run Query on a statement that writes: it runs once (with or without variables), says
// how many records it changed, and leaves nothing to show.
TEST(QueryCommands, StatementsThatWriteRunOnceAndSayWhatTheyDid)
{
    QueriesDatabase db;
    ScriptedDialogService dialogs;
    Recordset results(&db.connection());
    QString sql = QStringLiteral("UPDATE Staff SET Age = Age + 1");
    dialogs.answerMessage();
    // Both staff rows are changed (ages become 31 and 46). Nothing opens, so runSql returns false
    // after the message.
    EXPECT_FALSE(QueryCommands::runSql(db.connection(), results, sql));
    EXPECT_FALSE(results.isOpen());

    answerFirstVariable(QStringLiteral("Ann"));
    sql = QStringLiteral("DELETE FROM Staff WHERE Name = \"!who!\"");
    dialogs.answerMessage();
    // The variable makes this DELETE remove Ann alone, leaving Bob with his raised age.
    EXPECT_FALSE(QueryCommands::runSql(db.connection(), results, sql));
    VariableDialog::setRunner(nullptr);
    EXPECT_FALSE(results.isOpen());
    EXPECT_EQ(dialogs.messages(), (QStringList{"SQL Statement|The statement was run: 2 records affected.",
                                               "SQL Statement|The statement was run: 1 records affected."}));
    EXPECT_EQ(db.rows(QStringLiteral("SELECT * FROM Staff")), QStringList{QStringLiteral("Bob|46|Bergen")});
}

TEST(QuerySource, FindsTheTableAfterFrom)
{
    QueriesDatabase db;
    CDBConnection &c = db.connection();
    // The bracketed name comes back without brackets. Lower-case names come back as written, the
    // "from x" inside quotes is passed over, and quotes around the table are removed.
    EXPECT_EQ(QuerySource::sourceTable(c, QStringLiteral("SELECT * FROM [Town List] WHERE People > 5")),
              QStringLiteral("Town List"));
    EXPECT_EQ(QuerySource::sourceTable(c, QStringLiteral("select name from staff")), QStringLiteral("staff"));
    EXPECT_EQ(QuerySource::sourceTable(c, QStringLiteral("SELECT \"from x\" FROM \"Staff\"")),
              QStringLiteral("Staff"));
    // A table that doesn't exist and a statement with no FROM both give "!Null".
    EXPECT_EQ(QuerySource::sourceTable(c, QStringLiteral("SELECT * FROM Nowhere")), QStringLiteral("!Null"));
    EXPECT_EQ(QuerySource::sourceTable(c, QStringLiteral("SELECT 1")), QStringLiteral("!Null"));
    // Only the two user tables are listed, not the system tables. Staff comes first though it was
    // created second.
    EXPECT_EQ(QuerySource::userTables(c), (QStringList{"Staff", "Town List"}));
}

} // namespace
