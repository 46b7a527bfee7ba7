#pragma once

#include <QString>
#include <QVector>

// The query builder's grid contents, 8 rows by 16 columns, kept by the caller between
// two openings so that the grid reopens as it was left.
class BuilderState {
public:
    static constexpr int kRows = 8;
    static constexpr int kColumns = 16;
    enum Row { FieldRow = 0, SortRow = 1, ShowRow = 2, FirstCriteriaRow = 3 };

    static const QString kNoField;      // "<none>"
    static const QString kNotSorted;    // "(not sorted)"
    static const QString kAscending;
    static const QString kDescending;

    BuilderState();

    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    // The field of a column; empty for "<none>" or an empty cell.
    QString field(int column) const;
    bool isEmpty() const;

    QString table() const { return m_table; }
    void setTable(const QString &table) { m_table = table; }

    // Moves a column one place left or right, swapping it with its neighbour.
    void swapColumns(int a, int b);
    // Resets a column to its empty state.
    void clearColumn(int column);
    static QString defaultCell(int row);

    // The state as one text, and back; a text that is not a state gives the empty one.
    QString toString() const;
    static BuilderState fromString(const QString &text);

    bool operator==(const BuilderState &other) const
    {
        return m_cells == other.m_cells && m_table == other.m_table;
    }

private:
    QVector<QString> m_cells;
    QString m_table;
};
