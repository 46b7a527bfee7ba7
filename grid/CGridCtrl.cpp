#include "CGridCtrl.h"

#include "CGridDelegate.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>

namespace {
// Wide enough for a date or a short name at the usual font size.
constexpr int kDefaultColumnWidth = 100;
}

CGridCtrl::CGridCtrl(QWidget *parent)
    : QTableView(parent)
    , m_model(new CGridModel(this))
    , m_delegate(new CGridDelegate(this))
{
    setModel(m_model);
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setWordWrap(false);
    // Fixed row heights let the view place any row without measuring the rows above it,
    // which keeps a jump to the end of a large table instant.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->setSectionsClickable(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setDefaultSectionSize(kDefaultColumnWidth);
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->setDefaultSectionSize(qMax(16, fontMetrics().height() + 4));
    m_headerHeight = qMax(17, fontMetrics().height() + 6);
    applyFixedSizes();

    connect(m_model, &CGridModel::cellEdited, this, [this](int row, int column, const QString &text) {
        emit cellEdited(row, column, text);
    });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &) {
                if (current.isValid())
                    emit focusCellChanged(current.row() + fixedRowCount(),
                                          current.column() + fixedColumnCount());
            });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int) {
        if (!m_programResize)
            m_resizingColumn = logical;
    });
}

void CGridCtrl::applyFixedSizes()
{
    verticalHeader()->setVisible(fixedColumnCount() > 0);
    horizontalHeader()->setVisible(fixedRowCount() > 0);
    verticalHeader()->setFixedWidth(m_fixedColumnWidth);
    horizontalHeader()->setFixedHeight(m_headerHeight);
}

void CGridCtrl::setRowCount(int rows)
{
    m_model->setShape(rows, columnCount(), fixedRowCount(), fixedColumnCount());
}

void CGridCtrl::setColumnCount(int columns)
{
    m_model->setShape(rowCount(), columns, fixedRowCount(), fixedColumnCount());
}

void CGridCtrl::setFixedRowCount(int rows)
{
    m_model->setShape(rowCount(), columnCount(), rows, fixedColumnCount());
    applyFixedSizes();
}

void CGridCtrl::setFixedColumnCount(int columns)
{
    m_model->setShape(rowCount(), columnCount(), fixedRowCount(), columns);
    applyFixedSizes();
}

void CGridCtrl::setColumnWidth(int column, int width)
{
    width = qMax(0, width);
    const int body = column - fixedColumnCount();
    if (body < 0) {
        m_fixedColumnWidth = width;
        applyFixedSizes();
        return;
    }
    m_programResize = true;
    horizontalHeader()->resizeSection(body, width);
    m_programResize = false;
}

int CGridCtrl::columnWidth(int column) const
{
    const int body = column - fixedColumnCount();
    if (body < 0)
        return fixedColumnCount() ? m_fixedColumnWidth : 0;
    return horizontalHeader()->sectionSize(body);
}

void CGridCtrl::setRowHeight(int row, int height)
{
    if (row < fixedRowCount()) {
        m_headerHeight = qMax(0, height);
        applyFixedSizes();
    } else {
        verticalHeader()->setDefaultSectionSize(qMax(1, height));
    }
}

int CGridCtrl::rowHeight(int row) const
{
    return row < fixedRowCount() ? m_headerHeight : verticalHeader()->defaultSectionSize();
}

int CGridCtrl::visibleBodyWidth() const
{
    return width() - 2 * frameWidth() - columnWidth(0);
}

void CGridCtrl::setCellSource(CGridModel::CellSource source)
{
    m_model->setCellSource(std::move(source));
}

void CGridCtrl::setItem(int row, int column, const CGridCell &cell)
{
    m_model->setCell(row, column, cell);
}

void CGridCtrl::setItemText(int row, int column, const QString &text)
{
    CGridCell cell = m_model->cell(row, column);
    cell.setText(text);
    m_model->setCell(row, column, cell);
}

QString CGridCtrl::itemText(int row, int column) const
{
    return m_model->cell(row, column).text();
}

CGridCell CGridCtrl::item(int row, int column) const
{
    return m_model->cell(row, column);
}

void CGridCtrl::clearItems()
{
    m_model->clearCells();
}

