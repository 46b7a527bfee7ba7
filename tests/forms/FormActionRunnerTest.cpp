/*
 * Runs textual form actions through FormActionRunner against the People form in a real window:
 * moving between records, setting values, clicks, keys, delete, close and dump. It then checks the
 * printed text, the script variables and the saved rows. perform() feeds the actions one by one to
 * a single runner that writes into a string, so all output of one call lands in one text.
 * namesForm() adds a text box and a check box, a list box whose change code copies its value into
 * $2, and a button whose click code appends "c" to $1.
 */
#include "FormViewFixture.h"

#include "FormActionRunner.h"

#include <QTextStream>

namespace {

// The written actions of dorvane-form run, on a real form window.
class FormActionRunnerTest : public FormViewFixture {
protected:
    // Runs the actions in order; returns what was printed and the first error.
    QString perform(const QStringList &actions, QString *firstError = nullptr)
    {
        QString printed;
        QTextStream out(&printed);
        FormActionRunner runner(*window, out);
        for (const QString &action : actions) {
            QString error;
            // A failed action does not stop the rest. Only the first error is kept, and a caller
            // that passes no pointer ignores errors.
            if (!runner.run(action, error)) {
                if (firstError && firstError->isEmpty())
                    *firstError = error;
            }
        }
        // Flushes the stream so buffered output reaches printed before it is returned.
        out.flush();
        return printed;
    }

    FormDefinition namesForm()
    {
        FormDefinition form = peopleForm();
        add(form, FormObjectDef::TextBox, "Name", "Name");
        add(form, FormObjectDef::CheckBox, "Member", "Member");
        FormObjectDef &list = add(form, FormObjectDef::ListBox, "Picks");
        list.source = FormObjectDef::Source::custom({"one", "two"});
        list.events.onChange = QStringLiteral("$2 = {Picks}");
        add(form, FormObjectDef::Button, "Count").events.onClick = QStringLiteral("$1 = $1 + \"c\"");
        return form;
    }
};

TEST_F(FormActionRunnerTest, MovesSetsAndDumps)
{
    ASSERT_TRUE(open(namesForm()));
    FormSession::storeSettings({false, false, true});
    session().setSettings(FormSession::storedSettings());
    // Record 2 is edited and then saved by moving on. "new" adds record 4, Dora is typed into it,
    // and prev saves that too, so the second dump reports record 3 of 4.
    const QString printed = perform({"goto 2", "dump", "set Name Bea", "set Member 1", "next", "last", "new",
                                     "set Name Dora", "prev", "dump"});
    EXPECT_EQ(printed, QString("Name=Bruno\nMember=False\nPicks=0\nCount=Count\nrecord=2 of 3\n"
                               "Name=Carla\nMember=True\nPicks=0\nCount=Count\nrecord=3 of 4\n"));
    // The saved new row has no ID and an empty Member, which is how the query picks it out.
    EXPECT_EQ(db.rows("SELECT [Name], [Member] FROM [People] WHERE [ID] = 2 OR [ID] IS NULL"),
              QStringList({"Bea|True", "Dora|"}));
}

TEST_F(FormActionRunnerTest, ClicksKeysAndCommands)
{
    ASSERT_TRUE(open(namesForm()));
    QString error;
    // The single click, the double tap and enter on the focused button add four c's in all. "set
    // Picks" runs the list's change code.
    perform({"click Count", "dblclick Count", "focus Count", "key enter", "set Picks 2"}, &error);
    EXPECT_EQ(error, QString());
    EXPECT_EQ(ScriptVariables::value(u"1"), QString("cccc")) << "a double-tap on a button is two taps";
    EXPECT_EQ(ScriptVariables::value(u"2"), QString("2"));

    // The delete is confirmed through the message box, answered Yes here.
    dialogs.answerMessage(MsgAnswer::Yes);
    perform({"delete"});
    EXPECT_EQ(people().size(), 2);
    perform({"close"});
    EXPECT_FALSE(window->isVisible());
    // After close, actions fail with an error instead of acting on the hidden window.
    perform({"next"}, &error);
    EXPECT_EQ(error, QString("the form is closed"));
}

TEST_F(FormActionRunnerTest, BadActionsAreRefused)
{
    ASSERT_TRUE(open(namesForm()));
    const struct {
        const char *action;
        const char *error;
    } cases[] = {
        {"jump 3", "unknown action \"jump 3\""},
        {"goto x", "goto needs a record number"},
        {"set Nobody 1", "no object named \"Nobody\" on the form"},
        {"click \"Name box\"", "no object named \"Name box\" on the form"},
        {"key home", "key needs up, down, left, right, enter, tab, space or one character"},
        {"set Picks 9", "\"Picks\" cannot take the value \"9\""},
    };
    for (const auto &c : cases) {
        QString error;
        perform({QString::fromUtf8(c.action)}, &error);
        EXPECT_EQ(error, QString::fromUtf8(c.error)) << c.action;
    }
}

} // namespace
