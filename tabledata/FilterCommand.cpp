/*
 * Maps each filter Kind to its menu label, SQL operator and prompt phrase through parallel tables
 * indexed by the enum value, so every table must keep the enum's order and hold kKindCount
 * entries. valueText adds the LIKE wildcards for the pattern kinds. condition() quotes the typed
 * value through SqlMerge, adds the wildcards and hands field, operator and value to SqlMerge to
 * build the clause. typeError() is the check callers make before a condition is built.
 */
#include "FilterCommand.h"

#include "FieldTypes.h"
#include "SqlMerge.h"

QString FilterCommand::menuText(Kind kind)
{
    // Indexed directly by kind, so kind must be one of the twelve enumerators; the order follows
    // the enum from Equal to NotContains.
    static const char *const texts[kKindCount] = {
        "Equal to...(=)", "Not equal to...(<>)", "Greater than...(>)", "Greator or = to...(>=)",
        "Less than...(<)", "Less than or = to...(<=)", "Begins with...", "Ends with...",
        "Contains...", "Does not begin with...", "Does not end with...", "Does not contain...",
    };
    return QString::fromLatin1(texts[kind]);
}

QString FilterCommand::operatorText(Kind kind)
{
    // The six pattern kinds share LIKE or NOT LIKE here; which end gets the % wildcard is decided
    // only by valueText.
    static const char *const ops[kKindCount] = {
        "=", "<>", ">", ">=", "<", "<=", "LIKE", "LIKE", "LIKE", "NOT LIKE", "NOT LIKE", "NOT LIKE",
    };
    return QString::fromLatin1(ops[kind]);
}

QString FilterCommand::valueText(Kind kind, const QString &value)
{
    const QString percent = QStringLiteral("%");
    // For example, a value of ab becomes ab% for BeginsWith, %ab for EndsWith and %ab% for
    // Contains, and their Not forms match the same patterns; comparison kinds return the value
    // unchanged.
    switch (kind) {
    case BeginsWith:
    case NotBeginsWith:
        return value + percent;
    case EndsWith:
    case NotEndsWith:
        return percent + value;
    case Contains:
    case NotContains:
        return percent + value + percent;
    default:
        return value;
    }
}

QString FilterCommand::phrase(Kind kind)
{
    static const char *const phrases[kKindCount] = {
        " must be equal to:", " must not be equal to:", " must be greater than:",
        " must be greater than or equal to:", " must be less than:",
        " must be less than or equal to:", " must begin with:", " must end with:",
        " must contain:", " must not begin with:", " must not end with:", " must not contain:",
    };
    return QString::fromLatin1(phrases[kind]);
}

QString FilterCommand::prompt(Kind kind, const QString &field)
{
    return QLatin1Char('"') + field + QLatin1Char('"') + phrase(kind);
}

bool FilterCommand::isTextEntry(Kind kind)
{
    // Relies on the enum order: every kind from BeginsWith on is a text pattern, and the six
    // comparisons come before it.
    return kind >= BeginsWith;
}

QString FilterCommand::typeError(Kind kind, int fieldType)
{
    // The rules are tried in order and the first one that fails gives the message. Float refuses
    // only = and <>, so ordering comparisons pass on it; a Boolean field given a pattern kind is
    // caught by the text rule before the Boolean rule.
    if (fieldType == FieldTypes::Float && (kind == Equal || kind == NotEqual))
        return QStringLiteral("This operation can not be done on a field which is of type Float");
    if (isTextEntry(kind) && fieldType != FieldTypes::Characters && fieldType != FieldTypes::Memo)
        return QStringLiteral("This operation can only done on a field which is of type \"Text\" or \"Chars\"");
    // Greater..LessOrEqual is a range over the enum, covering the four ordering comparisons.
    if (fieldType == FieldTypes::Boolean && kind >= Greater && kind <= LessOrEqual)
        return QStringLiteral("This operation cannot be done on a field which is of type \"Boolean\"");
    return QString();
}

QString FilterCommand::condition(Kind kind, const QString &field, const QString &value)
{
    // The value is quoted before valueText adds the wildcards, so the added % signs are not
    // touched by the quoting.
    return SqlMerge::condition(field, operatorText(kind),
                               valueText(kind, SqlMerge::quoteValue(value)));
}
