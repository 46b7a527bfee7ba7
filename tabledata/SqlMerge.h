#pragma once

#include <QList>
#include <QString>

// Rewrites of an SQL text shared by the table view, the form view, the query builder
// and the event-code functions: adding a WHERE condition, adding a sort key, and
// finding the table named after FROM.
class SqlMerge {
public:
    // Position of the last occurrence of the keyword (lower case, e.g. "where",
    // "order by") that stands outside quoted text and brackets with a blank on both
    // sides; -1 when there is none.
    static int findKeyword(const QString &sql, const QString &keyword);

    // Adds the condition after WHERE, joined with the connector ("and"/"or") to the
    // conditions already there. The SQL comes back unchanged when it already holds the
    // condition. A new WHERE goes before an ORDER BY.
    static QString mergeWhere(const QString &sql, const QString &condition,
                              const QString &connector = QStringLiteral("and"));

    // Puts the clause first in the ORDER BY list, keeping at most four keys (the
    // oldest goes).
    static QString mergeOrderBy(const QString &sql, const QString &clause);

    // The keys of the last ORDER BY, in order: each key's name without its brackets or
    // quotes, and whether it sorts descending. Empty without an ORDER BY.
    struct SortKey {
        QString name;
        bool descending = false;
    };
    static QList<SortKey> orderKeys(const QString &sql);

    // "('field' op \"value\")"
    static QString condition(const QString &field, const QString &op, const QString &value);

    // The first name written after FROM (outside quotes and brackets), without its
    // quotes; empty when there is none. Whether it is a table is the caller's question.
    static QString fromName(const QString &sql);

    // The value with every double quote doubled, for use between double quotes.
    static QString quoteValue(const QString &value);

private:
    static bool hasTopLevelOr(const QString &conditions);
};
