/*
 * Tests for the SqlMerge helpers that edit a SELECT statement as text. The helpers add a WHERE
 * condition, add an ORDER BY key, read back the sort keys and the FROM name, build a quoted
 * condition, and find a keyword. Most tests run a table of input and expected strings through one
 * helper and print the input SQL when a row fails. They show that keywords, commas and separators
 * inside brackets, single quotes or double quotes are never taken as SQL syntax. They also show
 * that the helpers match SQL keywords without regard to case.
 */
#include "SqlMerge.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// One row of the WHERE table: the SQL before merging, the condition to add, the connector between
// the new and old conditions, and the SQL expected back.
struct WhereCase {
    const char *sql;
    const char *condition;
    const char *connector;
    const char *expected;
};

TEST(SqlMerge, WhereMergeCases)
{
    const WhereCase cases[] = {
        // no WHERE yet
        {"SELECT * FROM [t]", "('a' = \"1\")", "and", "SELECT * FROM [t] WHERE ('a' = \"1\")"},
        // a new WHERE goes before ORDER BY
        {"SELECT * FROM [t] ORDER BY [a] ASC", "('a' = \"1\")", "and",
         "SELECT * FROM [t] WHERE ('a' = \"1\") ORDER BY [a] ASC"},
        // filtering twice: the new condition first, the connector, then the old one
        {"SELECT * FROM [t] WHERE ('a' = \"1\")", "('b' > \"2\")", "and",
         "SELECT * FROM [t] WHERE ('b' > \"2\") and ('a' = \"1\")"},
        {"SELECT * FROM [t] WHERE ('a' = \"1\")", "('b' > \"2\")", "or",
         "SELECT * FROM [t] WHERE ('b' > \"2\") or ('a' = \"1\")"},
        // ORDER BY stays behind the conditions
        {"SELECT * FROM [t] WHERE ('a' = \"1\") ORDER BY [a] DESC", "('b' > \"2\")", "and",
         "SELECT * FROM [t] WHERE ('b' > \"2\") and ('a' = \"1\") ORDER BY [a] DESC"},
        // the same condition twice leaves the SQL as it was (case ignored)
        {"SELECT * FROM [t] WHERE ('a' = \"x\")", "('A' = \"X\")", "and",
         "SELECT * FROM [t] WHERE ('a' = \"x\")"},
        // "where" inside quotes or brackets is not the keyword
        {"SELECT * FROM [t] WHERE ('a' = \" where \")", "('b' = \"1\")", "and",
         "SELECT * FROM [t] WHERE ('b' = \"1\") and ('a' = \" where \")"},
        {"SELECT * FROM [my where table]", "('b' = \"1\")", "and",
         "SELECT * FROM [my where table] WHERE ('b' = \"1\")"},
        {"SELECT * FROM [t] WHERE [x] = \"say \"\" order by \"\" \"", "('b' = \"1\")", "and",
         "SELECT * FROM [t] WHERE ('b' = \"1\") and [x] = \"say \"\" order by \"\" \""},
        // old conditions joined by OR are kept together under the new AND
        {"SELECT * FROM [t] WHERE [a] = 1 OR [a] = 2", "('b' = \"1\")", "and",
         "SELECT * FROM [t] WHERE ('b' = \"1\") and ([a] = 1 OR [a] = 2)"},
        {"SELECT * FROM [t] WHERE [a] = \"x or y\" ORDER BY [a] ASC", "('b' = \"1\")", "and",
         "SELECT * FROM [t] WHERE ('b' = \"1\") and [a] = \"x or y\" ORDER BY [a] ASC"},
    };
    // Each row is merged on its own, starting from its own SQL, so a failing row cannot affect the
    // next one.
    for (const WhereCase &c : cases) {
        EXPECT_EQ(SqlMerge::mergeWhere(QString::fromUtf8(c.sql), QString::fromUtf8(c.condition),
                                       QString::fromUtf8(c.connector)),
                  QString::fromUtf8(c.expected))
            << c.sql;
    }
}

// Five keys are added one after another. The first four pile up with the newest in front. The
// fifth pushes out [a], the oldest, so at most four keys remain.
TEST(SqlMerge, OrderByKeepsFourKeysNewestFirst)
{
    QString sql = QStringLiteral("SELECT * FROM [t]");
    const char *keys[] = {"[a] ASC", "[b] DESC", "[c] ASC", "[d] ASC", "[e] DESC"};
    const char *expected[] = {
        "SELECT * FROM [t] ORDER BY [a] ASC",
        "SELECT * FROM [t] ORDER BY [b] DESC, [a] ASC",
        "SELECT * FROM [t] ORDER BY [c] ASC, [b] DESC, [a] ASC",
        "SELECT * FROM [t] ORDER BY [d] ASC, [c] ASC, [b] DESC, [a] ASC",
        "SELECT * FROM [t] ORDER BY [e] DESC, [d] ASC, [c] ASC, [b] DESC",
    };
    for (int i = 0; i < 5; ++i) {
        // Each result is fed back in as the next input, as happens when a user sorts a grid
        // several times.
        sql = SqlMerge::mergeOrderBy(sql, QString::fromUtf8(keys[i]));
        EXPECT_EQ(sql, QString::fromUtf8(expected[i]));
    }
    // a comma inside a bracketed name is not a key separator
    EXPECT_EQ(SqlMerge::mergeOrderBy(QStringLiteral("SELECT * FROM [t] WHERE [x] = 1 ORDER BY [a,b] ASC"),
                                     QStringLiteral("[c] DESC")),
              QStringLiteral("SELECT * FROM [t] WHERE [x] = 1 ORDER BY [c] DESC, [a,b] ASC"));
}

