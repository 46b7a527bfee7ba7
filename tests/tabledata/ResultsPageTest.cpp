/*
 * Drives a ResultsPage over the fixture's people table and checks what the grid shows, what
 * reaches the database and which messages the scripted dialogs record; the zoom dialog, the
 * find/replace dialog and the separate results window are checked too. In table view, grid row 0
 * is the header and column 0 holds record numbers, so record n is row n and field f is column f,
 * both one-based. Dialog answers are queued before the call that opens the dialog, in the order it
 * asks, and messages come back as title|text. rows() reads the table back with each record's
 * display texts joined by |.
 */
#include "CGridCtrl.h"
#include "ColumnMath.h"
#include "CustomZoomDialog.h"
#include "FindReplaceDialog.h"
#include "ResultsWindow.h"
#include "ResultsFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <algorithm>

namespace {

using Kind = ScriptedDialogService::Kind;

class ResultsPageTest : public ResultsFixture {
protected:
    CGridCtrl &grid() { return *page->grid(); }
    QStringList messages() const { return dialogs.messages(); }
    // Lets queued work finish: the grid commits an edit, then the page reshapes it.
    static void settle()
    {
        // A single pass would leave the reshaping queued, so a row count read straight after an
        // edit would still be the old one.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    QString storedSize(const QString &table, const QString &field)
    {
        // %1 is the field and %2 the table. No row gives an empty string, which the width tests
        // use to see that a row was removed.
        const QStringList found = rows(QStringLiteral("SELECT [Size] FROM MSysDORFields WHERE [Name]= \"%1\" AND [Table]= \"%2\"")
                                           .arg(field, table));
        return found.isEmpty() ? QString() : found.first();
    }
};

TEST_F(ResultsPageTest, TableViewShowsHeaderNumbersNewRowAndCheckBoxes)
{
    showPeople();
    // There is one number column plus four fields, and the rows are the header, three records and
    // the * row. The * row shows - where a check box would be, and Show All Columns stays disabled
    // while nothing is hidden.
    EXPECT_EQ(grid().columnCount(), 5);
    EXPECT_EQ(grid().rowCount(), 5); // header + 3 records + new-record row
    EXPECT_EQ(grid().itemText(0, 1), QStringLiteral("Name"));
    EXPECT_TRUE(grid().item(0, 1).isBold());
    EXPECT_EQ(grid().itemText(1, 0), QStringLiteral("1"));
    EXPECT_TRUE(grid().item(1, 0).isBold());
    EXPECT_EQ(grid().itemText(4, 0), QStringLiteral("*"));
    EXPECT_EQ(grid().itemText(1, 1), QStringLiteral("Ann Lee"));
    EXPECT_EQ(grid().itemText(2, 2), QString()); // null Age
    EXPECT_TRUE(grid().item(1, 3).isCheckBox());
    EXPECT_TRUE(grid().item(1, 3).isChecked());
    EXPECT_FALSE(grid().item(2, 3).isChecked());
    EXPECT_FALSE(grid().item(4, 3).isCheckBox());
    EXPECT_EQ(grid().itemText(4, 3), QStringLiteral("-"));
    EXPECT_EQ(grid().itemText(4, 1), QString());
    // The navigator reads 1 of 3 because focus starts on the first record's first field, cell
    // (1,1).
    EXPECT_EQ(page->navigatorCount(), QStringLiteral("of 3"));
    EXPECT_EQ(page->navigatorNumber(), QStringLiteral("1"));
    EXPECT_EQ(grid().focusRow(), 1);
    EXPECT_EQ(grid().focusColumn(), 1);
    EXPECT_TRUE(page->command(ResultsPage::CmdTableView)->isChecked());
    EXPECT_FALSE(page->command(ResultsPage::CmdSingleRecordView)->isChecked());
    EXPECT_TRUE(page->command(ResultsPage::CmdFindReplace)->isEnabled());
    EXPECT_FALSE(page->command(ResultsPage::CmdShowAllColumns)->isEnabled());

    // addNewRecord moves focus to the * row and the navigator names that row, while goToRecordText
    // takes a typed one-based number.
    page->addNewRecord();
    EXPECT_EQ(page->navigatorNumber(), QStringLiteral("* (new)"));
    EXPECT_EQ(grid().focusRow(), 4);
    page->goToRecordText(QStringLiteral("2"));
    EXPECT_EQ(grid().focusRow(), 2);
    EXPECT_EQ(page->navigatorNumber(), QStringLiteral("2"));
    page->moveLast();
    EXPECT_EQ(page->navigatorNumber(), QStringLiteral("3"));
}

TEST_F(ResultsPageTest, BadSqlLeavesAnEmptyUsableView)
{
    // One answer covers the load error. The failed load leaves only the header row, and a later
    // good query fills the same grid again.
    dialogs.answerMessage();
    page->showSql(QStringLiteral("SELECT * FROM [missing]"), QString());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Error!|Cannot load recordset")});
    EXPECT_EQ(grid().rowCount(), 1);
    showPeople();
    EXPECT_EQ(grid().rowCount(), 5);
}

TEST_F(ResultsPageTest, WidthsComeFromTheFieldsTable)
{
    // no width table yet: reading creates it
    showPeople();
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM MSysDORFields")), QStringList());
    const QStringList indexes = rows(QStringLiteral("SELECT [IndexName] FROM MSysIndexes"));
    // The width table comes back empty but already has both of its indexes.
    EXPECT_TRUE(indexes.contains(QStringLiteral("MSysDORFieldsField"))) << indexes.join(',').toStdString();
    EXPECT_TRUE(indexes.contains(QStringLiteral("MSysDORFieldsName")));
    // a stored width (twips), one larger than the view, and one of a deleted field
    run({QStringLiteral("INSERT INTO MSysDORFields VALUES (\"Name\", \"people\", 1800)"),
         QStringLiteral("INSERT INTO MSysDORFields VALUES (\"Age\", \"people\", 150000)"),
         QStringLiteral("INSERT INTO MSysDORFields VALUES (\"Gone\", \"people\", 900)"),
         QStringLiteral("INSERT INTO MSysDORFields VALUES (\"Gone\", \"other\", 900)")});
    // Sizes are stored in twips, 15 to a pixel here. Name's 1800 gives 120 px. Age's 150000 would
    // be 10000 px, so it is held under the page width but stays above 500. Member has no row and
    // keeps 100.
    page->refresh();
    EXPECT_EQ(grid().columnWidth(1), 120);
    EXPECT_EQ(grid().columnWidth(3), 100); // no row: the grid's default
    EXPECT_LT(grid().columnWidth(2), page->width());
    EXPECT_GT(grid().columnWidth(2), 500);
    // Refreshing people drops the row for Gone, a field the table lacks, but keeps the Gone row
    // stored for the table other.
    EXPECT_EQ(storedSize(QStringLiteral("people"), QStringLiteral("Gone")), QString());
    EXPECT_EQ(storedSize(QStringLiteral("other"), QStringLiteral("Gone")), QStringLiteral("900"));

    // zoom scales the stored width
    page->setZoom(150);
    // At 150% both the stored 120 and the default 100 grow by half, and the zoom is saved as
    // LastZoom. The next line puts 100 back, so the resize below is measured at 100%.
    EXPECT_EQ(grid().columnWidth(1), 180);
    EXPECT_EQ(grid().columnWidth(3), 150);
    EXPECT_EQ(SettingsKey(QStringLiteral("TableView")).readNumber(QStringLiteral("LastZoom"), 0), 150);
    page->setZoom(100);

    // the user's resize is stored in twips
    emit grid().columnResized(4, 80);
    // Column 4 is Score, and 80 px times 15 is 1200 twips.
    EXPECT_EQ(storedSize(QStringLiteral("people"), QStringLiteral("Score")), QStringLiteral("1200"));

    // a source that is not a table, or is the width table itself, keeps default widths
    page->showSql(QStringLiteral("SELECT * FROM MSysDORFields"), QString());
    // The source is MSysDORFields itself and no table name is given, so a resize adds no row and
    // the row count stays the same.
    const int before = rows(QStringLiteral("SELECT * FROM MSysDORFields")).size();
    emit grid().columnResized(1, 77);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM MSysDORFields")).size(), before);
}

// A query showing some of a table's fields keeps the stored widths of the others; only
// widths of fields the table no longer has are removed.
TEST_F(ResultsPageTest, QueryOnSomeFieldsKeepsTheWidthsOfTheOthers)
{
    showPeople();
    run({QStringLiteral("INSERT INTO MSysDORFields VALUES (\"Name\", \"people\", 1800)"),
         QStringLiteral("INSERT INTO MSysDORFields VALUES (\"Age\", \"people\", 1500)"),
         QStringLiteral("INSERT INTO MSysDORFields VALUES (\"Score\", \"people\", 1200)"),
         QStringLiteral("INSERT INTO MSysDORFields VALUES (\"Gone\", \"people\", 900)")});
    page->showSql(QStringLiteral("SELECT [Name] FROM [people] WHERE [Age] > 1"), QString());
    // Age and Score are left out of the query but are still fields of people, so their rows stay,
    // while the row for Gone is removed.
    EXPECT_EQ(storedSize(QStringLiteral("people"), QStringLiteral("Age")), QStringLiteral("1500"));
    EXPECT_EQ(storedSize(QStringLiteral("people"), QStringLiteral("Score")), QStringLiteral("1200"));
    EXPECT_EQ(storedSize(QStringLiteral("people"), QStringLiteral("Gone")), QString());
    showPeople();
    // Age's stored 1500 twips give 100 px at 100%.
    EXPECT_EQ(grid().columnWidth(2), 100);
}

TEST_F(ResultsPageTest, WidthsLoadedBeforeLayoutFollowTheRealSize)
{
    // a page filled before it is shown, as the main window does
    ResultsPage hidden(connection());
    // The page gets its rows before it has a real size. The check is that Name ends at the default
    // 100 once the page has its 700 px width.
    hidden.showSql(QStringLiteral("SELECT * FROM [people]"), QStringLiteral("people"));
    hidden.resize(700, 400);
    hidden.show();
    QApplication::processEvents();
    EXPECT_EQ(hidden.grid()->columnWidth(1), 100);
}

TEST_F(ResultsPageTest, OneFieldFillsTheVisibleWidth)
{
    run({QStringLiteral("CREATE TABLE [single] ('Only' text)")});
    page->showSql(QStringLiteral("SELECT * FROM [single]"), QStringLiteral("single"));
    // The lone column is widened past 500 px, yet it still fits inside the grid together with the
    // number column.
    const int width = grid().columnWidth(1);
    EXPECT_GT(width, 500);
    EXPECT_LT(width + grid().columnWidth(0), grid().width());
}

TEST_F(ResultsPageTest, EditingCellsAndTheNewRecordRow)
{
    showPeople();
    // cellEdited takes a grid row, a grid column and the text. Member takes the words True and
    // False in any case, and rows() shows them back as True and False.
    page->cellEdited(1, 1, QStringLiteral("Anna"));
    page->cellEdited(2, 3, QStringLiteral("TRUE"));  // the True word in any case
    page->cellEdited(1, 3, QStringLiteral("false"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Name], [Member] FROM [people]")),
              (QStringList{"Anna|False", "Bob|True", "Cy|True"}));
    EXPECT_EQ(grid().itemText(1, 1), QStringLiteral("Anna"));

    // letters into a number field are refused with the conversion message
    dialogs.answerMessage();
    // Age refuses letters: the conversion message is shown and the stored 30 stays.
    page->cellEdited(1, 2, QStringLiteral("abc"));
    EXPECT_EQ(messages().last(),
              QStringLiteral("Save Field Error!|Type mismatch!  Numeric values only. Record was not altered."));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Age] FROM [people]")).first(), QStringLiteral("30"));

