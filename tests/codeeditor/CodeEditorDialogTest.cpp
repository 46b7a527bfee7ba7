/*
 * Exercises the code editor dialog with a three-record function catalogue and one form object,
 * Total, a Text Box bound to Amount. ScriptedDialogService takes the place of real message and
 * font dialogs: answers are queued before the action that asks, and the prompts are recorded for
 * checking. The tests cover line endings, discarding changes, the pick lists and help pane, the
 * stored font, and completion and call tips while typing.
 */
#include "CodeEdit.h"
#include "CodeEditorDialog.h"
#include "FunctionCatalogue.h"
#include "ScriptedDialogService.h"
#include "SettingsKey.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class CodeEditorDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        catalogue.loadText(QStringLiteral("msgBox(text, title)\nmsgbox\n1-2\nZ\nShows a message.\n"
                                          "_Len(text)\n_len\n1\nD\nThe length.\n"
                                          "_Left(text, n)\n_left\n2\nD\nThe first characters.\n"));
        context.title = QStringLiteral("onClick - Save");
        context.catalogue = &catalogue;
        context.objects = {{"Total", "Text Box", "Amount"}};
    }

    FunctionCatalogue catalogue;
    CodeEditorDialog::Context context;
    ScriptedDialogService dialogs;
};

} // namespace

TEST_F(CodeEditorDialogTest, ShowsTheCodeAndHandsBackItsLinesWithCarriageReturns)
{
    // Carriage-return line ends are shown as plain newlines in the editor, and code() adds them
    // back on every line, including lines typed later.
    CodeEditorDialog dialog(context, QStringLiteral("$1 = 2\r\nmsgBox($1)"));
    EXPECT_EQ(dialog.windowTitle(), "onClick - Save");
    EXPECT_EQ(dialog.editor()->toPlainText(), "$1 = 2\nmsgBox($1)");
    EXPECT_FALSE(dialog.isChanged());
    dialog.editor()->moveCursor(QTextCursor::End);
    QTest::keyClick(dialog.editor(), Qt::Key_Return);
    QTest::keyClicks(dialog.editor(), "$2 = 3");
    EXPECT_EQ(dialog.code(), "$1 = 2\r\nmsgBox($1)\r\n$2 = 3");
}

TEST_F(CodeEditorDialogTest, LeavingWithChangesAsksAndNoStays)
{
    // Without any edit, reject closes the dialog at once and asks nothing.
    CodeEditorDialog unchanged(context, QStringLiteral("x"));
    unchanged.reject(); // no question without changes
    EXPECT_EQ(unchanged.result(), QDialog::Rejected);

    CodeEditorDialog dialog(context, QStringLiteral("x"));
    dialog.show();
    QTest::keyClicks(dialog.editor(), "y");
    // After an edit, answering No keeps the dialog open and Yes closes it; each attempt asks the
    // same discard question.
    dialogs.answerMessage(MsgAnswer::No);
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
    dialogs.answerMessage(MsgAnswer::Yes);
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(dialogs.prompts().size(), 2);
    EXPECT_EQ(dialogs.prompts().first().title, "Discard changes?");
    EXPECT_EQ(dialogs.prompts().first().text, "Close code editor and discarding any changes made to event code?");
}

TEST_F(CodeEditorDialogTest, PickingShowsHelpAndInsertPutsTheItemAtTheCaret)
{
    CodeEditorDialog dialog(context, QStringLiteral("$1 = "));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.editor()->moveCursor(QTextCursor::End);
    // Choosing a form object shows its type and bound field in the help pane, and inserting it
    // puts the name in braces at the caret.
    dialog.chooseCategory(CodePickLists::FormObjects);
    dialog.itemList()->setCurrentRow(0);
    EXPECT_EQ(dialog.helpPane()->toPlainText(), "Object Type: Text Box\nBound Field: Amount");
    dialog.insertPicked();
    // The Text list holds two entries here; the second shows _Left's help, and the Insert button,
    // found by its object name, puts that signature at the caret.
    dialog.chooseCategory(CodePickLists::Text);
    EXPECT_EQ(dialog.itemList()->count(), 2);
    dialog.itemList()->setCurrentRow(1);
    EXPECT_EQ(dialog.helpPane()->toPlainText(), "The first characters.");
    QTest::mouseClick(dialog.findChild<QPushButton *>("Insert"), Qt::LeftButton);
    EXPECT_EQ(dialog.editor()->toPlainText(), "$1 = {Total}_Left(text, n)");
}

TEST_F(CodeEditorDialogTest, AMissingCatalogueIsSaidAndLeavesTheFunctionListsEmpty)
{
    FunctionCatalogue missing;
    context.catalogue = &missing;
    // An empty catalogue produces one error with a stop icon while the dialog is being built, so
    // the answer is queued before construction.
    dialogs.answerMessage();
    CodeEditorDialog dialog(context, QString());
    EXPECT_EQ(dialogs.messages(), QStringList({"ERROR!|ERROR! Cannot open Dorvane file 'funct.lan'"}));
    EXPECT_EQ(dialogs.prompts().first().icon, MsgIcon::Stop);
    dialog.chooseCategory(CodePickLists::AllFunctions);
    EXPECT_EQ(dialog.itemList()->count(), 0);
}

TEST_F(CodeEditorDialogTest, TheFontComesFromTheSettingAndAChoiceIsKept)
{
    // The stored text TFFF13-Courier gives a bold 13-point editor font; a chosen font is written
    // back in the same pattern, and cancelling the font dialog keeps the current font.
    SettingsKey(QStringLiteral("FormView")).writeString(QStringLiteral("CodeEditorFont"), "TFFF13-Courier");
    CodeEditorDialog dialog(context, QString());
    EXPECT_EQ(dialog.editor()->font().pointSize(), 13);
    EXPECT_TRUE(dialog.editor()->font().bold());
    QFont chosen(QStringLiteral("Monospace"), 10);
    dialogs.answerFont(chosen);
    dialog.chooseFont();
    EXPECT_EQ(dialog.editor()->font().pointSize(), 10);
    EXPECT_EQ(SettingsKey(QStringLiteral("FormView")).readString(QStringLiteral("CodeEditorFont")), "FFFF10-Monospace");
    dialogs.cancelFont();
    dialog.chooseFont();
    EXPECT_EQ(dialog.editor()->font().pointSize(), 10);
}

TEST_F(CodeEditorDialogTest, TypingANamesStartOffersBuiltInsAndTheCallShowsItsHelp)
{
    CodeEditorDialog dialog(context, QString());
    dialog.show();
    CodeEdit *editor = dialog.editor();
    editor->setFocus();
    // "le" offers the two names that start with it, ignoring the underscore. Picking _Left writes
    // it with an opening bracket, and the call tip then shows its signature and help.
    QTest::keyClicks(editor, "$1 = le");
    QCompleter *completer = editor->completer();
    ASSERT_TRUE(completer->popup()->isVisible());
    EXPECT_EQ(completer->completionModel()->rowCount(), 2);
    QTest::keyClick(completer->popup(), Qt::Key_Down);
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    EXPECT_EQ(editor->toPlainText(), "$1 = _Left(");
    EXPECT_EQ(dialog.callTipLabel()->text(), "_Left(text, n)\nThe first characters.");
    // Inside a text nothing is offered.
    QTest::keyClicks(editor, "\"le");
    EXPECT_FALSE(completer->popup()->isVisible());
}
