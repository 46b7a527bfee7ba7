/*
 * Tests CGridCtrl, a grid that takes its cells from a per-cell callback, or from stored cells when
 * no callback is set, and that offers an editor, size control, column selection and edge signals.
 * CountingGrid wraps the requested body in one header row and one fixed column, and counts every
 * callback call, so a test can prove that the grid reads only the cells it shows. Tests work
 * either through the grid's own calls or through model(), whose indexes leave out the fixed row
 * and fixed columns. The cellEdited, columnResized and edgeReached signals are checked with
 * QSignalSpy.
 */
#include "CGridCtrl.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A grid over a generated table: header row with names, fixed column with numbers.
struct CountingGrid {
    CGridCtrl grid;
    // Counts every request the grid makes to the cell source; tests set it back to zero to measure
    // one step on its own.
    mutable int calls = 0;

    explicit CountingGrid(int bodyRows, int bodyColumns = 3)
    {
        grid.resize(400, 300);
        // One extra column and one extra row hold the fixed parts, so CountingGrid(5) gives grid
        // rows 0 to 5, with body rows 1 to 5.
        grid.setColumnCount(bodyColumns + 1);
        grid.setRowCount(bodyRows + 1);
        grid.setCellSource([this](int row, int column) {
            ++calls;
            if (row == 0)
                return CGridCell(QStringLiteral("F%1").arg(column), true);
            if (column == 0)
                return CGridCell(QString::number(row), true);
            // With the default of three body columns, the last one is a check box that is ticked
            // on even rows.
            if (column == 3)
                return CGridCell::checkBox(row % 2 == 0);
            return CGridCell(QStringLiteral("r%1c%2").arg(row).arg(column));
        });
        // Showing the grid and processing events lets it lay out and ask for its visible cells
        // before a test reads the count.
        grid.show();
        QApplication::processEvents();
    }
};

TEST(CGridCtrl, AsksOnlyForVisibleCells)
{
    CountingGrid g(1000000);
    EXPECT_GT(g.calls, 0);
    // With a million body rows, a bound of 2000 calls shows that the grid reads only what is on
    // screen.
    EXPECT_LT(g.calls, 2000) << "the grid must not read the whole table";
    QStringList texts = g.grid.visibleTexts();
    ASSERT_FALSE(texts.isEmpty());
    // The header row is absent from visibleTexts, and the check-box column adds no text after the
    // last tab.
    EXPECT_EQ(texts.first(), QStringLiteral("1\tr1c1\tr1c2\t"));

    g.calls = 0;
    // Jumping to the last row scrolls it into view, and the count that was reset above measures
    // only the cells read for that scroll.
    g.grid.setFocusCell(1000000, 1);
    QApplication::processEvents();
    texts = g.grid.visibleTexts();
    EXPECT_EQ(texts.last(), QStringLiteral("1000000\tr1000000c1\tr1000000c2\t"));
    EXPECT_EQ(g.grid.lastVisibleRow(), 1000000);
    EXPECT_LT(g.calls, 2000);
    EXPECT_EQ(g.grid.focusRow(), 1000000);
    EXPECT_EQ(g.grid.focusColumn(), 1);
}

TEST(CGridCtrl, EditingHandsTheTextBack)
{
    CountingGrid g(5);
    QSignalSpy edited(&g.grid, &CGridCtrl::cellEdited);
    ASSERT_TRUE(g.grid.editCell(2, 1));
    ASSERT_NE(g.grid.editor(), nullptr);
    EXPECT_EQ(g.grid.editor()->text(), QStringLiteral("r2c1"));
    // Selection from position 1 with length 2 in "r2c1" gives "2c".
    g.grid.setEditorSelection(1, 2);
    EXPECT_EQ(g.grid.editor()->selectedText(), QStringLiteral("2c"));
    g.grid.editor()->setText(QStringLiteral("new"));
    g.grid.commitEditor();
    EXPECT_FALSE(g.grid.isEditing());
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited.at(0).at(0).toInt(), 2);
    EXPECT_EQ(edited.at(0).at(1).toInt(), 1);
    EXPECT_EQ(edited.at(0).at(2).toString(), QStringLiteral("new"));

    // typing into a focused cell opens the editor too
    g.grid.setFocusCell(3, 2);
    QTest::keyClicks(&g.grid, QStringLiteral("x"));
    ASSERT_NE(g.grid.editor(), nullptr);
    QTest::keyClick(g.grid.editor(), Qt::Key_Return);
    QApplication::processEvents(); // the delegate commits on a queued call
    ASSERT_EQ(edited.count(), 2);
    EXPECT_EQ(edited.at(1).at(2).toString(), QStringLiteral("x"));

    // a check box answers "-1" for ticked and "0" for cleared
    const QModelIndex box = g.grid.model()->index(1, 2); // grid row 2, column 3: checked
    EXPECT_EQ(box.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_FALSE(box.data(Qt::DisplayRole).isValid());
    // Clearing the box through the model reports the cell through cellEdited with the text "0".
    g.grid.model()->setData(box, Qt::Unchecked, Qt::CheckStateRole);
    ASSERT_EQ(edited.count(), 3);
    EXPECT_EQ(edited.at(2).at(2).toString(), QStringLiteral("0"));

    // a read-only grid opens no editor
    g.grid.setEditable(false);
    EXPECT_FALSE(g.grid.editCell(2, 1));
}

