/*
 * Tests the table designer widget against a real table through the designer fixture, by driving
 * its grid, buttons and drop-downs the way a user would and checking both the grid text and the
 * stored table. SetUp builds table t with the fields Field1, Field2 and Flag and two rows, then
 * opens t in a shown widget, so every test starts from those three field rows. Field rows are
 * counted from 0 in cellText, typeBox and indexBox, while the grid itself keeps its column titles
 * in row 0. So field row r is grid row r + 1, which is why typeInto adds one. Messages that the
 * widget raises are recorded by the fixture's dialogs object as "title|text" and answered with
 * whatever the test queued beforehand.
 */
#include "DesignerFixture.h"

#include "CGridCtrl.h"
#include "TableDesignerWidget.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

class TableDesignerWidgetTest : public DesignerFixture {
protected:
    void SetUp() override
    {
        DesignerFixture::SetUp();
        // Field2 is declared varchar(20), so its size cell should read 20. The two rows give the
        // conversion tests something to check: "Hello World" can be cut down, and true/false can
        // be turned into numbers.
        run({QStringLiteral("CREATE TABLE [t] ('Field1' text, 'Field2' varchar(20), 'Flag' bit)"),
             QStringLiteral("INSERT INTO [t] VALUES (\"one\", \"Hello World\", true)"),
             QStringLiteral("INSERT INTO [t] VALUES (\"two\", \"abc\", false)")});
        // The widget works on the fixture's connection, so whatever it changes can be read back
        // with run, rows and structure.
        widget = std::make_unique<TableDesignerWidget>(&connection);
        widget->resize(400, 300);
        // The widget is shown and then given a chance to process events, so that column widths and
        // the per-row drop-downs exist before any test measures or uses them.
        widget->show();
        ASSERT_TRUE(widget->openTable(QStringLiteral("t")));
        QApplication::processEvents();
    }

    void TearDown() override
    {
        // The widget is destroyed before the fixture tears down, so that it never outlives the
        // connection it was given.
        widget.reset();
        DesignerFixture::TearDown();
    }

    // Every field row as "name|type|size|index", as the grid shows it.
    QStringList shown()
    {
        QStringList out;
        // The grid's row 0 holds the column titles, so three fields give a row count of 4 and
        // three lines of output.
        const int rows = widget->grid()->rowCount() - 1;
        for (int row = 0; row < rows; ++row) {
            QStringList cells;
            // The loop reads the four columns Name, Type, Size and Index, in that order, to build
            // strings such as "Field1|Text(Memo)|32000|-".
            for (int column = 0; column < 4; ++column)
                cells << widget->cellText(row, column);
            out << cells.join('|');
        }
        return out;
    }

