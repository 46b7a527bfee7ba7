#pragma once

#include "CGridCell.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QHash>
#include <QIcon>

#include <functional>

// The item model behind CGridCtrl. Grid coordinates count the fixed header row and
// fixed column; the model's own rows and columns are the body cells, and the fixed
// cells are its header data. Cells come either from a source function, asked only for
// the cells being drawn, or from cells stored in the grid.
class CGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using CellSource = std::function<CGridCell(int row, int column)>;

    explicit CGridModel(QObject *parent = nullptr);

    void setShape(int rows, int columns, int fixedRows, int fixedColumns);
    // Adds or removes rows at the end without a reset: open editors, the current cell
    // and the selection stay where they are.
    void changeRowCount(int rows);
    int gridRows() const { return m_rows; }
    int gridColumns() const { return m_columns; }
    int fixedRows() const { return m_fixedRows; }
    int fixedColumns() const { return m_fixedColumns; }

    void setCellSource(CellSource source);
    bool hasCellSource() const { return bool(m_source); }
    CGridCell cell(int row, int column) const;
    void setCell(int row, int column, const CGridCell &cell);
    void clearCells();
    // Forgets what the source gave so far and redraws the body and the header row.
    void refresh();
    void refreshCell(int row, int column);
    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const { return m_editable; }
    // The font that bold cells are drawn in (the view's, at its zoom).
    void setFont(const QFont &font);
    // A sort mark on a header cell: 1 ascending, -1 descending, 0 none; rank is the
    // key's place in the sort order (1 = first).
    void setSortMark(int column, int direction, int rank = 1);
    void clearSortMarks();
    int sortMark(int column) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

signals:
    // The user finished editing a cell (or ticked a check box: "-1" or "0").
    void cellEdited(int row, int column, const QString &text);

private:
    static quint64 key(int row, int column) { return (quint64(quint32(row)) << 32) | quint32(column); }
    CGridCell bodyCell(const QModelIndex &index) const;

    int m_rows = 0;
    int m_columns = 0;
    int m_fixedRows = 1;
    int m_fixedColumns = 1;
    bool m_editable = true;
    QFont m_font;
    QHash<int, QPair<int, int>> m_sortMarks; // grid column -> (direction, rank)
    QIcon m_ascending;
    QIcon m_descending;
    CellSource m_source;
    QHash<quint64, CGridCell> m_stored;
    mutable QHash<quint64, CGridCell> m_cache;
};
