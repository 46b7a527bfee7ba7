#pragma once

#include "FilterCommand.h"

#include <QString>

// One Filter menu entry on one field, as the Results page and the form view both ask it:
// the entry is checked against the field's type, the value is asked for (with "and" or
// "or" to join an earlier filter), and the condition is merged into the SQL. Sorting adds
// the field as the first sort key.
class FilterQuestion {
public:
    // False, after telling the user, when the entry does not apply to the field's type;
    // false on Cancel. value holds the default on entry and the answer on OK.
    static bool ask(FilterCommand::Kind kind, const QString &field, int fieldType, QString &value,
                    QString &connector);
    // The SQL with the entry's condition on the field joined to its conditions.
    static QString merged(const QString &sql, FilterCommand::Kind kind, const QString &field, const QString &value,
                          const QString &connector);
    // The SQL with "[field] ASC" (or DESC) as its first sort key.
    static QString sorted(const QString &sql, const QString &field, bool ascending);
    // "Invalid filter value entered. [sql]" under "Cannot Filter": the engine refused it.
    static void tellRefused(const QString &sql);
};
