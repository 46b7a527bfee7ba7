#pragma once

#include "BuilderState.h"

#include <QList>
#include <QPair>
#include <QString>

// Turns the query builder's grid into SQL: the select list of the shown columns, up to
// four sort keys (leftmost first), and the criteria rows (cells of a row joined with
// AND, rows joined with OR). Stops at the first criteria cell that does not check.
class QueryGenerator {
public:
    enum class Mode { QueryEditor, Filter };

    struct Result {
        bool ok = false;
        QString sql;
        // The faulty cell and the position of the error in its text.
        int errorRow = -1;
        int errorColumn = -1;
        int errorPos = -1;
        QString message;
        // The grid with every checked criteria cell in its rewritten form.
        BuilderState rewritten;
        // A LIKE value got a wildcard added somewhere (the note is shown once).
        bool wildcardAdded = false;
    };

    static constexpr int kMaxSortKeys = 4;

    // fields: the table's (or shown recordset's) field names with their type codes.
    // sourceSql: the SQL that filter mode starts from.
    static Result generate(const BuilderState &state, Mode mode, const QString &table,
                           const QList<QPair<QString, int>> &fields,
                           const QString &sourceSql = QString());

private:
    static QString selectPart(const BuilderState &state, const QString &table);
    static QString addSortKeys(const BuilderState &state, QString sql);
    static int typeOf(const QList<QPair<QString, int>> &fields, const QString &field);
};
