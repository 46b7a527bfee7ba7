/*
 * Holds the grid's shape, cells, sort marks and edit flag and presents them to a Qt view: body
 * cells are the model's rows and columns, and the fixed header row and fixed column are served as
 * header data. Grid coordinates are turned into model indices by subtracting the fixed counts.
 * Cells are read from a source function through a cache, or from the stored map when no source is
 * set. Edits go through setData, which emits cellEdited with grid coordinates and refreshes the
 * cell so it is read again.
 */
#include "CGridModel.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPolygonF>

namespace {
// Enough cells for several screens; the cache is dropped whole when it grows past this.
constexpr int kCacheLimit = 8192;

// A small filled triangle pointing up (ascending) or down, in the text colour.
QIcon sortArrow(bool up)
{
    // A 10 by 10 transparent pixmap; the triangle's flat side is at y 8 for the up arrow and at y
    // 2 for the down arrow.
    QPixmap pixmap(10, 10);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QGuiApplication::palette().color(QPalette::WindowText));
    const QPolygonF triangle = up ? QPolygonF({QPointF(1, 8), QPointF(9, 8), QPointF(5, 2)})
                                  : QPolygonF({QPointF(1, 2), QPointF(9, 2), QPointF(5, 8)});
    painter.drawPolygon(triangle);
    return QIcon(pixmap);
}
}

// Both arrow icons are drawn once, here, in the palette colour of that moment.
CGridModel::CGridModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_ascending(sortArrow(true))
    , m_descending(sortArrow(false))
{
}

void CGridModel::changeRowCount(int rows)
{
    // Rows are never fewer than the fixed rows, so the body count below never goes negative. With
    // one fixed row, 11 grid rows (10 body) changed to 13 gives after 12 and inserts body rows 10
    // and 11.
    rows = qMax(rows, m_fixedRows);
    const int before = rowCount();
    const int after = rows - m_fixedRows;
    if (after > before) {
        // The begin call comes before m_rows changes, so the view sees the old count while it
        // prepares the change.
        beginInsertRows(QModelIndex(), before, after - 1);
        m_rows = rows;
        endInsertRows();
    } else if (after < before) {
        beginRemoveRows(QModelIndex(), after, before - 1);
        m_rows = rows;
        endRemoveRows();
    }
    // Cached cells are dropped even when the count did not change.
    m_cache.clear();
}

void CGridModel::setFont(const QFont &font)
{
    m_font = font;
}

void CGridModel::setSortMark(int column, int direction, int rank)
{
    // Any positive direction is stored as 1 and any negative one as -1.
    if (direction == 0)
        m_sortMarks.remove(column);
    else
        m_sortMarks.insert(column, qMakePair(direction > 0 ? 1 : -1, rank));
    // Only a column that has a header section is announced; the fixed column or a column beyond
    // the grid keeps its mark silently.
    const int section = column - m_fixedColumns;
    if (section >= 0 && section < columnCount())
        emit headerDataChanged(Qt::Horizontal, section, section);
}

void CGridModel::clearSortMarks()
{
    m_sortMarks.clear();
    // Without a header row there is no horizontal header to redraw.
    if (m_fixedRows && columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int CGridModel::sortMark(int column) const
{
    // An unmarked column gives 0.
    return m_sortMarks.value(column, qMakePair(0, 0)).first;
}

void CGridModel::setShape(int rows, int columns, int fixedRows, int fixedColumns)
{
    // A reset, because every index and header section may change.
    beginResetModel();
    m_rows = qMax(0, rows);
    m_columns = qMax(0, columns);
    // Only zero or one fixed row and fixed column are kept, whatever is asked.
    m_fixedRows = qBound(0, fixedRows, 1);
    m_fixedColumns = qBound(0, fixedColumns, 1);
    m_cache.clear();
    endResetModel();
}

void CGridModel::setCellSource(CellSource source)
{
    beginResetModel();
    m_source = std::move(source);
    m_cache.clear();
    endResetModel();
}

CGridCell CGridModel::cell(int row, int column) const
{
    // Outside the grid an empty default cell is returned, and it is not cached.
    if (row < 0 || column < 0 || row >= m_rows || column >= m_columns)
        return CGridCell();
    const quint64 k = key(row, column);
    // Stored cells are only read while no source is set.
    if (!m_source)
        return m_stored.value(k);
    auto cached = m_cache.constFind(k);
    if (cached != m_cache.constEnd())
        return *cached;
    // When the cache holds more than the limit it is emptied whole before the new cell is added,
    // so the source is asked again for cells drawn before.
    if (m_cache.size() > kCacheLimit)
        m_cache.clear();
    const CGridCell c = m_source(row, column);
    m_cache.insert(k, c);
    return c;
}

void CGridModel::setCell(int row, int column, const CGridCell &cell)
{
    m_stored.insert(key(row, column), cell);
    refreshCell(row, column);
}

void CGridModel::clearCells()
{
    m_stored.clear();
    refresh();
}

void CGridModel::refresh()
{
    m_cache.clear();
    // One dataChanged over the whole body rectangle rather than one per cell.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    if (m_fixedRows && columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    // No signal for the fixed column: a header view walks every section it is told
    // about, which costs a million steps on a large table. CGridCtrl repaints it instead.
}

void CGridModel::refreshCell(int row, int column)
{
    m_cache.remove(key(row, column));
    // Grid to model coordinates: with one fixed row and column, grid cell (3, 2) is model index
    // (2, 1). A header row cell goes to the horizontal header, a fixed column cell to the vertical
    // header, and the corner cell announces nothing.
    const int r = row - m_fixedRows;
    const int c = column - m_fixedColumns;
    if (r >= 0 && c >= 0) {
        const QModelIndex i = index(r, c);
        emit dataChanged(i, i);
    } else if (r < 0 && c >= 0) {
        emit headerDataChanged(Qt::Horizontal, c, c);
    } else if (c < 0 && r >= 0) {
        emit headerDataChanged(Qt::Vertical, r, r);
    }
}

int CGridModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : qMax(0, m_rows - m_fixedRows);
}

int CGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : qMax(0, m_columns - m_fixedColumns);
}