    // the "*" row: an empty text adds nothing, a text adds one record
    page->cellEdited(4, 1, QString());
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM [people]")).size(), 3);
    // A text on the * row saves a new record. The grid then gains a row: the old * row becomes
    // record 4 and a fresh * row appears at row 5.
    page->cellEdited(4, 1, QStringLiteral("Dee"));
    settle(); // the grid grows once the editor has closed
    EXPECT_EQ(rows(QStringLiteral("SELECT [Name] FROM [people]")).last(), QStringLiteral("Dee"));
    EXPECT_EQ(grid().rowCount(), 6);
    EXPECT_EQ(page->navigatorCount(), QStringLiteral("of 4"));
    EXPECT_EQ(grid().itemText(5, 0), QStringLiteral("*"));

    // a read-only view writes nothing
    page->setReadOnly(true);
    page->cellEdited(1, 1, QStringLiteral("Nope"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Name] FROM [people]")).first(), QStringLiteral("Anna"));
}

TEST_F(ResultsPageTest, TypingIntoTheGridWritesThrough)
{
    showPeople();
    // into an existing cell
    grid().setFocusCell(2, 1);
    // the first key opens the editor, which takes the rest
    QTest::keyClick(&grid(), 'B');
    // The first key takes the place of Bob's text, so B followed by o leaves Bo.
    ASSERT_TRUE(grid().isEditing());
    QTest::keyClicks(grid().editor(), QStringLiteral("o"));
    QTest::keyClick(grid().editor(), Qt::Key_Return);
    settle();
    // into the "*" row
    page->addNewRecord();
    // Typing only into Age on the * row saves a record with no Name. That row is then numbered 4,
    // and a new * row follows it.
    grid().setFocusCell(4, 2);
    QTest::keyClick(&grid(), '7');
    ASSERT_TRUE(grid().isEditing());
    QTest::keyClicks(grid().editor(), QStringLiteral("7"));
    QTest::keyClick(grid().editor(), Qt::Key_Return);
    settle();
    EXPECT_EQ(rows(QStringLiteral("SELECT [Name], [Age] FROM [people]")),
              (QStringList{"Ann Lee|30", "Bo|", "Cy|40", "|77"}));
    EXPECT_EQ(grid().rowCount(), 6);
    EXPECT_EQ(grid().itemText(4, 0), QStringLiteral("4"));
    // ticking a check box
    const QModelIndex box = grid().model()->index(1, 2); // record 2, Member
    // The model is zero-based over records and fields, with no header row or number column, so
    // index (1,2) is grid cell (2,3). Setting its check state writes True for Bob.
    grid().model()->setData(box, Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(rows(QStringLiteral("SELECT [Member] FROM [people]")).at(1), QStringLiteral("True"));
}

TEST_F(ResultsPageTest, AnEditorClosedUnchangedWritesNothing)
{
    // 0.30000000000000004 is shown rounded as 0.3. Opening the editor and committing without a
    // change must leave the stored value above 0.3, so the equality query finds nothing and the
    // range query finds Dee.
    run({QStringLiteral("INSERT INTO [people] VALUES (\"Dee\", 1, 0, 0.30000000000000004)")});
    showPeople();
    ASSERT_EQ(grid().itemText(4, 4), QStringLiteral("0.3"));
    ASSERT_TRUE(grid().editCell(4, 4));
    grid().commitEditor();
    EXPECT_EQ(rows(QStringLiteral("SELECT [Name] FROM [people] WHERE [Score] = 0.3")), QStringList());
    EXPECT_EQ(rows(QStringLiteral("SELECT [Name] FROM [people] WHERE [Score] > 0.3 AND [Score] < 0.31")), QStringList{"Dee"});
}

TEST_F(ResultsPageTest, FocusIsKeptOnReloadAndResetByNewSql)
{
    showPeople();
    // refresh reloads the same SQL and keeps the focused cell. New SQL puts focus back on (1,1)
    // and sets currentRecord, which is zero-based, to 0.
    grid().setFocusCell(3, 2);
    page->refresh();
    EXPECT_EQ(grid().focusRow(), 3);
    EXPECT_EQ(grid().focusColumn(), 2);
    page->showSql(QStringLiteral("SELECT * FROM [people] WHERE [Age] > 1"), QStringLiteral("people"));
    EXPECT_EQ(grid().focusRow(), 1);
    EXPECT_EQ(grid().focusColumn(), 1);
    EXPECT_EQ(page->currentRecord(), 0);
}

TEST_F(ResultsPageTest, HideAndShowColumns)
{
    showPeople();
    grid().setFocusCell(1, 2);
    // A hidden column gets width 0, and focus moves to the next visible column on its right.
    page->hideSelectedColumn();
    EXPECT_EQ(grid().columnWidth(2), 0);
    EXPECT_EQ(grid().focusColumn(), 3);
    EXPECT_TRUE(page->command(ResultsPage::CmdShowAllColumns)->isEnabled());
    grid().setFocusCell(1, 4);
    page->hideSelectedColumn();
    EXPECT_EQ(grid().focusColumn(), 3); // no visible column after it: the one before
    grid().setFocusCell(1, 1);
    // With Age, Score and Name hidden, only Member in column 3 remains.
    page->hideSelectedColumn();
    // one column left: it cannot go
    dialogs.answerMessage();
    grid().setFocusCell(1, 3);
    page->hideSelectedColumn();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Cannot hide column.|Must have at least one column visible.")});
    EXPECT_GT(grid().columnWidth(3), 0);
    page->showAllColumns();
    for (int c = 1; c <= 4; ++c)
        EXPECT_GT(grid().columnWidth(c), 0) << c;
    EXPECT_FALSE(page->command(ResultsPage::CmdShowAllColumns)->isEnabled());
}

TEST_F(ResultsPageTest, DeleteAndDuplicateRecords)
{
    showPeople();
    grid().setFocusCell(2, 1);
    // MsgAnswer::No keeps all three records. Yes then deletes Bob; focus stays on row 2, which is
    // now Cy's, and the grid loses one row.
    dialogs.answerMessage(MsgAnswer::No);
    page->deleteRecord();
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM [people]")).size(), 3);
    dialogs.answerMessage(MsgAnswer::Yes);
    page->deleteRecord();
    EXPECT_EQ(dialogs.prompts().last().title, QStringLiteral("Delete record?"));
    EXPECT_EQ(dialogs.prompts().last().text, QStringLiteral("Are you sure you want to delete the current record?"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Name] FROM [people]")), (QStringList{"Ann Lee", "Cy"}));
    EXPECT_EQ(grid().rowCount(), 4);
    EXPECT_EQ(grid().focusRow(), 2);
    EXPECT_EQ(page->navigatorCount(), QStringLiteral("of 2"));

    grid().setFocusCell(1, 2);
    // The copy is added as the last record and takes the focus there, in the column it was made
    // from.
    page->duplicateRecord();
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM [people]")),
              (QStringList{"Ann Lee|30|True|1.5", "Cy|40|True|", "Ann Lee|30|True|1.5"}));
    EXPECT_EQ(grid().focusRow(), 3);
    EXPECT_EQ(grid().focusColumn(), 2);
    EXPECT_EQ(page->navigatorNumber(), QStringLiteral("3"));

    // nothing to delete on the new-record row
    page->addNewRecord();
    page->deleteRecord();
}

TEST_F(ResultsPageTest, SingleRecordView)
{
    showPeople();
    grid().setFocusCell(2, 1);
    // In single-record view the grid is turned around: column 0 holds field names and column 1 the
    // values, with a header row and then one row per field. The focused row 2 makes record 1, Bob,
    // current, and Find/Replace and Hide Column are disabled.
    page->setMode(ResultsPage::SingleRecordView);
    EXPECT_EQ(page->currentRecord(), 1);
    EXPECT_EQ(grid().columnCount(), 2);
    EXPECT_EQ(grid().rowCount(), 5);
    EXPECT_EQ(grid().itemText(1, 0), QStringLiteral("Name"));
    EXPECT_TRUE(grid().item(1, 0).isBold());
    EXPECT_EQ(grid().itemText(1, 1), QStringLiteral("Bob"));
    EXPECT_TRUE(grid().item(3, 1).isCheckBox());
    EXPECT_FALSE(page->command(ResultsPage::CmdFindReplace)->isEnabled());
    EXPECT_FALSE(page->command(ResultsPage::CmdHideColumn)->isEnabled());
    EXPECT_TRUE(page->command(ResultsPage::CmdSingleRecordView)->isChecked());

    // editing writes into the current record
    page->cellEdited(1, 1, QStringLiteral("Bobby"));
    // Grid row 1 is the Name field, and .at(1) is the second record, so the edit renamed Bob.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Name] FROM [people]")).at(1), QStringLiteral("Bobby"));

    // down past the last field shows the next record, up before the first the previous
    grid().setFocusCell(4, 1);
    // edgeReached(1) from the last field, row 4, moves to record 2 with focus on its first field.
    // edgeReached(-1) goes back to record 1 and lands on its last field.
    emit grid().edgeReached(1);
    EXPECT_EQ(page->currentRecord(), 2);
    EXPECT_EQ(grid().focusRow(), 1);
    EXPECT_EQ(grid().itemText(1, 1), QStringLiteral("Cy"));
    emit grid().edgeReached(-1);
    EXPECT_EQ(page->currentRecord(), 1);
    EXPECT_EQ(grid().focusRow(), 4);
    // Two moves from record 1 pass Cy and reach the new record, whose Member row shows - instead
    // of a check box.
    page->moveNext();
    page->moveNext();
    EXPECT_EQ(page->navigatorNumber(), QStringLiteral("* (new)"));
    EXPECT_EQ(grid().itemText(3, 1), QStringLiteral("-"));

    // back to the table: the current record keeps the focus
    page->moveFirst();
    page->moveNext();
    // moveFirst then moveNext makes record 1 current, so table view focuses its row, 2.
    page->setMode(ResultsPage::TableView);
    EXPECT_EQ(grid().focusRow(), 2);
}

TEST_F(ResultsPageTest, ShowEditSqlSource)
{
    showPeople();
    // The answers come in the order the dialogs ask: a bad statement, the error message, then a
    // good statement, so the input is asked again after the error. The prompt offers the current
    // SQL as its only item, and the accepted text also becomes the unfiltered SQL.
    dialogs.answerInput(QStringLiteral("SELECT FROM nowhere"));
    dialogs.answerMessage();
    dialogs.answerInput(QStringLiteral("SELECT [Name] FROM [people]"));
    page->editSqlSource();
    EXPECT_EQ(dialogs.prompts().first().text, QStringLiteral("Below is the SQL source of the table currently being shown."));
    EXPECT_EQ(dialogs.prompts().first().items, QStringList{QStringLiteral("SELECT * FROM [people]")});
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Error!|Error in SQL source!")});
    EXPECT_EQ(page->currentSql(), QStringLiteral("SELECT [Name] FROM [people]"));
    EXPECT_EQ(page->unfilteredSql(), page->currentSql());
    // The two columns are the number column and Name.
    EXPECT_EQ(grid().columnCount(), 2);
}

// A statement that writes runs once and says what it did; the view shows its rows again
// and the box is not shown a second time.
TEST_F(ResultsPageTest, SqlSourceThatChangesDataRunsOnceAndSaysWhatItDid)
{
    showPeople();
    // Ann's 30 and Cy's 40 match, but Bob's empty Age does not, hence 2 records. The view keeps
    // its SELECT and now reads 31 for Ann.
    dialogs.answerInput(QStringLiteral("UPDATE [people] SET [Age] = [Age] + 1 WHERE [Age] > 0"));
    dialogs.answerMessage();
    page->editSqlSource();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("SQL Statement|The statement was run: 2 records affected.")});
    EXPECT_EQ(rows(QStringLiteral("SELECT [Age] FROM [people]")),
              (QStringList{QStringLiteral("31"), QString(), QStringLiteral("41")}));
    EXPECT_EQ(page->currentSql(), QStringLiteral("SELECT * FROM [people]"));
    EXPECT_EQ(page->recordset().fieldText(1), QStringLiteral("31"));

