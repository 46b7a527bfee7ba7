/*
 * Tests QueryBuilderDialog's grid of field, sort, show and criteria rows. It checks the SQL it
 * builds, how CriteriaChecker checks and rewrites the criteria, and that a failed check keeps the
 * dialog open on the bad cell. It also covers the editing helpers, column moves and clearing.
 * buildQuery must restore the grid from the state text it returned last time. Filter mode adds
 * criteria to an existing statement, both through buildFilter and through ResultsPage's advanced
 * filter. The static runners stand in for the modal window and are reset to nullptr before each
 * test ends. Most results are checked by running the built SQL and reading the rows.
 */
#include "CriteriaChecker.h"
#include "QueriesDatabase.h"
#include "QueryBuilderDialog.h"
#include "ResultsPage.h"
#include "ScriptedDialogService.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

TEST(QueryBuilderDialog, BuildsSqlThatTheEngineRuns)
{
    QueriesDatabase db;
    // One column of each kind the criteria must handle: text, date, bit and float. A -1 in the bit
    // column is a set flag.
    db.run({QStringLiteral("CREATE TABLE Events ('Title' varchar(40), 'Day' datetime, 'Done' bit, 'Cost' float)"),
            QStringLiteral("INSERT INTO Events VALUES (\"Tide\", #2024-03-01#, -1, 2.5)"),
            QStringLiteral("INSERT INTO Events VALUES (\"Time\", #2024-05-01#, 0, 9.5)")});
    ScriptedDialogService dialogs;
    QueryBuilderDialog dialog(db.connection(), QueryBuilderDialog::Mode::QueryEditor, BuilderState());
    dialog.setTable(QStringLiteral("Events"));
    EXPECT_EQ(dialog.fieldChoices(), (QStringList{"<none>", "Title", "Day", "Done", "Cost"}));
    const QStringList fields{"Title", "Day", "Done", "Cost"};
    for (int c = 0; c < fields.size(); ++c)
        dialog.setCellText(BuilderState::FieldRow, c, fields[c]);
    dialog.setCellText(BuilderState::SortRow, 1, BuilderState::kDescending);
    // Columns 1 to 3 are hidden, so each result row is just the Title.
    for (int c = 1; c < fields.size(); ++c)
        dialog.setCellText(BuilderState::ShowRow, c, QStringLiteral("False"));
    // Cells in one criteria row must all hold; the rows are alternatives. In row 3, Tide matches
    // "Ti" and is dated before April. In row 4, Time has its flag clear and a cost of 9.5. Day is
    // sorted descending, so Time (May) comes before Tide (March).
    dialog.setCellText(3, 0, QStringLiteral("like Ti"));
    dialog.setCellText(3, 1, QStringLiteral("< #2024-04-01#"));
    dialog.setCellText(4, 2, QStringLiteral("False"));
    dialog.setCellText(4, 3, QStringLiteral("5"));
    dialogs.answerMessage(); // the wildcard note, once
    dialog.tryAccept();
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Note|") + CriteriaChecker::kLikeNote});
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    // Tide by its date in the first row, Time by its flag and cost in the second
    EXPECT_EQ(db.rows(dialog.sql()), (QStringList{"Time", "Tide"}))
        << dialog.sql().toStdString();
    // checked cells read as they were understood
    EXPECT_EQ(dialog.state().cell(3, 0), QStringLiteral("LIKE \"Ti%\""));
    // The bare "5" was stored back as "> 5", which Time's 9.5 meets.
    EXPECT_EQ(dialog.state().cell(4, 3), QStringLiteral("> 5"));
}

TEST(QueryBuilderDialog, ErrorKeepsTheWindowOpenAtTheFaultyCell)
{
    QueriesDatabase db;
    ScriptedDialogService dialogs;
    QueryBuilderDialog dialog(db.connection(), QueryBuilderDialog::Mode::QueryEditor, BuilderState());
    // Shown, as is the editor test below, before any check of cellEditor().
    dialog.show();
    dialog.setTable(QStringLiteral("Staff"));
    dialog.setCellText(BuilderState::FieldRow, 2, QStringLiteral("Age"));
    // "> 4x" in the Age column of criteria row 5 is not numeric. The cursor lands at 3, just
    // before the "x": ">" is at 0, the space at 1, "4" at 2.
    dialog.setCellText(5, 2, QStringLiteral("> 4x"));
    dialogs.answerMessage();
    dialog.tryAccept();
    EXPECT_EQ(dialogs.messages(), QStringList{"Error!|Syntax error! Must enter numeric value!"});
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.grid()->currentRow(), 5);
    EXPECT_EQ(dialog.grid()->currentColumn(), 2);
    ASSERT_NE(dialog.cellEditor(), nullptr);
    EXPECT_EQ(dialog.cellEditor()->cursorPosition(), 3);

    // the editor is fixed in place and OK goes through
    dialog.cellEditor()->setText(QStringLiteral("> 40"));
    dialog.tryAccept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(db.rows(dialog.sql()), QStringList{"45"});
}

TEST(QueryBuilderDialog, InsertButtonsWorkOnTheCellEditor)
{
    QueriesDatabase db;
    QueryBuilderDialog dialog(db.connection(), QueryBuilderDialog::Mode::QueryEditor, BuilderState());
    dialog.show();
    dialog.grid()->setCurrentCell(3, 0);
    dialog.insertText(QStringLiteral("="));
    // The result "=!who!" shows this call leaves the cursor between two "!" marks, ready for a
    // variable name.
    dialog.insertText(QStringLiteral("!"), true);
    ASSERT_NE(dialog.cellEditor(), nullptr);
    dialog.cellEditor()->insert(QStringLiteral("who"));
    EXPECT_EQ(dialog.cellEditor()->text(), QStringLiteral("=!who!"));
}

