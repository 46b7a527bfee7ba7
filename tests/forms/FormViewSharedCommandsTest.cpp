#include "FormViewFixture.h"

#include "FormCommands.h"

#include <QAction>

namespace {

class FormViewSharedCommandsTest : public FormViewFixture {
protected:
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
    for (const auto &c : cases) {
        dialogs.clear();
        dialogs.answerMessage();
        math(QString::fromUtf8(c.object), c.command);
        EXPECT_EQ(shown(), QStringList{QString::fromUtf8(c.message)}) << c.object;
    }

    dialogs.clear();
    dialogs.answerMessage();
    math("Name", FormCommands::CmdMax);
    EXPECT_EQ(shown(), QStringList{"Maximum Value:|The maximum value in the Name field is Carla"});
    EXPECT_EQ(session().currentIndex(), 2);
    EXPECT_EQ(value("Name"), QString("Carla"));
}

} // namespace
