/*
 * Keeps the query builder grid as a flat, row-major vector of kRows*kColumns (128) cell texts plus
 * a table name. Each row has its own default text. The grid round-trips through a compact JSON
 * object with "table" and "cells" keys. Emptiness is defined as equality with a freshly built
 * state.
 */
#include "BuilderState.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

const QString BuilderState::kNoField = QStringLiteral("<none>");
const QString BuilderState::kNotSorted = QStringLiteral("(not sorted)");
const QString BuilderState::kAscending = QStringLiteral("Ascending");
const QString BuilderState::kDescending = QStringLiteral("Descending");

// The vector starts with 128 empty texts, then each column is reset to the per-row defaults.
BuilderState::BuilderState()
    : m_cells(kRows * kColumns)
{
    for (int c = 0; c < kColumns; ++c)
        clearColumn(c);
}

QString BuilderState::defaultCell(int row)
{
    switch (row) {
    case FieldRow: return kNoField;
    case SortRow: return kNotSorted;
    case ShowRow: return QStringLiteral("True");
    default: return QString();
    }
}

QString BuilderState::cell(int row, int column) const
{
    // Out-of-range coordinates read as empty, and setCell ignores them. The index is
    // row*kColumns+column, so row 2, column 3 is cell 35.
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns)
        return QString();
    return m_cells.at(row * kColumns + column);
}

void BuilderState::setCell(int row, int column, const QString &text)
{
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns)
        return;
    m_cells[row * kColumns + column] = text;
}

QString BuilderState::field(int column) const
{
    const QString name = cell(FieldRow, column).trimmed();
    return name == kNoField ? QString() : name;
}

bool BuilderState::isEmpty() const
{
    // A set table name alone makes the state non-empty, since the fresh state has none.
    return *this == BuilderState();
}

void BuilderState::swapColumns(int a, int b)
{
    if (a < 0 || b < 0 || a >= kColumns || b >= kColumns)
        return;
    // Every row moves, criteria rows included. Out-of-range indexes make the call a no-op.
    for (int r = 0; r < kRows; ++r) {
        const QString keep = cell(r, a);
        setCell(r, a, cell(r, b));
        setCell(r, b, keep);
    }
}

void BuilderState::clearColumn(int column)
{
    for (int r = 0; r < kRows; ++r)
        setCell(r, column, defaultCell(r));
}

QString BuilderState::toString() const
{
    QJsonArray cells;
    for (const QString &text : m_cells)
        cells.append(text);
    QJsonObject root;
    root.insert(QStringLiteral("table"), m_table);
    root.insert(QStringLiteral("cells"), cells);
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

BuilderState BuilderState::fromString(const QString &text)
{
    BuilderState state;
    // Invalid JSON yields an empty object. A missing or mis-sized "cells" array then returns the
    // default state with no table name, and any non-string cell becomes an empty text.
    const QJsonObject root = QJsonDocument::fromJson(text.toUtf8()).object();
    const QJsonArray cells = root.value(QStringLiteral("cells")).toArray();
    if (cells.size() != kRows * kColumns)
        return state;
    for (int i = 0; i < cells.size(); ++i)
        state.m_cells[i] = cells.at(i).toString();
    state.m_table = root.value(QStringLiteral("table")).toString();
    return state;
}