TEST(CGridCtrl, SizesAndFixedParts)
{
    CountingGrid g(3);
    // The width of fixed column 0 also sets the width of the vertical header, as the check below
    // shows.
    g.grid.setColumnWidth(0, 40);
    // A width of zero is kept, not raised to some minimum.
    g.grid.setColumnWidth(2, 0);
    g.grid.setColumnWidth(1, 123);
    g.grid.setRowHeight(0, 25);
    // The test expects body row 3 to take the height that was set on row 1.
    g.grid.setRowHeight(1, 20);
    EXPECT_EQ(g.grid.columnWidth(0), 40);
    EXPECT_EQ(g.grid.verticalHeader()->width(), 40);
    EXPECT_EQ(g.grid.columnWidth(1), 123);
    EXPECT_EQ(g.grid.columnWidth(2), 0);
    EXPECT_EQ(g.grid.rowHeight(0), 25);
    EXPECT_EQ(g.grid.rowHeight(3), 20);
    EXPECT_EQ(g.grid.itemText(0, 2), QStringLiteral("F2"));
    EXPECT_TRUE(g.grid.item(2, 0).isBold());

    // widths set by the program are not reported as the user's resizing
    QSignalSpy resized(&g.grid, &CGridCtrl::columnResized);
    // A width set by the program must not emit columnResized.
    g.grid.setColumnWidth(1, 50);
    EXPECT_EQ(resized.count(), 0);
}

TEST(CGridCtrl, StoredCellsWithoutSource)
{
    // With no cell source, the grid stores the cells itself; with no fixed columns, model (0,0) is
    // grid (1,0).
    CGridCtrl grid;
    grid.setFixedColumnCount(0);
    grid.setColumnCount(2);
    grid.setRowCount(3);
    grid.setItemText(1, 0, QStringLiteral("a"));
    grid.setItem(2, 1, CGridCell(QStringLiteral("b"), true));
    EXPECT_EQ(grid.itemText(1, 0), QStringLiteral("a"));
    EXPECT_TRUE(grid.item(2, 1).isBold());
    EXPECT_EQ(grid.model()->index(0, 0).data().toString(), QStringLiteral("a"));
    QSignalSpy edited(&grid, &CGridCtrl::cellEdited);
    // Model (1,1) is grid row 2, column 1, so the stored text changes there and cellEdited fires
    // once.
    grid.model()->setData(grid.model()->index(1, 1), QStringLiteral("c"), Qt::EditRole);
    EXPECT_EQ(grid.itemText(2, 1), QStringLiteral("c"));
    EXPECT_EQ(edited.count(), 1);
}

TEST(CGridCtrl, ColumnSelectionAndEdges)
{
    CountingGrid g(4);
    g.grid.selectWholeColumn(2);
    EXPECT_EQ(g.grid.selectedColumn(), 2);
    // clicking a header selects its column
    QHeaderView *header = g.grid.horizontalHeader();
    // Header section 0 is body column 1, because the fixed column sits in the vertical header, so
    // a click in its middle selects column 1.
    const int x = header->sectionViewportPosition(0) + header->sectionSize(0) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    EXPECT_EQ(g.grid.selectedColumn(), 1);

    QSignalSpy edge(&g.grid, &CGridCtrl::edgeReached);
    g.grid.setFocusCell(4, 1);
    // Down on the last body row emits edgeReached with 1; Up on row 1 emits it with -1; the final
    // Down just moves to row 2 and emits nothing.
    QTest::keyClick(&g.grid, Qt::Key_Down);
    g.grid.setFocusCell(1, 1);
    QTest::keyClick(&g.grid, Qt::Key_Up);
    QTest::keyClick(&g.grid, Qt::Key_Down);
    ASSERT_EQ(edge.count(), 2);
    EXPECT_EQ(edge.at(0).at(0).toInt(), 1);
    EXPECT_EQ(edge.at(1).at(0).toInt(), -1);
    EXPECT_EQ(g.grid.focusRow(), 2);
}

} // namespace
