/*
 * Turns a builder grid into SQL. In query-editor mode it starts from a SELECT of the shown fields
 * from the table; in filter mode it starts from the shown SQL. Sort cells become ORDER BY keys.
 * Each criteria row becomes an AND of its checked cells, and the rows are joined with OR and
 * merged into the WHERE through SqlMerge. The first faulty cell stops the work and reports its
 * row, column, caret position and message.
 */
#include "QueryGenerator.h"

#include "CriteriaChecker.h"
#include "SqlMerge.h"

#include <QStringList>

QString QueryGenerator::selectPart(const BuilderState &state, const QString &table)
{
    QString sql = QStringLiteral("SELECT ");
    bool any = false;
    for (int c = 0; c < BuilderState::kColumns; ++c) {
        const QString field = state.field(c);
        // Only columns with a field name and a Show cell of exactly "True" are selected.
        if (field.isEmpty() || state.cell(BuilderState::ShowRow, c) != QLatin1String("True"))
            continue;
        sql += QStringLiteral("[%1], ").arg(field);
        any = true;
    }
    // Drops the trailing ", ". For example, shown fields A and B give "SELECT [A], [B] FROM [T] ".
    if (any)
        sql.chop(2);
    else
        sql += QStringLiteral(" * ");
    return QStringLiteral("%1 FROM [%2] ").arg(sql, table);
}

QString QueryGenerator::addSortKeys(const BuilderState &state, QString sql)
{
    QStringList keys; // leftmost first, at most four
    // Takes keys left to right, up to kMaxSortKeys; sort cells with any other value add no key.
    for (int c = 0; c < BuilderState::kColumns && keys.size() < kMaxSortKeys; ++c) {
        const QString field = state.field(c);
        const QString sort = state.cell(BuilderState::SortRow, c);
        if (field.isEmpty())
            continue;
        if (sort == BuilderState::kAscending)
            keys << QStringLiteral("[%1]").arg(field);
        else if (sort == BuilderState::kDescending)
            keys << QStringLiteral("[%1] DESC").arg(field);
    }
    // Each merged key goes first, so merging from the right leaves the leftmost first.
    for (int i = int(keys.size()) - 1; i >= 0; --i)
        sql = SqlMerge::mergeOrderBy(sql, keys.at(i));
    return sql;
}

// Case-insensitive; the first match wins, and an unknown field gives 0.
int QueryGenerator::typeOf(const QList<QPair<QString, int>> &fields, const QString &field)
{
    for (const auto &f : fields)
        if (f.first.compare(field, Qt::CaseInsensitive) == 0)
            return f.second;
    return 0;
}

QueryGenerator::Result QueryGenerator::generate(const BuilderState &state, Mode mode,
                                                const QString &table,
                                                const QList<QPair<QString, int>> &fields,
                                                const QString &sourceSql)
{
    Result result;
    result.rewritten = state;
    QString sql = mode == Mode::Filter ? sourceSql.trimmed() : selectPart(state, table);
    // Checked before the ORDER BY merge, so it reflects only the starting SQL.
    const bool hadWhere = SqlMerge::findKeyword(sql, QStringLiteral("where")) >= 0;
    sql = addSortKeys(state, sql);

    QStringList rows;
    for (int r = BuilderState::FirstCriteriaRow; r < BuilderState::kRows; ++r) {
        QString row;
        int cells = 0;
        for (int c = 0; c < BuilderState::kColumns; ++c) {
            const QString field = state.field(c);
            const QString text = state.cell(r, c);
            // Blank cells and cells in unnamed columns are skipped.
            if (field.isEmpty() || text.trimmed().isEmpty())
                continue;
            const CriteriaChecker::Result checked = CriteriaChecker::check(
                text, field, CriteriaChecker::typeForField(typeOf(fields, field)),
                mode == Mode::QueryEditor);
            // Accumulates across all checked cells, including the faulty one when checking stops.
            result.wildcardAdded = result.wildcardAdded || checked.wildcardAdded;
            if (!checked.ok) {
                result.errorRow = r;
                result.errorColumn = c;
                result.errorPos = checked.errorPos;
                result.message = checked.message;
                return result;
            }
            // The caller receives the checker's rewritten text in the grid.
            result.rewritten.setCell(r, c, checked.rewritten);
            row += QStringLiteral(" AND (%1)").arg(checked.condition);
            ++cells;
        }
        if (cells == 0)
            continue;
        // Strips the leading " AND ". For example, two cells give "(a) AND (b)", which is then
        // wrapped as "((a) AND (b))".
        row.remove(0, 5);
        if (cells > 1)
            row = QStringLiteral("(%1)").arg(row);
        rows << row;
    }
    if (!rows.isEmpty()) {
        // A later row stands first, followed by OR and the earlier rows.
        QString condition;
        for (const QString &row : rows)
            condition = condition.isEmpty() ? row : row + QStringLiteral(" OR ") + condition;
        // A shown source that is already filtered keeps its filter: the criteria narrow
        // it further instead of adding rows to it.
        if (hadWhere)
            condition = QStringLiteral("(%1)").arg(condition);
        sql = SqlMerge::mergeWhere(sql, condition, hadWhere ? QStringLiteral("AND")
                                                            : QStringLiteral("OR"));
    }
    result.ok = true;
    // sql includes the sort keys even when no criteria row produced a condition.
    result.sql = sql;
    return result;
}