    // clear() empties what was recorded so far, so the next check sees only the second run.
    dialogs.clear();
    dialogs.answerInput(QStringLiteral("CREATE TABLE [more] ('x' int)"));
    dialogs.answerMessage();
    page->editSqlSource();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("SQL Statement|The statement was run.")});
    EXPECT_TRUE(RecordsetText::tableExists(connection(), QStringLiteral("more")));
}

// ---- filters and sorting ----

TEST_F(ResultsPageTest, FiltersMergeAndUndo)
{
    showPeople();
    grid().setFocusCell(1, 1);
    // The typed %n% goes into the LIKE as it is, so BeginsWith gives %n%% and only Ann Lee
    // matches. The prompt offers the focused cell's value.
    dialogs.answerInput(QStringLiteral("%n%"));
    page->filter(FilterCommand::BeginsWith);
    EXPECT_EQ(dialogs.prompts().first().text, QStringLiteral("\"Name\" must begin with:"));
    EXPECT_EQ(dialogs.prompts().first().items, QStringList{QStringLiteral("Ann Lee")});
    EXPECT_EQ(page->currentSql(), QStringLiteral("SELECT * FROM [people] WHERE ('Name' LIKE \"%n%%\")"));
    EXPECT_TRUE(page->isFiltered());
    EXPECT_EQ(page->navigatorCount(), QStringLiteral("of 1"));

    // filtering twice with "and": the new condition first
    grid().setFocusCell(1, 2);
    dialogs.answerInput(QStringLiteral("10"));
    page->filter(FilterCommand::Greater);
    // Age also gets a quoted value, "10", and the new condition is put before the older one.
    EXPECT_EQ(page->currentSql(),
              QStringLiteral("SELECT * FROM [people] WHERE ('Age' > \"10\") and ('Name' LIKE \"%n%%\")"));
    // the same filter again changes nothing (a new SQL put the focus on the first cell)
    const QString before = page->currentSql();
    grid().setFocusCell(1, 2);
    dialogs.answerInput(QStringLiteral("10"));
    page->filter(FilterCommand::Greater);
    EXPECT_EQ(page->currentSql(), before);

    // type checks
    grid().setFocusCell(1, 4);
    // Score is Float, Member Boolean and Age Integer, so Equal, Less and Contains each end in its
    // type error, one message each.
    dialogs.answerMessage();
    page->filter(FilterCommand::Equal);
    grid().setFocusCell(1, 3);
    dialogs.answerMessage();
    page->filter(FilterCommand::Less);
    grid().setFocusCell(1, 2);
    dialogs.answerMessage();
    page->filter(FilterCommand::Contains);
    EXPECT_EQ(messages(), (QStringList{
        QStringLiteral("Error!|This operation can not be done on a field which is of type Float"),
        QStringLiteral("Error!|This operation cannot be done on a field which is of type \"Boolean\""),
        QStringLiteral("Error!|This operation can only done on a field which is of type \"Text\" or \"Chars\"")}));

    // removeFilter goes back to the unfiltered SQL with all three records.
    page->removeFilter();
    EXPECT_FALSE(page->isFiltered());
    EXPECT_EQ(page->navigatorCount(), QStringLiteral("of 3"));

    // "or" from the drop-down beside the value
    dialogs.answerInput(QStringLiteral("Bob"));
    // The new SQL put focus back on (1,1), so both filters are on Name. The second answer picks or
    // from the drop-down, which offers and and or, and the new condition again comes first.
    page->filter(FilterCommand::Equal);
    dialogs.answerInputWithChoice(QStringLiteral("Cy"), QStringLiteral("or"));
    page->filter(FilterCommand::Equal);
    const auto &prompts = dialogs.prompts();
    const auto input = std::find_if(prompts.rbegin(), prompts.rend(),
                                    [](const auto &p) { return p.kind == Kind::Input; });
    ASSERT_NE(input, prompts.rend());
    EXPECT_EQ(input->choices, (QStringList{QStringLiteral("and"), QStringLiteral("or")}));
    // The last prompt is the wait box shown while the filter runs.
    EXPECT_EQ(prompts.last().title, QStringLiteral("Filtering table"));
    EXPECT_EQ(prompts.last().text, QStringLiteral("Please wait..."));
    EXPECT_EQ(page->currentSql(),
              QStringLiteral("SELECT * FROM [people] WHERE ('Name' = \"Cy\") or ('Name' = \"Bob\")"));
    EXPECT_EQ(page->navigatorCount(), QStringLiteral("of 2"));
}