CGridCell CGridModel::bodyCell(const QModelIndex &index) const
{
    return cell(index.row() + m_fixedRows, index.column() + m_fixedColumns);
}

QVariant CGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: {
        const CGridCell c = bodyCell(index);
        // Check-box cells show only their check mark, no text; EditRole below still hands back the
        // text.
        return c.isCheckBox() ? QVariant() : QVariant(c.text());
    }
    case Qt::EditRole:
        return bodyCell(index).text();
    case Qt::FontRole: {
        const CGridCell c = bodyCell(index);
        // Non-bold cells return no font, so the view's own font is used.
        if (!c.isBold())
            return QVariant();
        QFont font = m_font;
        font.setBold(true);
        return font;
    }
    case Qt::CheckStateRole: {
        const CGridCell c = bodyCell(index);
        if (!c.isCheckBox())
            return QVariant();
        return c.isChecked() ? Qt::Checked : Qt::Unchecked;
    }
    default:
        return QVariant();
    }
}

QVariant CGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const bool horizontal = orientation == Qt::Horizontal;
    // Without a fixed row (or column) that orientation falls back to the base class header.
    if ((horizontal && !m_fixedRows) || (!horizontal && !m_fixedColumns))
        return QAbstractTableModel::headerData(section, orientation, role);
    // A horizontal section maps to grid row 0 and a vertical one to grid column 0; with one fixed
    // column, horizontal section 2 is grid column 3.
    const int row = horizontal ? 0 : section + m_fixedRows;
    const int column = horizontal ? section + m_fixedColumns : 0;
    switch (role) {
    case Qt::DisplayRole:
        return cell(row, column).text();
    case Qt::FontRole: {
        QFont font = m_font;
        font.setBold(cell(row, column).isBold());
        return font;
    }
    case Qt::DecorationRole:
        if (horizontal) {
            const int mark = sortMark(column);
            if (mark)
                return mark > 0 ? m_ascending : m_descending;
        }
        return QVariant();
    case Qt::ToolTipRole:
        if (horizontal && sortMark(column)) {
            const auto mark = m_sortMarks.value(column);
            // For example a descending mark of rank 2 gives "Sorted descending (sort key 2)".
            return QStringLiteral("%1 (sort key %2)")
                .arg(mark.first > 0 ? QStringLiteral("Sorted ascending") : QStringLiteral("Sorted descending"))
                .arg(mark.second);
        }
        return QVariant();
    default:
        return QVariant();
    }
}

Qt::ItemFlags CGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A read-only grid gives no editing and no check box toggling.
    if (m_editable) {
        f |= Qt::ItemIsEditable;
        if (bodyCell(index).isCheckBox())
            f |= Qt::ItemIsUserCheckable;
    }
    return f;
}

bool CGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !m_editable)
        return false;
    const int row = index.row() + m_fixedRows;
    const int column = index.column() + m_fixedColumns;
    QString text;
    // A check box change is passed on as the text "-1" when checked and "0" otherwise.
    if (role == Qt::CheckStateRole)
        text = value.toInt() == Qt::Checked ? QStringLiteral("-1") : QStringLiteral("0");
    else if (role == Qt::EditRole)
        text = value.toString();
    else
        return false;
    // With a source the model keeps nothing: the owner handles cellEdited, and refreshCell below
    // drops the cached cell so the source is asked again.
    if (!m_source) {
        CGridCell c = m_stored.value(key(row, column));
        if (role == Qt::CheckStateRole)
            c.setCheckBox(true, value.toInt() == Qt::Checked);
        else
            c.setText(text);
        m_stored.insert(key(row, column), c);
    }
    emit cellEdited(row, column, text);
    refreshCell(row, column);
    return true;
}
