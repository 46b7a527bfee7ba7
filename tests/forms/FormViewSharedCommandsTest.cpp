/*
 * Tests the Math on Column, sort, filter and Advanced Filter/Sort commands that act on the form's
 * current object and its record SQL. openAll builds a form with two bound text boxes, a bound
 * check box, an unbound text box and a label, so every branch of the object checks can be reached.
 * Each case queues the answers it needs in the scripted dialog service first, then triggers the
 * command and compares the recorded messages or prompts. After that it checks the session's SQL,
 * record count and shown value. State carries from one step to the next within a test, so the
 * order of the steps matters.
 */
#include "FormViewFixture.h"

#include "FilterCommand.h"
#include "FormCommands.h"
#include "ResultsPage.h"

#include <QAction>

namespace {

class FormViewSharedCommandsTest : public FormViewFixture {
protected:
    // Covers every kind the checks distinguish: text boxes over a float and a text field, a check
    // box over a bit field, an unbound text box, and a label.
    bool openAll()
    {
        FormDefinition form = peopleForm();
        add(form, FormObjectDef::TextBox, "Name", "Name");
        add(form, FormObjectDef::TextBox, "Score", "Score");
        add(form, FormObjectDef::CheckBox, "Member", "Member");
        add(form, FormObjectDef::TextBox, "Unbound");
        add(form, FormObjectDef::Label, "Note");
        return open(form);
    }
    void math(const QString &objectName, int command)
    {
        // An empty name sets no current object at all, which is how the "Please select an object"
        // case is reached.
        session().setCurrentObject(objectName.isEmpty() ? nullptr : object(objectName));
        window->command(command)->trigger();
    }
    // The message boxes shown, without the wait windows.
    QStringList shown() { return dialogs.messages(); }
};

// Math on Column works over the current object's field of the form's records, after the
// checks of the object; Min and Max show the record that holds the value.
TEST_F(FormViewSharedCommandsTest, ColumnMathOnTheCurrentObject)
{
    ASSERT_TRUE(openAll());
    const struct {
        const char *object;
        int command;
        const char *message;
    } cases[] = {
        {"Score", FormCommands::CmdSum, "Sum|The sum of all records in the 'Score' field is 6.75"},
        {"Score", FormCommands::CmdAverage, "Average|The mean average of all records in the 'Score' field is 2.25"},
        {"Member", FormCommands::CmdMax, "Maximum Value:|There are 2 True values in the 'Member' field"},
        {"Member", FormCommands::CmdSum,
         "Select Correct Object|This function can only be used on Text Box or Combo Box fields."},
        {"Note", FormCommands::CmdMin,
         "Select Correct Object|This function can only be used on Text Box, Combo Box or Check Box fields."},
        {"Unbound", FormCommands::CmdSum,
         "Unbound Field|Object is unbound. Field must be bound to a field in order to perform this operation."},
        {"", FormCommands::CmdSum, "Select Correct Object|Please select an object"},
    };
    // Each case shows exactly one message box, so one default answer is queued after clearing the
    // previous case's record.
    for (const auto &c : cases) {
        dialogs.clear();
        dialogs.answerMessage();
        math(QString::fromUtf8(c.object), c.command);
        EXPECT_EQ(shown(), QStringList{QString::fromUtf8(c.message)}) << c.object;
    }

    dialogs.clear();
    dialogs.answerMessage();
    // "Carla" is the greatest name, and the form moves to its record, index 2.
    math("Name", FormCommands::CmdMax);
    EXPECT_EQ(shown(), QStringList{"Maximum Value:|The maximum value in the Name field is Carla"});
    EXPECT_EQ(session().currentIndex(), 2);
    EXPECT_EQ(value("Name"), QString("Carla"));
}

// Sorts and filters rewrite the form's SQL as the Results page does and show the first
// record; Remove Filter goes back to the source. A second filter asks how to join.
TEST_F(FormViewSharedCommandsTest, SortsAndFiltersRewriteTheFormsSql)
{
    ASSERT_TRUE(openAll());
    session().setCurrentObject(object("Name"));
    window->command(FormCommands::CmdSortDescending)->trigger();
    // The sort adds ORDER BY to the source SQL and shows the new first record.
    EXPECT_EQ(session().currentSql(), QString("SELECT * FROM [People] ORDER BY [Name] DESC"));
    EXPECT_EQ(value("Name"), QString("Carla"));

    // Queues the text "B" for the input prompt and "and" as its choice.
    dialogs.answerInputWithChoice("B", "and");
    window->command(FormCommands::CmdFilterFirst + FilterCommand::BeginsWith)->trigger();
    ASSERT_EQ(dialogs.prompts().size(), 2);
    EXPECT_EQ(dialogs.prompts().first().title, QString("Filter"));
    EXPECT_EQ(dialogs.prompts().first().text, QString("\"Name\" must begin with:"));
    EXPECT_EQ(dialogs.prompts().first().items, QStringList{"Carla"}) << "the object's text is offered";
    EXPECT_EQ(dialogs.prompts().at(1).title, QString("Filtering"));
    // The WHERE clause goes before the existing ORDER BY, so the sort survives the filter and only
    // Bruno matches.
    EXPECT_EQ(session().currentSql(),
              QString("SELECT * FROM [People] WHERE ('Name' LIKE \"B%\") ORDER BY [Name] DESC"));
    EXPECT_EQ(session().recordCount(), 1);
    EXPECT_EQ(value("Name"), QString("Bruno"));

    dialogs.clear();
    dialogs.answerInputWithChoice("Ann", "or");
    window->command(FormCommands::CmdFilterFirst + FilterCommand::Equal)->trigger();
    // Joined with "or", the second filter keeps Bruno and adds Ann, giving 2 records.
    EXPECT_EQ(session().recordCount(), 2);

    window->command(FormCommands::CmdRemoveFilter)->trigger();
    // Remove Filter restores the plain source SQL, which drops the earlier sort as well.
    EXPECT_EQ(session().currentSql(), QString("SELECT * FROM [People]"));
    EXPECT_EQ(session().recordCount(), 3);
    EXPECT_EQ(value("Name"), QString("Ann"));

    // Advanced Filter/Sort hands the form's SQL to the query builder and takes its answer.
    QString offered;
    // The handler is static, so it is cleared right after use to keep it out of later steps and
    // tests.
    ResultsPage::setAdvancedFilterHandler([&offered](QWidget *, CDBConnection &, const QString &sql, QString &result) {
        offered = sql;
        result = QStringLiteral("SELECT * FROM [People] WHERE [City] = \"Lyon\"");
        return true;
    });
    window->command(FormCommands::CmdAdvancedFilter)->trigger();
    ResultsPage::setAdvancedFilterHandler(nullptr);
    // The builder receives the SQL in force at that moment, which is unfiltered after Remove
    // Filter.
    EXPECT_EQ(offered, QString("SELECT * FROM [People]"));
    EXPECT_EQ(value("Name"), QString("Carla"));
    EXPECT_EQ(session().recordCount(), 1);
    window->command(FormCommands::CmdRemoveFilter)->trigger();

    // A check box offers the value it does not show.
    dialogs.clear();
    session().setCurrentObject(object("Member"));
    dialogs.answerInputWithChoice("-1", "and");
    window->command(FormCommands::CmdFilterFirst + FilterCommand::Equal)->trigger();
    // The record shown is Ann, whose check box is set, yet "0" is offered. Filtering on -1 keeps
    // Ann and Carla.
    EXPECT_EQ(dialogs.prompts().first().items, QStringList{"0"});
    EXPECT_EQ(session().recordCount(), 2);
}

// What refuses a sort or filter: the object, its binding, the field's type, a value the
// engine cannot compare (everything stays as it was), and a Cancel of the pending save.
TEST_F(FormViewSharedCommandsTest, SortAndFilterRefusals)
{
    ASSERT_TRUE(openAll());
    // The message expected when a case gives no message of its own; used for the label.
    const QString kinds = "Select Correct Object|This function can only be used on Text, Checkbox or Combo Box fields.";
    const struct {
        const char *object;
        int command;
        const char *message;
    } cases[] = {
        {"Note", FormCommands::CmdSortAscending, nullptr},
        {"Unbound", FormCommands::CmdSortAscending,
         "Unbound Field|Object is unbound. Field must be bound to a field in order to perform this operation."},
        {"Member", FormCommands::CmdFilterFirst + FilterCommand::Greater,
         "Error!|This operation cannot be done on a field which is of type \"Boolean\""},
        {"Score", FormCommands::CmdFilterFirst + FilterCommand::Equal,
         "Error!|This operation can not be done on a field which is of type Float"},
        {"Score", FormCommands::CmdFilterFirst + FilterCommand::Contains,
         "Error!|This operation can only done on a field which is of type \"Text\" or \"Chars\""},
    };
    // Every refusal must leave the SQL as the plain source, so a refused command changes nothing.
    for (const auto &c : cases) {
        dialogs.clear();
        dialogs.answerMessage();
        session().setCurrentObject(object(QString::fromUtf8(c.object)));
        window->command(c.command)->trigger();
        EXPECT_EQ(dialogs.messages(), QStringList{c.message ? QString::fromUtf8(c.message) : kinds}) << c.object;
        EXPECT_EQ(session().currentSql(), QString("SELECT * FROM [People]"));
    }

    dialogs.clear();
    session().setCurrentObject(object("Score"));
    dialogs.answerInputWithChoice("abc", "and");
    dialogs.answerMessage();
    // Greater is allowed on the float field, unlike Equal. The comparison with text fails in the
    // engine, and the message quotes the SQL that was tried.
    window->command(FormCommands::CmdFilterFirst + FilterCommand::Greater)->trigger();
    EXPECT_EQ(dialogs.messages(),
              QStringList{"Cannot Filter|Invalid filter value entered. [SELECT * FROM [People] WHERE ('Score' > \"abc\")]"});
    EXPECT_EQ(session().currentSql(), QString("SELECT * FROM [People]"));
    // After the failed filter, the old SQL and all 3 records stay in place.
    EXPECT_EQ(session().recordCount(), 3);

    dialogs.clear();
    type("Name", "Z");
    dialogs.answerMessage(MsgAnswer::Cancel);
    // The pending edit raises the save prompt first, and Cancel stops the sort before the SQL is
    // touched.
    window->command(FormCommands::CmdSortAscending)->trigger();
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().first().startsWith("Save?|"));
    EXPECT_EQ(session().currentSql(), QString("SELECT * FROM [People]"));
    // Cancel keeps the typed edit on the record, so the field still shows "ZAnn".
    EXPECT_EQ(value("Name"), QString("ZAnn"));
}

} // namespace
