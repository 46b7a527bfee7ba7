/*
 * Wraps a QTableView over a CGridModel in grid coordinates, where the first fixedRowCount rows and
 * fixedColumnCount columns are headers. The horizontal header stands for the fixed row and the
 * vertical header for the fixed column. Each method converts between grid coordinates and model
 * indices by subtracting or adding the fixed counts. Body column widths are the header's section
 * sizes, the fixed column's width and the header row's height are kept in fields that
 * applyFixedSizes applies, and all body rows share one height. Header clicks and resizes, Enter,
 * and arrow or Delete keys at the edges become signals for the owner.
 */
#include "CGridCtrl.h"

#include "CGridDelegate.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

namespace {
// Wide enough for a date or a short name at the usual font size.
constexpr int kDefaultColumnWidth = 100;
// Room around a cell's text: the item view's margins and the editor's frame.
constexpr int kCellPadding = 12;
// Room for a header's sort arrow beside its name.
constexpr int kSortArrowRoom = 18;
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
    // The filter on the header's viewport tells a sorting click from the start of a column resize.
    horizontalHeader()->viewport()->installEventFilter(this);
    m_baseFont = font();
    m_model->setFont(font());
    // Heights come from the font with floors of 16 and 17 pixels. m_headerHeight must be set
    // before applyFixedSizes, which applies it.
    verticalHeader()->setDefaultSectionSize(qMax(16, textRowHeight()));
    m_headerHeight = qMax(17, textHeaderHeight());
    applyFixedSizes();

    m_headerMenu = new QMenu(this);
    connect(m_headerMenu->addAction(QStringLiteral("Select Column")), &QAction::triggered, this,
            [this] { selectWholeColumn(m_headerMenuColumn); });
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The header's section is a body column, so the fixed count is added to store a grid column.
    // For example, with one fixed column a right-click on section 2 gives column 3, which
    // selectWholeColumn turns back into section 2.
    connect(horizontalHeader(), &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const int section = horizontalHeader()->logicalIndexAt(pos);
        if (section < 0)
            return;
        m_headerMenuColumn = section + fixedColumnCount();
        m_headerMenu->popup(horizontalHeader()->mapToGlobal(pos));
    });

    connect(m_model, &CGridModel::cellEdited, this, [this](int row, int column, const QString &text) {
        emit cellEdited(row, column, text);
    });
    // Reports the new current cell in grid coordinates, not model coordinates.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &) {
                if (current.isValid())
                    emit focusCellChanged(current.row() + fixedRowCount(),
                                          current.column() + fixedColumnCount());
            });
    // Only user drags record a column here: setColumnWidth raises m_programResize around its own
    // resize, so the next mouse release does not report it as columnResized. The value is a body
    // section index.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int) {
        if (!m_programResize)
            m_resizingColumn = logical;
    });
}

// A header is hidden when there is no fixed row or column, but its size is still set so it is
// right once it shows.
void CGridCtrl::applyFixedSizes()
{
    verticalHeader()->setVisible(fixedColumnCount() > 0);
    horizontalHeader()->setVisible(fixedRowCount() > 0);
    verticalHeader()->setFixedWidth(m_fixedColumnWidth);
    horizontalHeader()->setFixedHeight(m_headerHeight);
}

// Each shape setter passes the three dimensions it does not change through unchanged, so it alters
// only one.
void CGridCtrl::setRowCount(int rows)
{
    m_model->setShape(rows, columnCount(), fixedRowCount(), fixedColumnCount());
}