TEST(SqlMerge, OrderKeysReadTheLastOrderBy)
{
    const struct {
        const char *sql;
        // Directions print as ":d" for descending and ":a" for ascending. A key with no direction,
        // such as c, reads as ascending. The names come back without their brackets or quotes.
        const char *keys; // "name:d|name:a"
    } cases[] = {
        {"SELECT * FROM [t]", ""},
        {"SELECT * FROM [t] ORDER BY [a] ASC", "a:a"},
        {"SELECT * FROM [t] ORDER BY [b] DESC, [a,b] ASC, c, 'd e' desc", "b:d|a,b:a|c:a|d e:d"},
        {"SELECT * FROM [t] WHERE [x] = \" order by [z] \" ORDER BY [Desc]", "Desc:a"},
        {"SELECT * FROM [t] ORDER BY [a]DESC", "a:d"},
    };
    for (const auto &c : cases) {
        QStringList keys;
        // A bracketed name such as [Desc] stays a name and is not read as a direction. DESC
        // written right after a closing bracket, with no blank, still counts as a direction. The
        // "order by" inside the double-quoted value is ignored.
        for (const SqlMerge::SortKey &key : SqlMerge::orderKeys(QString::fromUtf8(c.sql)))
            keys << key.name + (key.descending ? ":d" : ":a");
        EXPECT_EQ(keys.join('|'), QString::fromUtf8(c.keys)) << c.sql;
    }
}

// quoteValue doubles each double quote in the value. condition wraps the field in single quotes,
// the value in double quotes, and the whole in parentheses.
TEST(SqlMerge, ConditionAndQuoting)
{
    EXPECT_EQ(SqlMerge::condition(QStringLiteral("Name"), QStringLiteral("LIKE"),
                                  SqlMerge::quoteValue(QStringLiteral("say \"hi\"")) + '%'),
              QStringLiteral("('Name' LIKE \"say \"\"hi\"\"%\")"));
    // an argument marker in the value is taken literally
    EXPECT_EQ(SqlMerge::condition(QStringLiteral("f"), QStringLiteral("="), QStringLiteral("%1")),
              QStringLiteral("('f' = \"%1\")"));
}

// FROM is found in any case, and the table name comes back without its brackets or quotes. A
// bracketed [from] or a word such as datefrom is not taken as the keyword. SQL with no FROM gives
// an empty name.
TEST(SqlMerge, FromName)
{
    const struct {
        const char *sql;
        const char *name;
    } cases[] = {
        {"SELECT * FROM [My Table] WHERE x", "My Table"},
        {"select * from people order by a", "people"},
        {"SELECT * FROM 'quoted' ", "quoted"},
        {"SELECT [from] FROM \"t2\"", "t2"},
        {"SELECT datefrom FROM t3", "t3"},
        {"SELECT 1", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SqlMerge::fromName(QString::fromUtf8(c.sql)), QString::fromUtf8(c.name)) << c.sql;
}

TEST(SqlMerge, FindKeywordNeedsBlanksAndTakesTheLast)
{
    // In "SELECT * FROM t WHERE a", "SELECT " takes 7 characters, "* " 2, "FROM " 5 and "t " 2, so
    // WHERE starts at index 16.
    EXPECT_EQ(SqlMerge::findKeyword(QStringLiteral("SELECT * FROM t WHERE a"), QStringLiteral("where")), 16);
    // "where" at the end of "nowhere" has no blank before it, so it is not a match.
    EXPECT_EQ(SqlMerge::findKeyword(QStringLiteral("SELECT * FROM nowhere"), QStringLiteral("where")), -1);
    // A keyword at the very end of the string has no blank after it, so it is not found.
    EXPECT_EQ(SqlMerge::findKeyword(QStringLiteral("SELECT * FROM t WHERE"), QStringLiteral("where")), -1);
    const QString twice = QStringLiteral("SELECT * FROM t WHERE a IN (SELECT b FROM u WHERE c) ");
    // With a WHERE inside a subquery, the last occurrence is returned, not the first.
    EXPECT_EQ(SqlMerge::findKeyword(twice, QStringLiteral("where")), twice.lastIndexOf("WHERE"));
}

} // namespace