TEST_F(ResultsPageTest, RefusedFilterIsUndone)
{
    // On a grouped query the filter's WHERE comes after GROUP BY and the engine refuses the text.
    // The message quotes that full text with the typed quote doubled, and the page keeps its old
    // SQL and three rows.
    page->showSql(QStringLiteral("SELECT [Name], count([Age]) FROM [people] GROUP BY [Name]"), QString());
    dialogs.answerInput(QStringLiteral("x\"y"));
    dialogs.answerMessage();
    page->filter(FilterCommand::Equal);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages().first(),
              QStringLiteral("Cannot Filter|Invalid filter value entered. [SELECT [Name], count([Age]) FROM [people] "
                             "GROUP BY [Name] WHERE ('Name' = \"x\"\"y\")]"));
    EXPECT_EQ(page->currentSql(), QStringLiteral("SELECT [Name], count([Age]) FROM [people] GROUP BY [Name]"));
    EXPECT_EQ(page->recordCount(), 3);
    EXPECT_EQ(grid().itemText(1, 1), QStringLiteral("Ann Lee"));
}

TEST_F(ResultsPageTest, SortPutsTheNewestKeyFirst)
{
    showPeople();
    // Descending Age puts Cy's 40 first. Each later sort puts its key in front of the existing
    // ORDER BY, and a sorted view counts as filtered.
    grid().setFocusCell(1, 2);
    page->sort(false);
    EXPECT_EQ(page->currentSql(), QStringLiteral("SELECT * FROM [people] ORDER BY [Age] DESC"));
    EXPECT_EQ(grid().itemText(1, 1), QStringLiteral("Cy"));
    grid().setFocusCell(1, 1);
    page->sort(true);
    EXPECT_EQ(page->currentSql(), QStringLiteral("SELECT * FROM [people] ORDER BY [Name] ASC, [Age] DESC"));
    EXPECT_EQ(grid().itemText(1, 1), QStringLiteral("Ann Lee"));
    EXPECT_TRUE(page->isFiltered());
}