void CGridCtrl::refreshCells()
{
    m_model->refresh();
    verticalHeader()->viewport()->update();
}

void CGridCtrl::refreshCell(int row, int column)
{
    m_model->refreshCell(row, column);
}

QModelIndex CGridCtrl::modelIndex(int row, int column) const
{
    return m_model->index(row - fixedRowCount(), column - fixedColumnCount());
}

void CGridCtrl::setFocusCell(int row, int column)
{
    const QModelIndex index = modelIndex(row, column);
    if (!index.isValid()) {
        selectionModel()->clearCurrentIndex();
        return;
    }
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

int CGridCtrl::focusRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + fixedRowCount() : -1;
}

int CGridCtrl::focusColumn() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() + fixedColumnCount() : -1;
}

void CGridCtrl::setEditable(bool editable)
{
    m_model->setEditable(editable);
}

bool CGridCtrl::editCell(int row, int column)
{
    const QModelIndex index = modelIndex(row, column);
    if (!index.isValid() || !(m_model->flags(index) & Qt::ItemIsEditable))
        return false;
    setFocusCell(row, column);
    edit(index);
    return isEditing();
}

bool CGridCtrl::isEditing() const
{
    return state() == QAbstractItemView::EditingState && m_delegate->editor();
}

QLineEdit *CGridCtrl::editor() const
{
    return isEditing() ? m_delegate->editor() : nullptr;
}

void CGridCtrl::setEditorSelection(int start, int length)
{
    if (QLineEdit *edit = editor())
        edit->setSelection(start, length);
}

void CGridCtrl::commitEditor()
{
    if (QLineEdit *edit = editor()) {
        commitData(edit);
        closeEditor(edit, QAbstractItemDelegate::NoHint);
    }
}

void CGridCtrl::selectWholeColumn(int column)
{
    const int body = column - fixedColumnCount();
    if (body < 0 || body >= m_model->columnCount())
        return;
    selectColumn(body);
}

int CGridCtrl::selectedColumn() const
{
    const QModelIndexList columns = selectionModel()->selectedColumns();
    return columns.isEmpty() ? -1 : columns.first().column() + fixedColumnCount();
}

void CGridCtrl::ensureCellVisible(int row, int column)
{
    const QModelIndex index = modelIndex(row, column);
    if (index.isValid())
        scrollTo(index);
}

int CGridCtrl::firstVisibleRow() const
{
    const int row = rowAt(0);
    return row < 0 ? -1 : row + fixedRowCount();
}

int CGridCtrl::lastVisibleRow() const
{
    int row = rowAt(viewport()->height() - 1);
    if (row < 0)
        row = m_model->rowCount() - 1;
    return row < 0 ? -1 : row + fixedRowCount();
}

QStringList CGridCtrl::visibleTexts() const
{
    QStringList out;
    const int first = rowAt(0);
    if (first < 0)
        return out;
    const int last = lastVisibleRow() - fixedRowCount();
    int firstColumn = columnAt(0);
    int lastColumn = columnAt(viewport()->width() - 1);
    if (firstColumn < 0)
        firstColumn = 0;
    if (lastColumn < 0)
        lastColumn = m_model->columnCount() - 1;
    for (int r = first; r <= last; ++r) {
        QStringList row;
        row << m_model->headerData(r, Qt::Vertical, Qt::DisplayRole).toString();
        for (int c = firstColumn; c <= lastColumn; ++c)
            row << m_model->data(m_model->index(r, c), Qt::EditRole).toString();
        out << row.join(QLatin1Char('\t'));
    }
    return out;
}

void CGridCtrl::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex current = currentIndex();
    if (current.isValid() && event->modifiers() == Qt::NoModifier) {
        if (event->key() == Qt::Key_Down && current.row() == m_model->rowCount() - 1) {
            emit edgeReached(1);
            return;
        }
        if (event->key() == Qt::Key_Up && current.row() == 0) {
            emit edgeReached(-1);
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

bool CGridCtrl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == horizontalHeader()->viewport() && event->type() == QEvent::MouseButtonRelease
        && m_resizingColumn >= 0) {
        const int body = m_resizingColumn;
        m_resizingColumn = -1;
        emit columnResized(body + fixedColumnCount(), horizontalHeader()->sectionSize(body));
    }
    return QTableView::eventFilter(watched, event);
}