void CGridCtrl::changeRowCount(int rows)
{
    m_model->changeRowCount(rows);
    verticalHeader()->viewport()->update();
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

// Negative widths become 0. Any column left of the body sets the single width shared by all fixed
// columns, which is the vertical header's width. For example, with one fixed column, column 0 sets
// m_fixedColumnWidth and column 3 resizes section 2.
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

// A column left of the body reports 0 when there are no fixed columns, as happens for a negative
// column.
int CGridCtrl::columnWidth(int column) const
{
    const int body = column - fixedColumnCount();
    if (body < 0)
        return fixedColumnCount() ? m_fixedColumnWidth : 0;
    return horizontalHeader()->sectionSize(body);
}

// Any row in the fixed range sets the header height. Any body row sets the height of every body
// row, because rows use the fixed resize mode with one default size, floored at 1.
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

// Returns the widest of the header text plus sort-arrow room and each body cell's text in the
// clamped row range, plus padding. A check box counts as the style's indicator width. For example,
// with a 30 px header and a 70 px widest cell: max(48, 70) + 12 = 82. Columns outside the body
// give 0. An empty row range leaves only the header.
int CGridCtrl::contentWidth(int column, int firstRow, int lastRow) const
{
    const int body = column - fixedColumnCount();
    if (body < 0 || body >= m_model->columnCount())
        return 0;
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics plainMetrics(font());
    const QFontMetrics boldMetrics(bold);
    int widest = 0;
    if (fixedRowCount() > 0) {
        const CGridCell header = item(0, column);
        widest = (header.isBold() ? boldMetrics : plainMetrics).horizontalAdvance(header.text()) + kSortArrowRoom;
    }
    firstRow = qMax(firstRow, fixedRowCount());
    lastRow = qMin(lastRow, rowCount() - 1);
    for (int row = firstRow; row <= lastRow; ++row) {
        const CGridCell cell = item(row, column);
        const int width = cell.isCheckBox()
            ? style()->pixelMetric(QStyle::PM_IndicatorWidth)
            : (cell.isBold() ? boldMetrics : plainMetrics).horizontalAdvance(cell.text());
        widest = qMax(widest, width);
    }
    return widest + kCellPadding;
}

// Adds a few pixels of padding to the font height, slightly more for the header.
int CGridCtrl::textRowHeight() const
{
    return fontMetrics().height() + 4;
}

int CGridCtrl::textHeaderHeight() const
{
    return fontMetrics().height() + 6;
}

// The scale is clamped to 0.2–5.0 and always applied to m_baseFont, so repeated calls do not
// compound. Point-sized fonts scale their points, for example 10 pt × 1.5 = 15 pt. Pixel-sized
// fonts scale their pixels, rounded and floored at 1, for example 13 px × 0.5 gives int(6.5 + 0.5)
// = 7.
void CGridCtrl::setTextScale(double scale)
{
    m_textScale = qBound(0.2, scale, 5.0);
    QFont scaled = m_baseFont;
    if (m_baseFont.pointSizeF() > 0)
        scaled.setPointSizeF(m_baseFont.pointSizeF() * m_textScale);
    else
        scaled.setPixelSize(qMax(1, int(m_baseFont.pixelSize() * m_textScale + 0.5)));
    setFont(scaled);
    horizontalHeader()->setFont(scaled);
    verticalHeader()->setFont(scaled);
    m_model->setFont(scaled);
    m_model->refresh();
}

void CGridCtrl::setSortMark(int column, int direction, int rank)
{
    m_model->setSortMark(column, direction, rank);
}

void CGridCtrl::clearSortMarks()
{
    m_model->clearSortMarks();
}

int CGridCtrl::sortMark(int column) const
{
    return m_model->sortMark(column);
}

void CGridCtrl::setHeaderClickSorts(bool on)
{
    m_headerClickSorts = on;
    // Not clickable, the header no longer selects a column on a press; the grid tells
    // clicks from resizing itself.
    horizontalHeader()->setSectionsClickable(!on);
}

void CGridCtrl::onHeaderClicked(int section)
{
    emit headerClicked(section + fixedColumnCount());
}

void CGridCtrl::setCellSource(CGridModel::CellSource source)
{
    m_model->setCellSource(std::move(source));
}

void CGridCtrl::setItem(int row, int column, const CGridCell &cell)
{
    m_model->setCell(row, column, cell);
}

// Reads the whole cell first so its bold and check-box state survive the new text.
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

// Fixed cells and cells outside the body map to an index the callers below treat as invalid.
QModelIndex CGridCtrl::modelIndex(int row, int column) const
{
    return m_model->index(row - fixedRowCount(), column - fixedColumnCount());
}

// An invalid cell clears only the current index. A valid one becomes the whole selection and is
// scrolled into view.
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

// Returns false for fixed, out-of-range or non-editable cells. Otherwise it reports whether an
// editor actually opened.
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
    // Both checks are needed: the view's state and a live editor from the delegate.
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

// Writes the editor's text to the model, then closes it with NoHint so closeEditor below does not
// step down a row.
void CGridCtrl::commitEditor()
{
    if (QLineEdit *edit = editor()) {
        commitData(edit);
        closeEditor(edit, QAbstractItemDelegate::NoHint);
    }
}

// Does nothing for a column outside the body or an empty table. The current index moves into the
// column, keeping its row or using row 0, without touching the selection, and then the whole
// column replaces the selection.
void CGridCtrl::selectWholeColumn(int column)
{
    const int body = column - fixedColumnCount();
    if (body < 0 || body >= m_model->columnCount() || m_model->rowCount() == 0)
        return;
    // Straight to the selection model: QTableView's own column selection reads the
    // keyboard modifiers of the event at hand and would toggle on a Ctrl+click.
    const QModelIndex current = currentIndex();
    selectionModel()->setCurrentIndex(m_model->index(current.isValid() ? current.row() : 0, body),
                                      QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(m_model->index(0, body),
                                            m_model->index(m_model->rowCount() - 1, body)),
                             QItemSelectionModel::ClearAndSelect);
}

// Returns the first fully selected column in grid coordinates, or -1 when none is.
int CGridCtrl::selectedColumn() const
{
    const QModelIndexList columns = selectionModel()->selectedColumns();
    return columns.isEmpty() ? -1 : columns.first().column() + fixedColumnCount();
}

// Each rectangle holds columns in x and rows in y, inclusive, in grid coordinates. For example,
// with one fixed row and column, body cells (0,0)–(2,1) give the rectangle from (1,1) to (2,3).
QList<QRect> CGridCtrl::selectedRanges() const
{
    QList<QRect> out;
    for (const QItemSelectionRange &range : selectionModel()->selection()) {
        out << QRect(QPoint(range.left() + fixedColumnCount(), range.top() + fixedRowCount()),
                     QPoint(range.right() + fixedColumnCount(), range.bottom() + fixedRowCount()));
    }
    return out;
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

// When the table is shorter than the viewport, the bottom pixel hits no row and the model's last
// row is used. With no rows the result is -1.
int CGridCtrl::lastVisibleRow() const
{
    int row = rowAt(viewport()->height() - 1);
    if (row < 0)
        row = m_model->rowCount() - 1;
    return row < 0 ? -1 : row + fixedRowCount();
}

// Returns one tab-separated line per visible row: the vertical header's label, then the edit
// values of the visible columns. Unhit edge columns fall back to the first and last column.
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

// Keeps the column and moves the focus by direction. Past either end it emits
// edgeReached(direction) instead, and with no current cell it does nothing.
void CGridCtrl::stepRow(int direction)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    const int target = current.row() + direction;
    if (target < 0 || target >= m_model->rowCount()) {
        emit edgeReached(direction);
        return;
    }
    setFocusCell(target + fixedRowCount(), current.column() + fixedColumnCount());
}

// Checked only with no modifiers; the keypad flag is ignored. Down on the last row and Up on the
// first emit edgeReached instead of staying put, and Delete asks the owner to clear rather than
// editing.
void CGridCtrl::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex current = currentIndex();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (current.isValid() && modifiers == Qt::NoModifier) {
        if (event->key() == Qt::Key_Down && current.row() == m_model->rowCount() - 1) {
            emit edgeReached(1);
            return;
        }
        if (event->key() == Qt::Key_Up && current.row() == 0) {
            emit edgeReached(-1);
            return;
        }
        if (event->key() == Qt::Key_Delete) {
            emit clearRequested();
            return;
        }
    }
    // Enter on a cell moves down as in a spreadsheet (up with Shift). The editor's own
    // Enter reaches here too, ignored by the line edit: closeEditor moves for that one.
    if (current.isValid() && state() != EditingState
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
        stepRow(modifiers == Qt::ShiftModifier ? -1 : 1);
        return;
    }
    QTableView::keyPressEvent(event);
}