TEST_F(ResultsPageTest, AdvancedFilterNeedsTheQueryBuilder)
{
    showPeople();
    dialogs.answerMessage();
    page->advancedFilter();
    EXPECT_TRUE(messages().first().contains(QStringLiteral("query builder")));
}

// ---- find and replace ----

TEST_F(ResultsPageTest, FindHonoursWholeWordsAndHiddenColumns)
{
    // Whole words are on, so the category in row 1 is passed over for column B's cat. The match
    // opens in the cell's editor with the word selected, and the wait box names the columns
    // searched.
    run({QStringLiteral("CREATE TABLE [notes] ('A' text,'B' text)"),
         QStringLiteral("INSERT INTO [notes] VALUES (\"category\", \"cat\")"),
         QStringLiteral("INSERT INTO [notes] VALUES (\"the cat sat\", \"x\")"),
         QStringLiteral("INSERT INTO [notes] VALUES (\"cat\", \"cat\")")});
    page->showSql(QStringLiteral("SELECT * FROM [notes]"), QStringLiteral("notes"));
    FindState state;
    state.findText = QStringLiteral("cat");
    state.wholeWords = true;
    state.fromTop = true;
    page->find(state);
    EXPECT_TRUE(page->isFindBarVisible());
    EXPECT_EQ(grid().focusRow(), 1);
    EXPECT_EQ(grid().focusColumn(), 2);
    ASSERT_TRUE(grid().isEditing());
    EXPECT_EQ(grid().editor()->selectedText(), QStringLiteral("cat"));
    EXPECT_EQ(dialogs.prompts().first().text, QStringLiteral("Looking for value \"cat\" in column:\nall columns"));
    // findNext goes on to row 2, where cat begins at offset 4 of "the cat sat".
    page->findNext();
    EXPECT_EQ(grid().focusRow(), 2);
    EXPECT_EQ(grid().editor()->selectionStart(), 4);

    // column B hidden: only A is searched
    grid().setFocusCell(1, 2);
    // With B hidden only A is searched: from the top the hits are rows 2 and 3, then a message,
    // and focus stays on row 3.
    page->hideSelectedColumn();
    state.fromTop = true;
    page->find(state);
    EXPECT_EQ(grid().focusRow(), 2);
    page->findNext();
    EXPECT_EQ(grid().focusRow(), 3);
    EXPECT_EQ(grid().focusColumn(), 1);
    dialogs.answerMessage();
    page->findNext();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("!|No more instances of search text found")});
    EXPECT_EQ(grid().focusRow(), 3);
}