TEST(QueryBuilderDialog, ColumnsMoveAndClear)
{
    QueriesDatabase db;
    QueryBuilderDialog dialog(db.connection(), QueryBuilderDialog::Mode::QueryEditor, BuilderState());
    dialog.setTable(QStringLiteral("Staff"));
    dialog.setCellText(BuilderState::FieldRow, 0, QStringLiteral("Age"));
    dialog.setCellText(3, 0, QStringLiteral("> 1"));
    dialog.grid()->setCurrentCell(3, 0);
    dialog.moveColumn(1);
    EXPECT_EQ(dialog.cellText(BuilderState::FieldRow, 1), QStringLiteral("Age"));
    EXPECT_EQ(dialog.cellText(3, 1), QStringLiteral("> 1"));
    EXPECT_EQ(dialog.cellText(BuilderState::FieldRow, 0), QStringLiteral("<none>"));
    EXPECT_EQ(dialog.grid()->currentColumn(), 1);
    // After clearing, the state holds no field where "Age" stood, and the criteria cells are
    // empty.
    dialog.clearGrid();
    EXPECT_TRUE(dialog.state().field(1).isEmpty());
    EXPECT_TRUE(dialog.cellText(3, 1).isEmpty());
}

TEST(QueryBuilderDialog, KeptStateReopensTheGrid)
{
    QueriesDatabase db;
    QueryBuilderDialog::setRunner([](QueryBuilderDialog &dialog) {
        if (dialog.state().field(0).isEmpty()) {
            dialog.setTable(QStringLiteral("Town List"));
            dialog.setCellText(BuilderState::FieldRow, 0, QStringLiteral("Name"));
        }
        dialog.tryAccept();
        return dialog.result();
    });
    QString state;
    QString sql;
    // state starts empty and buildQuery fills it. Passing it back on the second call rebuilds the
    // same grid. The generated SQL ends with a space.
    ASSERT_TRUE(QueryBuilderDialog::buildQuery(db.connection(), state, sql));
    EXPECT_EQ(sql, QStringLiteral("SELECT [Name] FROM [Town List] "));
    // the second opening starts from the kept grid, so the runner adds nothing
    QString again;
    ASSERT_TRUE(QueryBuilderDialog::buildQuery(db.connection(), state, again));
    QueryBuilderDialog::setRunner(nullptr);
    EXPECT_EQ(again, sql);
}

TEST(QueryBuilderDialog, FilterModeWorksOnTheShownSource)
{
    QueriesDatabase db;
    ScriptedDialogService dialogs;
    const QString shown = QStringLiteral("SELECT * FROM [Staff] WHERE ('Town' = \"Oslo\") OR ('Town' = \"Bergen\")");
    // In filter mode the table comes from the shown SQL and cannot be changed. The Show row reads
    // "n/a", since the filter keeps the shown columns.
    QueryBuilderDialog::setRunner([](QueryBuilderDialog &dialog) {
        EXPECT_FALSE(dialog.tableBox()->isEnabled());
        EXPECT_EQ(dialog.cellText(BuilderState::ShowRow, 0), QStringLiteral("n/a"));
        dialog.setCellText(BuilderState::FieldRow, 0, QStringLiteral("Age"));
        dialog.setCellText(BuilderState::SortRow, 0, BuilderState::kAscending);
        dialog.setCellText(3, 0, QStringLiteral("> 35"));
        dialog.tryAccept();
        return dialog.result();
    });
    QString result;
    ASSERT_TRUE(QueryBuilderDialog::buildFilter(db.connection(), shown, result));
    QueryBuilderDialog::setRunner(nullptr);
    // the shown filter still holds: Bob is 45 and in Bergen, Ann is 30
    EXPECT_EQ(db.rows(result), QStringList{"Bob|45|Bergen"}) << result.toStdString();
}

TEST(QueryBuilderDialog, AdvancedFilterOfTheResultsPageOpensTheBuilder)
{
    QueriesDatabase db;
    ScriptedDialogService dialogs;
    // Registers the builder as ResultsPage's advanced filter handler. The test clears it at the
    // end, since the handler is static.
    QueryBuilderDialog::installAdvancedFilter();
    QueryBuilderDialog::setRunner([](QueryBuilderDialog &dialog) {
        EXPECT_EQ(dialog.mode(), QueryBuilderDialog::Mode::Filter);
        EXPECT_EQ(dialog.table(), QStringLiteral("Town List"));
        dialog.setCellText(BuilderState::FieldRow, 0, QStringLiteral("People"));
        dialog.setCellText(3, 0, QStringLiteral("< 500"));
        dialog.tryAccept();
        return dialog.result();
    });
    ResultsPage page(db.connection());
    page.showSql(QStringLiteral("SELECT * FROM [Town List]"), QStringLiteral("Town List"));
    page.advancedFilter();
    QueryBuilderDialog::setRunner(nullptr);
    ResultsPage::setAdvancedFilterHandler(nullptr);
    // Oslo has 700 people and Bergen 280, so only Bergen passes "< 500". The filter is added to
    // the current SQL, and the unfiltered SQL keeps the original text.
    EXPECT_EQ(page.recordCount(), 1);
    EXPECT_EQ(page.unfilteredSql(), QStringLiteral("SELECT * FROM [Town List]"));
    EXPECT_EQ(page.currentSql(), QStringLiteral("SELECT * FROM [Town List] WHERE ([People] < 500)"));
}

} // namespace
