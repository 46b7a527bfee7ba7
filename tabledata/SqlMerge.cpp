/*
 * Edits SQL text by string search rather than by parsing. outsideMask marks which characters lie
 * outside quotes and brackets, and findKeyword uses it to find the last WHERE or ORDER BY.
 * mergeWhere, mergeOrderBy and orderKeys then split the text around that position. New conditions
 * and sort keys go first in their clause, and fromName reads the name after FROM with the same
 * mask.
 */
#include "SqlMerge.h"

#include <QVector>

namespace {

bool isBlank(QChar c)
{
    return c.isSpace();
}

// For every position of the text: whether it lies outside quoted text and brackets.
// Doubled quotes inside quoted text toggle twice and so stay inside.
QVector<bool> outsideMask(const QString &text)
{
    // The opening and closing quote or bracket characters stay false too. Brackets do not nest, so
    // the first ']' ends the part.
    QVector<bool> mask(text.size(), false);
    QChar closing; // the character that ends the quoted or bracketed part we are in
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!closing.isNull()) {
            if (c == closing)
                closing = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            closing = c;
        else if (c == QLatin1Char('['))
            closing = QLatin1Char(']');
        else
            mask[i] = true;
    }
    return mask;
}

} // namespace

int SqlMerge::findKeyword(const QString &sql, const QString &keyword)
{
    const QString lower = sql.toLower();
    const QVector<bool> outside = outsideMask(lower);
    int found = -1;
    int from = 0;
    while (true) {
        const int at = lower.indexOf(keyword, from);
        if (at < 0)
            break;
        // Each search resumes one past the last hit, so the last clear match wins. A keyword at
        // the very start or end never counts, since it lacks a blank there. In "select a from t
        // where b = 'x where y'" the quoted where is masked out and 16 is returned.
        from = at + 1;
        const int end = at + keyword.size();
        if (at == 0 || !isBlank(lower.at(at - 1)))
            continue;
        if (end >= lower.size() || !isBlank(lower.at(end)))
            continue;
        bool clear = true;
        for (int i = at; i < end && clear; ++i)
            clear = outside.at(i);
        if (clear)
            found = at;
    }
    return found;
}

bool SqlMerge::hasTopLevelOr(const QString &conditions)
{
    // An OR among the old conditions outside parentheses would bind looser than the
    // new AND and let rows through that the new condition should drop.
    const QString lower = conditions.toLower();
    const QVector<bool> outside = outsideMask(lower);
    // An or counts only at depth 0, with a blank, ')' or the text's edge before it and a blank,
    // '(' or the edge after it: "a=1 or b=2" gives true, while "(a=1 or b=2)" and "color=1" give
    // false.
    int depth = 0;
    for (int i = 0; i < lower.size(); ++i) {
        if (!outside.at(i))
            continue;
        const QChar c = lower.at(i);
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (depth == 0 && lower.mid(i, 2) == QLatin1String("or")
                 && (i == 0 || isBlank(lower.at(i - 1)) || lower.at(i - 1) == QLatin1Char(')'))
                 && (i + 2 >= lower.size() || isBlank(lower.at(i + 2))
                     || lower.at(i + 2) == QLatin1Char('(')))
            return true;
    }
    return false;
}

QString SqlMerge::mergeWhere(const QString &sql, const QString &condition,
                             const QString &connector)
{
    // This is a plain case-insensitive substring test, so a condition found anywhere in the text
    // leaves the text unchanged.
    if (sql.toLower().contains(condition.toLower()))
        return sql;
    const int where = findKeyword(sql, QStringLiteral("where"));
    if (where < 0) {
        const int order = findKeyword(sql, QStringLiteral("order by"));
        if (order < 0)
            return sql + QStringLiteral(" WHERE ") + condition;
        return sql.left(order).trimmed() + QStringLiteral(" WHERE ") + condition
            + QLatin1Char(' ') + sql.mid(order).trimmed();
    }
    const int afterWhere = where + 5;
    QString rest = sql.mid(afterWhere).trimmed();
    // The rest is padded with a blank because findKeyword skips a keyword at position 0. Positions
    // in the padded text are then one past those in rest, hence order - 1.
    const int order = findKeyword(QLatin1Char(' ') + rest, QStringLiteral("order by"));
    QString oldConditions = order < 0 ? rest : rest.left(order - 1).trimmed();
    const QString tail = order < 0 ? QString() : rest.mid(order - 1).trimmed();
    // Example: "SELECT * FROM t WHERE a=1 or b=2 ORDER BY c" with condition x becomes "SELECT *
    // FROM t WHERE x and (a=1 or b=2) ORDER BY c".
    if (hasTopLevelOr(oldConditions))
        oldConditions = QLatin1Char('(') + oldConditions + QLatin1Char(')');
    QString result = sql.left(afterWhere) + QLatin1Char(' ') + condition + QLatin1Char(' ')
        + connector + QLatin1Char(' ') + oldConditions;
    if (!tail.isEmpty())
        result += QLatin1Char(' ') + tail;
    return result;
}