TEST_F(ResultsPageTest, ReplaceAndReplaceAll)
{
    showPeople();
    FindState state;
    // No cell holds zzz, so find shows a message and replaceAll then reports 0; each queued answer
    // covers one of those two messages.
    state.findText = QStringLiteral("zzz");
    state.replaceText = QStringLiteral("q");
    state.replacing = true;
    state.fromTop = true;
    dialogs.answerMessage();
    page->find(state);
    dialogs.answerMessage();
    page->replaceAll();
    EXPECT_EQ(messages().last(), QStringLiteral("Replace All|0 replacement(s) made in table"));

    state.findText = QStringLiteral("n");
    state.replaceText = QStringLiteral("N");
    // With case on, find stops on Ann Lee and replace changes its first n, at offset 1, then moves
    // on. replaceAll then changes the only lowercase n left in the table.
    state.matchCase = true;
    state.fromTop = true;
    page->find(state); // "Ann Lee"
    EXPECT_EQ(grid().focusRow(), 1);
    page->replace();   // "ANn Lee", then on to the next "n"
    EXPECT_EQ(rows(QStringLiteral("SELECT [Name] FROM [people]")).first(), QStringLiteral("ANn Lee"));
    dialogs.answerMessage();
    page->replaceAll(); // the rest of that cell: one more
    EXPECT_EQ(messages().last(), QStringLiteral("Replace All|1 replacement(s) made in table"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Name] FROM [people]")).first(), QStringLiteral("ANN Lee"));

    // a failed write ends the run: numbers refuse letters
    state.findText = QStringLiteral("0");
    state.replaceText = QStringLiteral("x");
    state.matchCase = false;
    // field 2 limits the search to Age. Replacing the 0 in 30 with x would give 3x, which Age
    // refuses, so the run stops after the conversion message with no replacement made and 30 kept.
    state.field = 2;
    state.fromTop = true;
    page->find(state);
    dialogs.answerMessage(); // the conversion message
    dialogs.answerMessage();
    page->replaceAll();
    EXPECT_EQ(messages().last(), QStringLiteral("Replace All|0 replacement(s) made in table"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Age] FROM [people]")).first(), QStringLiteral("30"));

    dialogs.answerMessage();
    page->searchInfo();
    EXPECT_EQ(messages().last(),
              QStringLiteral("Search Info|Find text: \n0\n\nReplace text: \nx\n\nSearching in Field: \nAge\n\n"));
}

// ---- column math ----

TEST_F(ResultsPageTest, ColumnMathMessages)
{
    // Three more records with no Age or Score, one with an empty Name. So Age sums to 30 + 40 =
    // 70, shown with two decimals, and Member has 4 True (Ann, Cy, Dee and the empty name) and 2
    // False (Bob and Eve).
    run({QStringLiteral("INSERT INTO [people] VALUES (\"Dee\", NULL, -1, NULL)"),
         QStringLiteral("INSERT INTO [people] VALUES (\"Eve\", NULL, 0, NULL)"),
         QStringLiteral("INSERT INTO [people] VALUES (\"\", NULL, -1, NULL)")});
    showPeople();
    grid().setFocusCell(1, 2);
    dialogs.answerMessage();
    page->runCommand(ResultsPage::CmdSum);
    dialogs.answerMessage();
    page->runCommand(ResultsPage::CmdAverage); // (30 + 40) / 2: the empty ones do not count
    grid().setFocusCell(1, 3);
    dialogs.answerMessage();
    page->runCommand(ResultsPage::CmdAverage);
    dialogs.answerMessage();
    page->runCommand(ResultsPage::CmdMax);
    grid().setFocusCell(1, 1);
    dialogs.answerMessage();
    // The maximum Name is Eve, record 5, and focus moves there. The minimum skips the empty name
    // and goes back to Ann Lee in row 1.
    page->runCommand(ResultsPage::CmdMax);
    EXPECT_EQ(grid().focusRow(), 5); // Eve's row
    dialogs.answerMessage();
    page->runCommand(ResultsPage::CmdMin); // the empty name is skipped
    EXPECT_EQ(grid().focusRow(), 1);
    dialogs.answerMessage();
    page->runCommand(ResultsPage::CmdSum);
    EXPECT_EQ(messages(), (QStringList{
        QStringLiteral("Sum|The sum of all records in the 'Age' field is 70.00"),
        QStringLiteral("Average|The mean average of all records in the 'Age' field is 35.00"),
        QStringLiteral("Average|The mode average of all records in the 'Member' field is True.\n\n# of TRUE: 4\n# of FALSE: 2"),
        QStringLiteral("Maximum Value:|There are 4 True values in the 'Member' field"),
        QStringLiteral("Maximum Value:|The maximum value in the Name field is Eve"),
        QStringLiteral("Minimum Value:|The minimum value in the Name field is Ann Lee"),
        QStringLiteral("Sum|Sum of all records in column can only be calculated on numeric fields (integer, small integer, double)"),
    }));
    const QList<ScriptedDialogService::Prompt> &prompts = dialogs.prompts();
    // The first prompt is the wait box from the first Sum.
    EXPECT_EQ(prompts.first().kind, Kind::Wait);
    EXPECT_EQ(prompts.first().text, QStringLiteral("Calculating sum"));
}

TEST_F(ResultsPageTest, QuietColumnMath)
{
    Recordset rs(&connection());
    // No dialog answers are queued for these calls, and every result comes back as a string.
    ASSERT_TRUE(rs.openQuietly(QStringLiteral("SELECT * FROM [people]")));
    // Score sums to 1.5 + 2.5 = 4, and Cy's empty Score is left out of the average, 4 / 2 = 2.
    // Errors come back as strings ending in e: -1e for an unknown field and -2e for averaging
    // text.
    EXPECT_EQ(ColumnMath::sum(QStringLiteral("Score"), rs, false), QStringLiteral("4"));
    EXPECT_EQ(ColumnMath::average(QStringLiteral("Score"), rs, false), QStringLiteral("2"));
    EXPECT_EQ(ColumnMath::average(QStringLiteral("Member"), rs, false), QStringLiteral("1"));
    EXPECT_EQ(ColumnMath::sum(QStringLiteral("Nope"), rs, false), QStringLiteral("-1e"));
    EXPECT_EQ(ColumnMath::average(QStringLiteral("Name"), rs, false), QStringLiteral("-2e"));
    EXPECT_EQ(ColumnMath::minMax(QStringLiteral("Age"), ColumnMath::Min, rs, false), QStringLiteral("30"));
    EXPECT_EQ(ColumnMath::minMax(QStringLiteral("Member"), ColumnMath::Min, rs, false), QStringLiteral("1"));
    // an all-empty column averages to 0; a filtered recordset counts only its rows
    ASSERT_TRUE(rs.openQuietly(QStringLiteral("SELECT * FROM [people] WHERE [Name] = \"Bob\"")));
    // Bob alone: with no Age at all the average is 0, his Score gives 2.5, and with his Member
    // False the maximum is 0.
    EXPECT_EQ(ColumnMath::average(QStringLiteral("Age"), rs, false), QStringLiteral("0"));
    EXPECT_EQ(ColumnMath::sum(QStringLiteral("Score"), rs, false), QStringLiteral("2.5"));
    EXPECT_EQ(ColumnMath::minMax(QStringLiteral("Member"), ColumnMath::Max, rs, false), QStringLiteral("0"));
    // a select list other than "*" is added up record by record, with the same results
    ASSERT_TRUE(rs.openQuietly(QStringLiteral("SELECT [Age], [Score] FROM [people] ORDER BY [Age] DESC")));
    // The sums match those for *: Score 4 and Age (30 + 40) / 2 = 35, whatever the order.
    EXPECT_EQ(ColumnMath::sum(QStringLiteral("Score"), rs, false), QStringLiteral("4"));
    EXPECT_EQ(ColumnMath::average(QStringLiteral("Age"), rs, false), QStringLiteral("35"));
}

// Column math works on the records the view shows: a record added after a filter (one
// the filter would leave out) counts, for every command, quiet or not.
TEST_F(ResultsPageTest, ColumnMathCountsARecordAddedAfterAFilter)
{
    Recordset rs(&connection());
    // The filter keeps only Cy. Al with 7, False and 9.5 is then added through the recordset, so
    // the view holds two records even though Al fails Age > 35.
    ASSERT_TRUE(rs.openQuietly(QStringLiteral("SELECT * FROM [people] WHERE [Age] > 35 ORDER BY [Name] DESC")));
    ASSERT_EQ(rs.recordCount(), 1); // Cy, 40
    ASSERT_TRUE(rs.addNew());
    ASSERT_TRUE(rs.setField(0, QStringLiteral("Al"), false));
    ASSERT_TRUE(rs.setField(1, QStringLiteral("7"), false));
    ASSERT_TRUE(rs.setField(2, QStringLiteral("False"), false));
    ASSERT_TRUE(rs.setField(3, QStringLiteral("9.5"), false));
    ASSERT_TRUE(rs.update());
    ASSERT_EQ(rs.recordCount(), 2);
    // Age is 40 + 7 = 47, and the Score average is 9.5 because Cy's Score is empty.
    EXPECT_EQ(ColumnMath::sum(QStringLiteral("Age"), rs, false), QStringLiteral("47"));
    EXPECT_EQ(ColumnMath::average(QStringLiteral("Score"), rs, false), QStringLiteral("9.5"));
    EXPECT_EQ(ColumnMath::average(QStringLiteral("Member"), rs, false), QStringLiteral("-1"));
    EXPECT_EQ(ColumnMath::minMax(QStringLiteral("Member"), ColumnMath::Min, rs, false), QStringLiteral("1"));
    // found is the zero-based record index in the view's order: Cy first, then Al as added.
    int found = -1;
    EXPECT_EQ(ColumnMath::minMax(QStringLiteral("Age"), ColumnMath::Min, rs, false, &found), QStringLiteral("7"));
    EXPECT_EQ(found, 1);
    EXPECT_EQ(ColumnMath::minMax(QStringLiteral("Name"), ColumnMath::Max, rs, false, &found), QStringLiteral("Cy"));
    EXPECT_EQ(found, 0);
    // Ann (30) is in the table but not in the view.
    EXPECT_EQ(ColumnMath::minMax(QStringLiteral("Name"), ColumnMath::Min, rs, false), QStringLiteral("Al"));
}

// ---- the zoom dialog and the window of its own ----

TEST(CustomZoomDialog, BoxAndSliderAgreeWithinTheirRange)
{
    // A starting value of 500 is held to 300. The slider and the spin box follow each other, so
    // 175 typed in the box moves the slider.
    CustomZoomDialog dialog(500);
    EXPECT_EQ(dialog.percent(), 300);
    dialog.findChild<QSlider *>()->setValue(40);
    EXPECT_EQ(dialog.percent(), 40);
    dialog.findChild<QSpinBox *>()->setValue(175);
    EXPECT_EQ(dialog.findChild<QSlider *>()->value(), 175);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Custom Zoom"));
}

TEST_F(ResultsPageTest, WindowOfItsOwnShowsTheRowsWithTheMenus)
{
    // The window runs the given query on its own page. Each page action carries a menu, and their
    // titles come in the order Table, Filter.
    ResultsWindow window(connection(), QStringLiteral("SELECT [Name] FROM [people] WHERE [Age] > 35"), QString());
    EXPECT_EQ(window.page()->recordCount(), 1);
    EXPECT_EQ(window.page()->grid()->itemText(1, 1), QStringLiteral("Cy"));
    QStringList menus;
    for (QAction *action : window.page()->actions())
        menus << action->menu()->title();
    EXPECT_EQ(menus, (QStringList{QStringLiteral("Table"), QStringLiteral("Filter")}));
}

TEST(FindReplaceDialog, OpensWithTheLastStateAndGivesTheChoiceBack)
{
    FindState last;
    last.findText = QStringLiteral("cat");
    last.field = 2;
    last.wholeWords = true;
    // Field 2 of the list A, B shows as Only [B]; item 0 is All Fields, so the field number
    // matches the item index.
    FindReplaceDialog dialog(last, {QStringLiteral("A"), QStringLiteral("B")});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Find/Replace"));
    const QList<QComboBox *> boxes = dialog.findChildren<QComboBox *>();
    ASSERT_EQ(boxes.size(), 2);
    QComboBox *direction = boxes.at(0);
    QComboBox *field = boxes.at(1);
    EXPECT_EQ(direction->itemText(1), QStringLiteral("From Top"));
    EXPECT_EQ(field->itemText(0), QStringLiteral("All Fields"));
    EXPECT_EQ(field->currentText(), QStringLiteral("Only [B]"));
    // The replacement box is found as a disabled line edit, and ticking Replace With... enables
    // it.
    QLineEdit *replacement = nullptr;
    for (QLineEdit *edit : dialog.findChildren<QLineEdit *>())
        if (!edit->isEnabled())
            replacement = edit;
    ASSERT_NE(replacement, nullptr); // disabled until "Replace With..." is ticked
    for (QCheckBox *box : dialog.findChildren<QCheckBox *>())
        if (box->text() == QStringLiteral("Replace With..."))
            box->setChecked(true);
    EXPECT_TRUE(replacement->isEnabled());
    replacement->setText(QStringLiteral("dog"));
    direction->setCurrentIndex(1);
    // state() reads the dialog back. The loaded find text, field and whole-words setting stay, and
    // direction item 1, From Top, sets fromTop.
    const FindState chosen = dialog.state();
    EXPECT_EQ(chosen.findText, QStringLiteral("cat"));
    EXPECT_TRUE(chosen.fromTop);
    EXPECT_EQ(chosen.field, 2);
    EXPECT_TRUE(chosen.wholeWords);
    EXPECT_FALSE(chosen.matchCase);
    EXPECT_TRUE(chosen.replacing);
    EXPECT_EQ(chosen.replaceText, QStringLiteral("dog"));
    bool note = false;
    for (QLabel *label : dialog.findChildren<QLabel *>())
        note |= label->text() == QStringLiteral("Note: Any replacements made to the table by the \"Replace\" feature cannot be undone");
    EXPECT_TRUE(note);
}

} // namespace
