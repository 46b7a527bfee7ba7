#pragma once

#include "CGridCell.h"
#include "CGridModel.h"

#include <QTableView>

class CGridDelegate;
class QLineEdit;
class QMenu;

// The scrolling cell grid: one optional fixed header row and fixed first column, any
// number of further rows and columns, cell text given on demand for the cells being
// drawn, a focused cell, in-place editing that hands the text back, check-box cells and
// whole-column selection. Rows and columns are counted with the fixed ones: body cells
// start at row 1 and column 1 when both fixed parts are present.
class CGridCtrl : public QTableView {
    Q_OBJECT
public:
    explicit CGridCtrl(QWidget *parent = nullptr);

    void setRowCount(int rows);
    // The same for a grid that keeps its columns: rows come and go at the end while an
    // open editor, the focused cell and the selection stay (a record added from the
    // new-record row while the user goes on typing).
    void changeRowCount(int rows);
    void setColumnCount(int columns);
    int rowCount() const { return m_model->gridRows(); }
    int columnCount() const { return m_model->gridColumns(); }
    void setFixedRowCount(int rows);
    void setFixedColumnCount(int columns);
    int fixedRowCount() const { return m_model->fixedRows(); }
    int fixedColumnCount() const { return m_model->fixedColumns(); }

    // Width of a column; column 0 is the fixed column when there is one. 0 hides it.
    void setColumnWidth(int column, int width);
    int columnWidth(int column) const;
    // Height of the header row (row 0) or, for any other row, of every body row.
    void setRowHeight(int row, int height);
    int rowHeight(int row) const;
    // The width that body columns can fill without a horizontal scroll bar.
    int visibleBodyWidth() const;
    // The width that shows the column's header and its cells in the rows given (grid
    // rows, clipped to the grid), each in the font it is drawn in, with the cell margins.
    int contentWidth(int column, int firstRow, int lastRow) const;
    // Heights that fit one line of the current font: a body row and the header row.
    int textRowHeight() const;
    int textHeaderHeight() const;

    // Scales the text of every cell and header (1.0 = the normal font size).
    void setTextScale(double scale);
    double textScale() const { return m_textScale; }

    // Arrows on header cells: direction 1 ascending, -1 descending, 0 none; rank is the
    // key's place among the sort keys (shown in the tool tip).
    void setSortMark(int column, int direction, int rank = 1);
    void clearSortMarks();
    int sortMark(int column) const;
    // When on, a click on a column header emits headerClicked instead of selecting the
    // column; Ctrl+click and "Select Column" in the header's context menu still select it.
    void setHeaderClickSorts(bool on);
    // The header's context menu; the column it was opened on is headerMenuColumn().
    QMenu *headerMenu() const { return m_headerMenu; }
    int headerMenuColumn() const { return m_headerMenuColumn; }

    // Cells: either from a source function or stored with setItem*.
    void setCellSource(CGridModel::CellSource source);
    void setItem(int row, int column, const CGridCell &cell);
    void setItemText(int row, int column, const QString &text);
    QString itemText(int row, int column) const;
    CGridCell item(int row, int column) const;
    void clearItems();
    // Asks the source again for what is shown.
    void refreshCells();
    void refreshCell(int row, int column);

    // The focused cell; (-1, -1) when there is none.
    void setFocusCell(int row, int column);
    int focusRow() const;
    int focusColumn() const;

    void setEditable(bool editable);
    bool isEditable() const { return m_model->isEditable(); }
    // Opens the in-place editor on the cell; false when the cell cannot be edited.
    bool editCell(int row, int column);
    bool isEditing() const;
    QLineEdit *editor() const;
    void setEditorSelection(int start, int length);
    // Closes the editor, handing its text back as an edit.
    void commitEditor();

    void selectWholeColumn(int column);
    // The column whose every cell is selected, or -1.
    int selectedColumn() const;
    // The selected blocks of body cells in grid coordinates (x column, y row).
    QList<QRect> selectedRanges() const;

    void ensureCellVisible(int row, int column);
    // First and last grid row drawn at the moment.
    int firstVisibleRow() const;
    int lastVisibleRow() const;
    // The texts of the body cells drawn at the moment, row by row.
    QStringList visibleTexts() const;

signals:
    void cellEdited(int row, int column, const QString &text);
    void focusCellChanged(int row, int column);
    // The user finished dragging a column edge.
    void columnResized(int column, int width);
    // Up (or Shift+Enter) on the first body row (-1), Down or Enter on the last one (+1).
    void edgeReached(int direction);
    // Delete pressed on the cells (not in an editor): the owner clears the selection.
    void clearRequested();
    // A plain click on the header of a column (with setHeaderClickSorts on).
    void headerClicked(int column);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    QModelIndex modelIndex(int row, int column) const;
    void applyFixedSizes();
    // Enter's move: one row down (up with Shift), or the edge signal at the end.
    void stepRow(int direction);
    void onHeaderClicked(int section);

    CGridModel *m_model;
    CGridDelegate *m_delegate;
    int m_fixedColumnWidth = 18;
    int m_headerHeight = 17;
    int m_resizingColumn = -1;
    bool m_programResize = false;
    double m_textScale = 1.0;
    QFont m_baseFont;
    bool m_headerClickSorts = false;
    QMenu *m_headerMenu = nullptr;
    int m_headerMenuColumn = -1;
    int m_pressedSection = -1;
};