    // QTest sends a real mouse press and release, so the button's click handling runs just as it
    // would for a user.
    void click(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    void typeInto(int row, int column, const QString &text)
    {
        // editCell takes grid rows, so field row 0 is opened at grid row 1. If the editor cannot
        // open, the ASSERT ends only this helper, and the test's later checks report the failure.
        ASSERT_TRUE(widget->grid()->editCell(row + 1, column));
        widget->grid()->editor()->setText(text);
        // Committing the editor is the step that runs the widget's checks and its ALTER. The text
        // set just before it does nothing on its own.
        widget->grid()->commitEditor();
    }

    void choose(QComboBox *box, const QString &text)
    {
        ASSERT_NE(box, nullptr);
        const int index = box->findText(text);
        // If the wanted text is missing from the drop-down, the failure message names it.
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        // setCurrentIndex does not emit activated by itself, and activated is the user-choice
        // signal. The test emits it by hand so that the widget's handler runs, then processes
        // events so that any follow-up work finishes before the checks.
        emit box->activated(index);
        QApplication::processEvents();
    }

    std::unique_ptr<TableDesignerWidget> widget;
};

TEST_F(TableDesignerWidgetTest, NamesItsTableAndShowsTypesSizesAndIndexesInFull)
{
    EXPECT_EQ(widget->title(), QStringLiteral("Table: t"));
    CGridCtrl *grid = widget->grid();
    // Resizing the widget makes the grid lay out its columns again at the new width.
    widget->resize(900, 300);
    QApplication::processEvents();
    // every type name and size fits its column; the index column is as wide as its
    // choices, not the rest of the grid
    for (int row = 0; row < 3; ++row) {
        QComboBox *type = widget->typeBox(row);
        ASSERT_NE(type, nullptr);
        // Each type name must fit inside the type column with 20 pixels to spare, measured in the
        // drop-down's own font.
        for (int i = 0; i < type->count(); ++i)
            EXPECT_GE(grid->columnWidth(TableDesignerWidget::TypeColumn),
                      type->fontMetrics().horizontalAdvance(type->itemText(i)) + 20)
                << type->itemText(i).toStdString();
        EXPECT_GE(grid->columnWidth(TableDesignerWidget::IndexColumn), widget->indexBox(row)->sizeHint().width());
    }
    // The size column must hold "32000", the widest size the designer shows for a Text(Memo)
    // field.
    EXPECT_GE(grid->columnWidth(TableDesignerWidget::SizeColumn),
              grid->fontMetrics().horizontalAdvance(QStringLiteral("32000")));
    // Even at a width of 900, the index column stays narrow and is not stretched to fill the space
    // left over.
    EXPECT_LT(grid->columnWidth(TableDesignerWidget::IndexColumn), 200);
    // a long name shows whole
    grid->setItemText(1, TableDesignerWidget::NameColumn, QStringLiteral("AVeryLongFieldNameIndeedForTheDesigner"));
    // Moving the width by one pixel forces another layout, which picks up the longer name set just
    // before.
    widget->resize(901, 300);
    QApplication::processEvents();
    EXPECT_GE(grid->columnWidth(TableDesignerWidget::NameColumn),
              grid->fontMetrics().horizontalAdvance(QStringLiteral("AVeryLongFieldNameIndeedForTheDesigner")));
    // a table that is gone leaves the designer empty and says so
    widget->openTable(QString());
    EXPECT_EQ(widget->title(), QStringLiteral("Table: <none>"));
}

TEST_F(TableDesignerWidgetTest, ShowsTheFourColumnsOfEveryField)
{
    const CGridCtrl *grid = widget->grid();
    EXPECT_EQ(grid->itemText(0, 0), QStringLiteral("Field Name"));
    EXPECT_EQ(grid->itemText(0, 1), QStringLiteral("Type"));
    EXPECT_EQ(grid->itemText(0, 2), QStringLiteral("Size"));
    EXPECT_EQ(grid->itemText(0, 3), QStringLiteral("Index"));
    // A text field shows the size 32000. A varchar keeps the size it was declared with, and a bit
    // field shows "1-bit". No field has an index, so each shows "-".
    EXPECT_EQ(shown(), (QStringList{"Field1|Text(Memo)|32000|-", "Field2|Characters|20|-", "Flag|Boolean(Bit)|1-bit|-"}));
    QStringList types;
    for (int i = 0; i < widget->typeBox(0)->count(); ++i)
        types << widget->typeBox(0)->itemText(i);
    EXPECT_EQ(types, (QStringList{"Text(Memo)", "Characters", "Integer", "Small Integer", "Float(Decimal)",
                                  "Date/Time", "Boolean(Bit)"}));
    EXPECT_EQ(widget->property("helpAnchor").toString(), QStringLiteral("DBTAB_FIELDSTAB"));

    // Binary types show for the fields that have them and are offered nowhere else.
    run({QStringLiteral("CREATE TABLE [bin] ('Data' varbinary(10), 'Name' text)")});
    ASSERT_TRUE(widget->openTable(QStringLiteral("bin")));
    EXPECT_EQ(shown(), (QStringList{"Data|Binary Data|10|-", "Name|Text(Memo)|32000|-"}));
    // The binary field's list holds the seven ordinary types plus "Binary Data", which makes
    // eight.
    EXPECT_EQ(widget->typeBox(0)->count(), 8);
    EXPECT_EQ(widget->typeBox(1)->findText(QStringLiteral("Binary Data")), -1);
}

TEST_F(TableDesignerWidgetTest, AddButtonsNameTheNewFieldAndPlaceIt)
{
    widget->setCurrentRow(0);
    // Add-after puts the new field below row 0 and moves the focus to it, at row 1.
    click(widget->addAfterButton());
    EXPECT_EQ(widget->currentRow(), 1);
    widget->setCurrentRow(0);
    click(widget->addBeforeButton());
    // New names take the next free number: Field3 comes first (from add-after), then Field4 (from
    // add-before, placed above Field1). Both default to Text(Memo) with size 32000.
    EXPECT_EQ(shown().mid(0, 3), (QStringList{"Field4|Text(Memo)|32000|-", "Field1|Text(Memo)|32000|-",
                                              "Field3|Text(Memo)|32000|-"}));
    // Three original fields plus the two added ones make five, which shows that the adds reach the
    // stored table and not only the grid.
    EXPECT_EQ(structure(QStringLiteral("t")).size(), 5);
}

TEST_F(TableDesignerWidgetTest, DeleteAsksAndTheOnlyFieldStays)
{
    widget->setCurrentRow(1);
    // The queued Yes answers the confirmation question. The message text names the field on the
    // current row, Field2.
    dialogs.answerMessage(MsgAnswer::Yes);
    click(widget->deleteButton());
    EXPECT_EQ(dialogs.messages(), QStringList{"Delete Field?|Are you sure you want to delete the field 'Field2'"});
    EXPECT_EQ(shown(), (QStringList{"Field1|Text(Memo)|32000|-", "Flag|Boolean(Bit)|1-bit|-"}));

    run({QStringLiteral("CREATE TABLE [one] ('Only' int)")});
    widget->openTable(QStringLiteral("one"));
    dialogs.clear();
    // The default answer is queued for the error box. Table "one" has a single field, so the
    // delete is refused and no confirmation question is asked.
    dialogs.answerMessage();
    click(widget->deleteButton());
    EXPECT_EQ(dialogs.messages(), QStringList{"Error!|Database table must have at least ONE field!"});
    EXPECT_EQ(shown(), QStringList{"Only|Integer|4-byte|-"});
}

TEST_F(TableDesignerWidgetTest, RenameInPlaceRefusesIllegalNames)
{
    dialogs.answerMessage();
    // A name containing a dot is refused with one message, and the cell goes back to the old name.
    typeInto(0, TableDesignerWidget::NameColumn, QStringLiteral("first.name"));
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(widget->cellText(0, 0), QStringLiteral("Field1"));

    typeInto(0, TableDesignerWidget::NameColumn, QStringLiteral("First"));
    EXPECT_EQ(widget->cellText(0, 0), QStringLiteral("First"));
    // The rename reaches the database: the column is selectable under its new name and still holds
    // both rows' values.
    EXPECT_EQ(rows(QStringLiteral("SELECT [First] FROM [t]")), (QStringList{"one", "two"}));
}

TEST_F(TableDesignerWidgetTest, UpAndDownButtonsMoveTheFocusedField)
{
    widget->setCurrentRow(0);
    click(widget->downButton());
    EXPECT_EQ(widget->currentRow(), 1);
    // Field1 starts at row 0. Two presses of Down carry it to row 1 and then to row 2, the last
    // row.
    click(widget->downButton());   // the last but one goes to the end
    EXPECT_EQ(widget->currentRow(), 2);
    click(widget->downButton());   // the last stays
    EXPECT_EQ(widget->cellText(2, 0), QStringLiteral("Field1"));
    click(widget->upButton());
    EXPECT_EQ(widget->cellText(1, 0), QStringLiteral("Field1"));
    QStringList stored;
    for (const QString &line : structure(QStringLiteral("t")))
        stored << line.section(' ', 0, 0);
    EXPECT_EQ(stored, (QStringList{"Field2", "Field1", "Flag"}));
}

TEST_F(TableDesignerWidgetTest, TypeAndSizeEditsConvertTheData)
{
    dialogs.answerMessage(MsgAnswer::Yes);
    // Flag goes from Boolean(Bit) to Integer once the confirmation is answered Yes. The stored
    // true and false come back as -1 and 0, and the size cell changes to "4-byte".
    choose(widget->typeBox(2), QStringLiteral("Integer"));
    EXPECT_EQ(dialogs.messages().first().section('|', 0, 0), QStringLiteral("Confirm Type Change!"));
    EXPECT_EQ(widget->cellText(2, 1), QStringLiteral("Integer"));
    EXPECT_EQ(widget->cellText(2, 2), QStringLiteral("4-byte"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Flag] FROM [t]")), (QStringList{"-1", "0"}));

    // No leaves the field as it was, drop-down included.
    dialogs.clear();
    dialogs.answerMessage(MsgAnswer::No);
    choose(widget->typeBox(0), QStringLiteral("Date/Time"));
    EXPECT_EQ(widget->cellText(0, 1), QStringLiteral("Text(Memo)"));

    dialogs.clear();
    dialogs.answerMessage();
    // Text(Memo) has no size the user can set. The error is shown and the cell keeps 32000.
    typeInto(0, TableDesignerWidget::SizeColumn, QStringLiteral("10"));
    EXPECT_EQ(dialogs.messages(), QStringList{"Error!|Cannot assign a size for this type!"});
    EXPECT_EQ(widget->cellText(0, 2), QStringLiteral("32000"));

    dialogs.clear();
    dialogs.answerMessage(MsgAnswer::Yes);
    // Shrinking Field2 from 20 to 5 cuts "Hello World" down to "Hello", while "abc" is short
    // enough to stay as it is.
    typeInto(1, TableDesignerWidget::SizeColumn, QStringLiteral("5"));
    EXPECT_EQ(widget->cellText(1, 2), QStringLiteral("5"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Field2] FROM [t]")), (QStringList{"Hello", "abc"}));

    // Text(Memo) to Characters takes a size of 255.
    dialogs.clear();
    dialogs.answerMessage(MsgAnswer::Yes);
    choose(widget->typeBox(0), QStringLiteral("Characters"));
    EXPECT_EQ(shown().first(), QStringLiteral("Field1|Characters|255|-"));
}

TEST_F(TableDesignerWidgetTest, IndexDropDownCreatesAndDropsIndexes)
{
    choose(widget->indexBox(1), QStringLiteral("Desc"));
    EXPECT_EQ(widget->cellText(1, 3), QStringLiteral("Desc"));
    choose(widget->indexBox(1), QStringLiteral("<none>"));
    EXPECT_EQ(widget->cellText(1, 3), QStringLiteral("-"));

    run({QStringLiteral("ALTER TABLE [t] ADD [X] int"), QStringLiteral("ALTER TABLE [t] ADD [Y] int")});
    // With X and Y added, t has five fields. The table is reopened so that rows 3 and 4 get
    // drop-downs.
    widget->openTable(QStringLiteral("t"));
    for (int row = 0; row < 4; ++row)
        choose(widget->indexBox(row), QStringLiteral("Asc"));
    dialogs.answerMessage();
    // In this setup the fifth Asc request is refused with an "Index Error" message, and Y's index
    // cell stays "-".
    choose(widget->indexBox(4), QStringLiteral("Asc"));
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().first().startsWith(QStringLiteral("Index Error|")));
    EXPECT_EQ(shown().last(), QStringLiteral("Y|Integer|4-byte|-"));
}

} // namespace
