/*
 * Tests the SQL editor dialog on a QueriesDatabase: word and bracket insertion at the caret or
 * around a selection, the table and field combo boxes, replacing the text from the query builder
 * after a Yes/No question, and running the trimmed text through a replaceable results shower.
 * ScriptedDialogService gives canned answers to message boxes and records each prompt and message
 * shown, so a test queues an answer before the call that asks. The static hooks (builder runner,
 * kept builder state, results shower) are set inside a test and reset to null or empty before it
 * ends, so later tests get the defaults.
 */
#include "QueriesDatabase.h"
#include "QueryBuilderDialog.h"
#include "QueryEditorDialog.h"
#include "ScriptedDialogService.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace {

// Puts the anchor at from and the caret at to, which makes the range between them the selection
// the dialog's insert methods act on; equal positions leave no selection.
void select(QPlainTextEdit *edit, int from, int to)
{
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
}

TEST(QueryEditorDialog, InsertsAtTheCaretAndAroundTheSelection)
{
    QueriesDatabase db;
    QueryEditorDialog editor(db.connection(), QStringLiteral("SELECT x"));
    QPlainTextEdit *edit = editor.editor();
    // The dialog opens on the Staff table, and the field box holds that table's three fields.
    EXPECT_EQ(editor.tableBox()->currentText(), QStringLiteral("Staff"));
    EXPECT_EQ(editor.fieldBox()->count(), 3);

    // a word replaces the selection ("x") and is followed by a blank
    select(edit, 7, 8);
    // Positions 7 to 8 cover the "x" of "SELECT x", so "* " replaces it and the caret ends after
    // the insertion, letting the next word append.
    editor.insertWord(QStringLiteral("* "));
    editor.insertWord(QStringLiteral("FROM "));
    // Choosing a table inserts its bracketed name and refills the field box, whose item 1 is then
    // People.
    editor.chooseTable(1); // "[Town List] ", and the fields follow
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("SELECT * FROM [Town List] "));
    EXPECT_EQ(editor.fieldBox()->itemText(1), QStringLiteral("People"));
    editor.insertWord(QStringLiteral("WHERE "));
    editor.chooseField(1);
    editor.insertWord(QStringLiteral(">"));
    // around nothing: the caret lands between the marks
    editor.insertAround(QStringLiteral("!"), QStringLiteral("!"));
    // The "n" lands between the two marks, giving "!n!" in the expected text.
    editor.insertWord(QStringLiteral("n"));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("SELECT * FROM [Town List] WHERE [People] >!n!"));
    // around a selection: the selection is kept inside
    select(edit, 7, 8);
    // Reselects the "*" at positions 7 to 8, which the wrap keeps between the brackets.
    editor.insertAround(QStringLiteral("("), QStringLiteral(")"));
    EXPECT_TRUE(edit->toPlainText().startsWith(QStringLiteral("SELECT (*) FROM")));
    // each insertion can be undone
    edit->undo();
    EXPECT_TRUE(edit->toPlainText().startsWith(QStringLiteral("SELECT * FROM")));
}

TEST(QueryEditorDialog, BuilderReplacesTheTextOnlyAfterYes)
{
    QueriesDatabase db;
    ScriptedDialogService dialogs;
    // Clears the kept builder state so state from an earlier test cannot seed the builder.
    QueryEditorDialog::setKeptBuilderState(QString());
    // The runner replaces the interactive builder: it picks Staff, accepts, and returns the dialog
    // result the editor acts on.
    QueryBuilderDialog::setRunner([](QueryBuilderDialog &dialog) {
        dialog.setTable(QStringLiteral("Staff"));
        dialog.tryAccept();
        return dialog.result();
    });
    QueryEditorDialog editor(db.connection(), QStringLiteral("SELECT 1"));
    // Non-blank text makes openBuilder ask "Continue?", and the queued No leaves the text as it
    // was.
    dialogs.answerMessage(MsgAnswer::No);
    editor.openBuilder();
    EXPECT_EQ(editor.sql(), QStringLiteral("SELECT 1"));
    EXPECT_EQ(dialogs.prompts().last().title, QStringLiteral("Continue?"));
    EXPECT_EQ(dialogs.prompts().last().buttons, MsgButtons::YesNo);
    dialogs.answerMessage(MsgAnswer::Yes);
    editor.openBuilder();
    // The builder's generated SQL, with its asterisk select list, replaces the text after Yes.
    EXPECT_EQ(editor.sql(), QStringLiteral("SELECT  *  FROM [Staff] "));
    // An accepted builder leaves its state kept statically for the next opening.
    EXPECT_FALSE(QueryEditorDialog::keptBuilderState().isEmpty());
    // blank text: no question
    editor.editor()->setPlainText(QStringLiteral("   "));
    // Whitespace-only text counts as blank, so no question is asked; the count of two prompts
    // below proves it.
    editor.openBuilder();
    QueryBuilderDialog::setRunner(nullptr);
    QueryEditorDialog::setKeptBuilderState(QString());
    EXPECT_EQ(dialogs.prompts().size(), 2);
}

TEST(QueryEditorDialog, TestQueryRunsTheTrimmedText)
{
    QueriesDatabase db;
    ScriptedDialogService dialogs;
    QStringList shown;
    // Records the SQL instead of opening a results window.
    QueryEditorDialog::setResultsShower(
        [&shown](CDBConnection &, const QString &sql, QWidget *) { shown << sql; });
    QueryEditorDialog editor(db.connection(), QStringLiteral("  \n "));
    // Acknowledges the "No SQL" error that whitespace-only text produces.
    dialogs.answerMessage();
    editor.testQuery();
    // Messages are recorded as title and text joined by "|".
    EXPECT_EQ(dialogs.messages(), QStringList{"Error!|No SQL. Please enter an SQL statment or command."});
    editor.editor()->setPlainText(QStringLiteral("  SELECT * FROM Staff \n"));
    editor.testQuery();
    // Leading and trailing blanks and the newline are trimmed before the text is shown.
    EXPECT_EQ(shown, QStringList{"SELECT * FROM Staff"});

    // A statement that writes runs once, says so, and opens no results window.
    dialogs.clear();
    dialogs.answerMessage();
    editor.editor()->setPlainText(QStringLiteral("INSERT INTO Staff VALUES (\"Cy\", 50, \"Oslo\")"));
    editor.testQuery();
    QueryEditorDialog::setResultsShower(nullptr);
    // The list is unchanged, so the writing statement opened no results window.
    EXPECT_EQ(shown, QStringList{"SELECT * FROM Staff"});
    EXPECT_EQ(dialogs.messages(), QStringList{"SQL Statement|The statement was run: 1 records affected."});
    // rows returns each matching record with its values joined by "|".
    EXPECT_EQ(db.rows(QStringLiteral("SELECT * FROM Staff WHERE Name = \"Cy\"")),
              QStringList{QStringLiteral("Cy|50|Oslo")});
}

} // namespace