QString SqlMerge::mergeOrderBy(const QString &sql, const QString &clause)
{
    const int order = findKeyword(sql, QStringLiteral("order by"));
    if (order < 0)
        return sql + QStringLiteral(" ORDER BY ") + clause;
    const int afterOrder = order + 8;
    QString keys = sql.mid(afterOrder).trimmed();
    const QVector<bool> outside = outsideMask(keys);
    QVector<int> commas;
    for (int i = 0; i < keys.size(); ++i)
        if (outside.at(i) && keys.at(i) == QLatin1Char(','))
            commas << i;
    // Everything after ORDER BY counts as keys. Past three keys, the list is cut at its third
    // comma: "ORDER BY a, b, c, d" with clause e gives "ORDER BY e, a, b, c".
    if (commas.size() + 1 > 3)
        keys = keys.left(commas.at(2)).trimmed();
    return sql.left(afterOrder) + QLatin1Char(' ') + clause + QStringLiteral(", ") + keys;
}

QList<SqlMerge::SortKey> SqlMerge::orderKeys(const QString &sql)
{
    QList<SortKey> keys;
    const int order = findKeyword(sql, QStringLiteral("order by"));
    if (order < 0)
        return keys;
    const QString list = sql.mid(order + 8);
    const QVector<bool> outside = outsideMask(list);
    int start = 0;
    for (int i = 0; i <= list.size(); ++i) {
        if (i < list.size() && !(outside.at(i) && list.at(i) == QLatin1Char(',')))
            continue;
        QString key = list.mid(start, i - start).trimmed();
        start = i + 1;
        SortKey sortKey;
        const QString lower = key.toLower();
        // Chopping the direction word leaves its blank or ']', which the trim or the bracket
        // stripping then removes: "[Last Name] DESC, age" gives Last Name descending, then age
        // ascending.
        if (lower.endsWith(QLatin1String(" desc")) || lower.endsWith(QLatin1String("]desc"))) {
            sortKey.descending = true;
            key.chop(4);
        } else if (lower.endsWith(QLatin1String(" asc")) || lower.endsWith(QLatin1String("]asc"))) {
            key.chop(3);
        }
        key = key.trimmed();
        if (key.size() >= 2
            && ((key.startsWith(QLatin1Char('[')) && key.endsWith(QLatin1Char(']')))
                || (key.startsWith(QLatin1Char('\'')) && key.endsWith(QLatin1Char('\'')))
                || (key.startsWith(QLatin1Char('"')) && key.endsWith(QLatin1Char('"')))))
            key = key.mid(1, key.size() - 2);
        sortKey.name = key;
        if (!key.isEmpty())
            keys << sortKey;
    }
    return keys;
}

QString SqlMerge::condition(const QString &field, const QString &op, const QString &value)
{
    // condition("Name", "=", "Bo") gives ('Name' = "Bo"); the value goes in unchanged.
    return QStringLiteral("('%1' %2 \"%3\")").arg(field, op, value);
}

QString SqlMerge::quoteValue(const QString &value)
{
    QString out = value;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return out;
}

QString SqlMerge::fromName(const QString &sql)
{
    const QVector<bool> outside = outsideMask(sql);
    for (int i = 0; i + 4 <= sql.size(); ++i) {
        if (!outside.at(i) || (i > 0 && sql.at(i - 1).isLetterOrNumber()))
            continue;
        if (sql.mid(i, 4).compare(QLatin1String("from"), Qt::CaseInsensitive) != 0)
            continue;
        // i + 5 skips from and the one character after it. The first such from is used, not the
        // last.
        int at = i + 5;
        while (at < sql.size() && sql.at(at).isSpace())
            ++at;
        if (at >= sql.size())
            return QString();
        const QChar open = sql.at(at);
        // A quoted or bracketed name runs to its closing character, or to the end when unclosed,
        // so FROM [My Table] WHERE x gives My Table. A bare name stops at the next blank.
        if (open == QLatin1Char('"') || open == QLatin1Char('\'') || open == QLatin1Char('[')) {
            const QChar close = open == QLatin1Char('[') ? QLatin1Char(']') : open;
            const int end = sql.indexOf(close, at + 1);
            return (end < 0 ? sql.mid(at + 1) : sql.mid(at + 1, end - at - 1)).trimmed();
        }
        int end = at;
        while (end < sql.size() && !sql.at(end).isSpace())
            ++end;
        return sql.mid(at, end - at).trimmed();
    }
    return QString();
}
