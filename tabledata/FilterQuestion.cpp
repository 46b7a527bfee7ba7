/*
 * Wraps FilterCommand for one field. ask() checks the kind against the field type and asks for the
 * value and the joining word. merged() and sorted() then rewrite the SQL through SqlMerge. merged
 * is meant to get the value and connector that a successful ask returned, and tellRefused reports
 * an SQL the engine would not open.
 */
#include "FilterQuestion.h"

#include "DialogService.h"
#include "SqlMerge.h"

bool FilterQuestion::ask(FilterCommand::Kind kind, const QString &field, int fieldType, QString &value,
                         QString &connector)
{
    const QString error = FilterCommand::typeError(kind, fieldType);
    if (!error.isEmpty()) {
        DialogService::instance().messageBox(error, QStringLiteral("Error!"), MsgIcon::Exclamation);
        return false;
    }
    // Preselects "and"; after OK any answer other than "or" is turned back into "and", so merged
    // only ever sees these two words.
    connector = QStringLiteral("and");
    if (!DialogService::instance().inputBoxWithChoice(QStringLiteral("Filter"), FilterCommand::prompt(kind, field),
                                                      value, {QStringLiteral("and"), QStringLiteral("or")}, connector))
        return false;
    if (connector != QLatin1String("or"))
        connector = QStringLiteral("and");
    return true;
}

QString FilterQuestion::merged(const QString &sql, FilterCommand::Kind kind, const QString &field,
                               const QString &value, const QString &connector)
{
    return SqlMerge::mergeWhere(sql, FilterCommand::condition(kind, field, value), connector);
}

QString FilterQuestion::sorted(const QString &sql, const QString &field, bool ascending)
{
    // The field is wrapped in brackets as given; for example Name ascending gives "[Name] ASC".
    return SqlMerge::mergeOrderBy(sql, QStringLiteral("[%1] ").arg(field)
                                           + (ascending ? QStringLiteral("ASC") : QStringLiteral("DESC")));
}

void FilterQuestion::tellRefused(const QString &sql)
{
    DialogService::instance().messageBox(QStringLiteral("Invalid filter value entered. [%1]").arg(sql),
                                         QStringLiteral("Cannot Filter"), MsgIcon::Exclamation);
}
