#include "FormViewFixture.h"

#include "RecordPositionBar.h"

#include <QAction>
#include <QLineEdit>
#include <QToolButton>

namespace {

class FormViewRecordsTest : public FormViewFixture {
protected:
    // A form with a Name text box and the given access type.
    bool openNames(int access, const QString &accessOverride = QString())
    {
        FormDefinition form = peopleForm();
        form.accessType = access;
        add(form, FormObjectDef::TextBox, "Name", "Name");
        add(form, FormObjectDef::TextBox, "City", "City");
        FormStore(db.connection()).save(form);
        window = std::make_unique<FormWindow>(db.connection());
        if (!window->open(form.name, FormWindow::FormViewMode, accessOverride))
            return false;
        window->show();
        QApplication::processEvents();
        return true;
    }
    QStringList names() { return db.rows("SELECT [Name] FROM [People] ORDER BY [ID]"); }
    void click(RecordPositionBar::Command command)
    {
        QTest::mouseClick(window->positionBar()->button(command), Qt::LeftButton);
    }
};

// Read only: edits are dropped without a prompt when the record is left, nothing is ever
// written, and there is no new-record position, New Record or Delete Record.
TEST_F(FormViewRecordsTest, ReadOnlyNeverPromptsAndNeverWrites)
{
    ASSERT_TRUE(openNames(FormDefinition::ReadOnly));
    EXPECT_TRUE(window->positionBar()->button(RecordPositionBar::NewRecord)->isHidden());
    EXPECT_FALSE(window->command(FormWindow::CmdNewRecord)->isEnabled());
    EXPECT_FALSE(window->command(FormWindow::CmdDeleteRecord)->isEnabled());
    type("Name", "Z");
    EXPECT_TRUE(session().isChanged());
    click(RecordPositionBar::Next);
    EXPECT_EQ(session().currentIndex(), 1);
    EXPECT_TRUE(session().saveRecord());
    EXPECT_FALSE(session().deleteRecord(false));
    session().showRecord(3);
    EXPECT_EQ(session().currentIndex(), 2) << "no new-record position";
    EXPECT_EQ(names(), QStringList({"Ann", "Bruno", "Carla"}));
    EXPECT_TRUE(dialogs.prompts().isEmpty());
}

// Save only: existing records are saved; "next" on the last record stays there, and the
// access override of the opening wins over the stored type.
TEST_F(FormViewRecordsTest, SaveOnlyStaysOnTheLastRecord)
{
    ASSERT_TRUE(openNames(FormDefinition::FullAccess, QStringLiteral("2")));
    EXPECT_EQ(session().accessType(), int(FormDefinition::SaveOnly));
    EXPECT_TRUE(window->positionBar()->button(RecordPositionBar::NewRecord)->isHidden());
    click(RecordPositionBar::Last);
    EXPECT_EQ(window->positionBar()->numberText(), QString("3"));
    type("Name", "!");
    dialogs.answerMessage(MsgAnswer::Yes);
    click(RecordPositionBar::Next);
    EXPECT_EQ(session().currentIndex(), 2);
    EXPECT_FALSE(session().isChanged());
    EXPECT_EQ(names(), QStringList({"Ann", "Bruno", "!Carla"}));
    EXPECT_FALSE(session().newRecord() && session().isOnNewRecord());
}

// The answers to "Save Record?": Yes saves and moves, No drops the edits and moves,
// Cancel stays with the edits. With Confirm Save off there is no question.
TEST_F(FormViewRecordsTest, SavePromptAnswers)
{
    const QString question = QStringLiteral(
        "Save?|Save Record?\nSave changes to record?\n\nIf you would like records to be saved automatically "
        "without this prompt, uncheck \"Confirm Save\" in the File Menu.");
    const struct {
        MsgAnswer answer;
        int index;
        const char *stored;
        const char *shown;
    } cases[] = {
        {MsgAnswer::Yes, 1, "XAnn", "Bruno"},
        {MsgAnswer::No, 1, "Ann", "Bruno"},
        {MsgAnswer::Cancel, 0, "Ann", "XAnn"},
    };
    for (const auto &c : cases) {
        db.run({"UPDATE [People] SET [Name] = \"Ann\" WHERE [ID] = 1"});
        ASSERT_TRUE(openNames(FormDefinition::FullAccess));
        dialogs.clear();
        type("Name", "X");
        dialogs.answerMessage(c.answer);
        click(RecordPositionBar::Next);
        EXPECT_EQ(dialogs.messages(), QStringList{question});
        EXPECT_EQ(dialogs.prompts().first().buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(session().currentIndex(), c.index);
        EXPECT_EQ(names().first(), QString::fromUtf8(c.stored));
        EXPECT_EQ(value("Name"), QString::fromUtf8(c.shown));
    }

    window->command(FormWindow::CmdConfirmSave)->trigger();
    EXPECT_FALSE(FormSession::storedSettings().confirmSave);
    dialogs.clear();
    type("Name", "Y");
    click(RecordPositionBar::Next);
    EXPECT_TRUE(dialogs.prompts().isEmpty());
    EXPECT_EQ(names().first(), QString("XYAnn")) << "the edits kept by Cancel are saved too";
}

// Adding: the new-record position after the last record asks "Add Record?"; a record
// added from there leads to a fresh new-record position. Without Confirm Add it adds at once.
TEST_F(FormViewRecordsTest, AddingRecords)
{
    ASSERT_TRUE(openNames(FormDefinition::FullAccess));
    click(RecordPositionBar::NewRecord);
    EXPECT_EQ(window->positionBar()->numberText(), QString("* (new)"));
    type("Name", "Dora");
    dialogs.answerMessage(MsgAnswer::Yes);
    click(RecordPositionBar::NewRecord);
    EXPECT_EQ(dialogs.messages(),
              QStringList{"Save?|Add Record?\nAdd changes to record?\n\nIf you would like records to be added "
                          "automatically without this prompt, uncheck \"Confirm Add\" in the File Menu."});
    EXPECT_EQ(session().recordCount(), 4);
    EXPECT_TRUE(session().isOnNewRecord());
    EXPECT_EQ(value("Name"), QString());
    EXPECT_EQ(window->positionBar()->countText(), QString("of 4"));

    window->command(FormWindow::CmdConfirmAdd)->trigger();
    type("Name", "Emil");
    click(RecordPositionBar::Previous);
    EXPECT_EQ(session().recordCount(), 5);
    EXPECT_EQ(session().currentIndex(), 3);
    EXPECT_EQ(value("Name"), QString("Dora"));
    EXPECT_EQ(db.rows("SELECT [Name] FROM [People] WHERE [ID] IS NULL"), QStringList({"Dora", "Emil"}));
}

// Duplicate copies the whole record (fields without objects too) and shows the copy;
// on the new-record position it refuses.
TEST_F(FormViewRecordsTest, DuplicateAndItsRefusal)
{
    ASSERT_TRUE(openNames(FormDefinition::FullAccess));
    session().moveNext();
    window->command(FormWindow::CmdDuplicateRecord)->trigger();
    EXPECT_EQ(session().currentIndex(), 3);
    EXPECT_EQ(value("Name"), QString("Bruno"));
    EXPECT_EQ(db.rows("SELECT * FROM [People] WHERE [ID] = 2"),
              QStringList(2, QStringLiteral("2|Bruno|Graz|False|11/30/1985|2.25|")));

    session().newRecord();
    dialogs.answerMessage();
    window->command(FormWindow::CmdDuplicateRecord)->trigger();
    EXPECT_EQ(dialogs.messages().last(), QString("Error!|Can't duplicate new record!"));
    EXPECT_EQ(people().size(), 4);
}

// Delete asks, deletes, and shows the record that took the place (the new last one
// after the last record); No leaves it.
TEST_F(FormViewRecordsTest, DeleteAsksAndShowsTheNextRecord)
{
    ASSERT_TRUE(openNames(FormDefinition::FullAccess));
    dialogs.answerMessage(MsgAnswer::No);
    window->command(FormWindow::CmdDeleteRecord)->trigger();
    EXPECT_EQ(dialogs.messages(), QStringList{"Confirmation|Are you sure you want to DELETE the current record?"});
    EXPECT_EQ(dialogs.prompts().first().defaultButton, 1) << "No is the default";
    EXPECT_EQ(names().size(), 3);

    type("Name", "edits go with the record");
    dialogs.answerMessage(MsgAnswer::Yes);
    window->command(FormWindow::CmdDeleteRecord)->trigger();
    EXPECT_EQ(names(), QStringList({"Bruno", "Carla"}));
    EXPECT_EQ(value("Name"), QString("Bruno"));
    EXPECT_FALSE(session().isChanged());

    session().moveLast();
    dialogs.answerMessage(MsgAnswer::Yes);
    window->command(FormWindow::CmdDeleteRecord)->trigger();
    EXPECT_EQ(names(), QStringList({"Bruno"}));
    EXPECT_EQ(value("Name"), QString("Bruno"));
    EXPECT_EQ(window->positionBar()->numberText(), QString("1"));
    EXPECT_EQ(window->positionBar()->countText(), QString("of 1"));
}

// A value that does not fit its field fails the save: the user stays on the record with
// the edits, the object has the focus, and nothing is written.
TEST_F(FormViewRecordsTest, ValueThatDoesNotFitKeepsTheUserOnTheRecord)
{
    FormDefinition form = peopleForm();
    add(form, FormObjectDef::TextBox, "Name", "Name");
    add(form, FormObjectDef::TextBox, "Score", "Score");
    ASSERT_TRUE(open(form));
    type("Name", "Q");
    type("Score", "abc");
    dialogs.answerMessage(MsgAnswer::Yes);
    dialogs.answerMessage();
    QTest::mouseClick(window->positionBar()->button(RecordPositionBar::Next), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_TRUE(dialogs.messages().last().startsWith("Save Field Error!|")) << dialogs.messages().last().toStdString();
    EXPECT_EQ(session().currentIndex(), 0);
    EXPECT_EQ(value("Score"), QString("abc1.5"));
    EXPECT_EQ(QApplication::focusWidget(), widget("Score"));
    EXPECT_EQ(people().first(), QString("1|Ann|Oslo|True|5/1/1990|1.5|"));
}

// Typing a number into the position bar goes there; numbers past the end clamp.
TEST_F(FormViewRecordsTest, GoToTypedRecordNumber)
{
    ASSERT_TRUE(openNames(FormDefinition::FullAccess));
    QLineEdit *box = window->positionBar()->numberBox();
    box->setText("3");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(value("Name"), QString("Carla"));
    box->setText("99");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(session().isOnNewRecord());
    box->setText("0");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(value("Name"), QString("Ann"));
}

} // namespace
