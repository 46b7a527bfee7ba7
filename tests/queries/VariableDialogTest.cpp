/*
 * Tests VariableDialog, which gives each distinct variable token of a query its own row, with
 * table and field choice boxes for !@..! and !#..! tokens and a text cell for regular ones. It
 * substitutes the values and, on acceptance, runs the result into a Recordset. Two tests drive it
 * with real key events in a shown, active window; the others call setValue and tryAccept directly.
 * ScriptedDialogService answers the run report and the OK/Cancel "Query Error!" prompt.
 */
#include "QueriesDatabase.h"
#include "ScriptedDialogService.h"
#include "VariableDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// One token of each kind; the field and value tokens appear twice but get one row each, giving
// three rows.
const QString kThreeKinds =
    QStringLiteral("SELECT * FROM [!@tab!] WHERE [!#fld!] = \"!val!\" OR [!#fld!] = \"!val!\"");

// The first value cell has the keyboard: typing a value and Enter runs the query with it.
TEST(VariableDialog, TypingIntoTheFirstCellAndEnterRunsTheQuery)
{
    QueriesDatabase db;
    Recordset results(&db.connection());
    VariableDialog dialog(db.connection(), results, QStringLiteral("SELECT * FROM Staff WHERE Town = \"!City!\""));
    dialog.show();
    dialog.activateWindow();
    // Keys go to the focus widget, so the window must be active and something in it focused.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // Each key goes where the keyboard is, as typing does (the first opens the editor).
    for (const QChar c : QStringLiteral("Oslo"))
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Enter accepts, and the dialog may hide after the key returns, so the check waits up to 2000
    // ms.
    QTRY_COMPARE_WITH_TIMEOUT(dialog.isVisible(), false, 2000);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.resultSql(), QStringLiteral("SELECT * FROM Staff WHERE Town = \"Oslo\""));
    ASSERT_TRUE(results.isOpen());
    EXPECT_EQ(results.recordCount(), 1);
}

// Enter on a statement that writes: it runs once, whatever else the key reaches.
TEST(VariableDialog, EnterRunsAWritingStatementOnce)
{
    QueriesDatabase db;
    ScriptedDialogService dialogs;
    // Acknowledges the report that the writing statement was run.
    dialogs.answerMessage();
    Recordset results(&db.connection());
    VariableDialog dialog(db.connection(), results, QStringLiteral("UPDATE Staff SET Age = Age + 1 WHERE Town = \"!City!\""));
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    for (const QChar c : QStringLiteral("Oslo"))
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(dialog.isVisible(), false, 2000);
    // Handles pending events, so any second run queued by the same Enter would happen before the
    // checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // One increment and a single report show the statement ran once.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT Age FROM Staff WHERE Name = \"Ann\"")), QStringList{QStringLiteral("31")});
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("SQL Statement|The statement was run: 1 records affected.")});
}

TEST(VariableDialog, ThreeKindsGetTheirCellsAndFieldChoicesFollowTheTable)
{
    QueriesDatabase db;
    Recordset results(&db.connection());
    VariableDialog dialog(db.connection(), results, kThreeKinds);
    ASSERT_EQ(dialog.rowCount(), 3);
    EXPECT_EQ(dialog.token(0), QStringLiteral("!@tab!"));
    ASSERT_NE(dialog.choices(0), nullptr);
    ASSERT_NE(dialog.choices(1), nullptr);
    EXPECT_EQ(dialog.choices(2), nullptr); // a text cell
    // Table choices begin with an empty entry, followed by the database's tables.
    EXPECT_EQ(dialog.tableChoices(), (QStringList{"", "Staff", "Town List"}));
    // no table chosen yet: no source table, so only the empty entry and "*"
    EXPECT_EQ(dialog.fieldChoices(), (QStringList{"", "*"}));

    // Setting the table refills the field choices with "", "*" and that table's fields.
    dialog.setValue(0, QStringLiteral("Staff"));
    EXPECT_EQ(dialog.fieldChoices(), (QStringList{"", "*", "Name", "Age", "Town"}));
    EXPECT_EQ(dialog.choices(1)->count(), 5);
    dialog.setValue(1, QStringLiteral("Town"));
    dialog.setValue(2, QStringLiteral("Oslo"));
    EXPECT_EQ(dialog.preview(), QStringLiteral(
        "SELECT * FROM [Staff] WHERE [Town] = \"Oslo\" OR [Town] = \"Oslo\""));

    // another table: the field list follows, a field it lacks falls back to empty
    dialog.setValue(0, QStringLiteral("Town List"));
    // Town List has no Town field, so the field value falls back to empty.
    EXPECT_EQ(dialog.fieldChoices(), (QStringList{"", "*", "Name", "People"}));
    EXPECT_EQ(dialog.value(1), QString());
    dialog.setValue(1, QStringLiteral("Name"));
    // Accepting substitutes every occurrence of both tokens.
    dialog.tryAccept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.resultSql(),
              QStringLiteral("SELECT * FROM [Town List] WHERE [Name] = \"Oslo\" OR [Name] = \"Oslo\""));
}

TEST(VariableDialog, EngineFailureAsksToRetryOrCancel)
{
    QueriesDatabase db;
    ScriptedDialogService dialogs;
    Recordset results(&db.connection());
    VariableDialog dialog(db.connection(), results,
                          QStringLiteral("SELECT * FROM [Town List] WHERE People > !n!"));
    // empty value: the token goes, and the engine refuses what is left
    dialogs.answerMessage(MsgAnswer::Ok);
    dialog.tryAccept();
    EXPECT_EQ(dialogs.prompts().last().title, QStringLiteral("Query Error!"));
    EXPECT_EQ(dialogs.prompts().last().buttons, MsgButtons::OkCancel);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // A value lets the query run, and it returns one record.
    dialog.setValue(0, QStringLiteral("300"));
    dialog.tryAccept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(results.recordCount(), 1);

    VariableDialog other(db.connection(), results, QStringLiteral("SELECT * FROM !@t!"));
    // The table token is left empty; answering Cancel to the error rejects the dialog.
    dialogs.answerMessage(MsgAnswer::Cancel);
    other.tryAccept();
    EXPECT_EQ(other.result(), QDialog::Rejected);
}

} // namespace