void CGridCtrl::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    // The editor's Enter ends with this hint: the edit is in, now move down.
    if (hint == QAbstractItemDelegate::SubmitModelCache)
        stepRow(1);
}

// A press records a section only when header clicks sort, with the left button, inside the section
// and away from its grip margins. For example, with a margin of 4 and a section spanning 100–200,
// a press at 102 may start a resize while one at 150 is recorded. On release, a user resize wins
// and reports the final width; otherwise a release over the same section selects the column with
// Ctrl or emits headerClicked. The event is always passed on so the header still resizes.
bool CGridCtrl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == horizontalHeader()->viewport()) {
        QHeaderView *header = horizontalHeader();
        if (event->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            const int x = mouse->position().toPoint().x();
            const int section = header->logicalIndexAt(x);
            m_pressedSection = -1;
            if (m_headerClickSorts && mouse->button() == Qt::LeftButton && section >= 0) {
                // Within the grip margin of an edge the press starts a resize.
                const int margin = header->style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, header);
                const int left = header->sectionViewportPosition(section);
                const int right = left + header->sectionSize(section);
                if (x > left + margin && x < right - margin)
                    m_pressedSection = section;
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (m_resizingColumn >= 0) {
                const int body = m_resizingColumn;
                m_resizingColumn = -1;
                m_pressedSection = -1;
                emit columnResized(body + fixedColumnCount(), header->sectionSize(body));
            } else if (m_pressedSection >= 0
                       && header->logicalIndexAt(mouse->position().toPoint()) == m_pressedSection) {
                const int section = m_pressedSection;
                m_pressedSection = -1;
                if (mouse->modifiers() & Qt::ControlModifier)
                    selectWholeColumn(section + fixedColumnCount());
                else
                    onHeaderClicked(section);
            }
        }
    }
    return QTableView::eventFilter(watched, event);
}
