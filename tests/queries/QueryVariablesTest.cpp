#include "QueryVariables.h"

#include <gtest/gtest.h>

namespace {

struct CountCase {
    const char *sql;
    int expected;
};

class CountVariables : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountVariables, Counts)
{
    const CountCase c = GetParam();
    EXPECT_EQ(QueryVariables::count(QString::fromUtf8(c.sql)), c.expected) << c.sql;
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, CountVariables,
    ::testing::Values(
        CountCase{"SELECT * FROM t", 0},
        CountCase{"", 0},
        // a quoted token is one variable
        CountCase{"SELECT * FROM t WHERE a = \"!x!\"", 1},
        // one mark inside a string is text
        CountCase{"SELECT * FROM t WHERE a = \"Hi!\"", 0},
        // three marks inside a string are text as well
        CountCase{"SELECT * FROM t WHERE a = \"!a!b!\"", 0},
        // a bare token that never closes
        CountCase{"SELECT * FROM !t", -1},
        CountCase{"SELECT * FROM !t! WHERE a = !b", -1},
        // side by side outside a string, even though the count is even
        CountCase{"SELECT * FROM t WHERE a = !!", -1},
        CountCase{"SELECT !!a! FROM t", -1},
        // an empty pair that fills the whole string is not a variable
        CountCase{"SELECT * FROM t WHERE a = \"!!\"", 0},
        // escaped quotes are text and do not end the string
        CountCase{"SELECT * FROM t WHERE a = \"say \"\"!x!\"\" now\"", 1},
        CountCase{"SELECT * FROM t WHERE a = \"it\"\"s!\"", 0},
        // the three kinds together
        CountCase{"SELECT * FROM !@tab! WHERE [!#fld!] = \"!val!\"", 1},
        // a string that never closes still counts its pair
        CountCase{"SELECT * FROM t WHERE a = \"!x!", 1}));

TEST(QueryVariables, CollectsThreeKindsInOrderOfAppearance)
{
    const QString sql = QStringLiteral(
        "SELECT * FROM !@tab! WHERE [!#fld!] = \"!val!\" AND b = \"Hi!\" OR [!#fld!] = \"!val!\"");
    const QStringList tokens = QueryVariables::collect(sql);
    ASSERT_EQ(tokens, (QStringList{"!@tab!", "!#fld!", "!val!"}));
    EXPECT_EQ(QueryVariables::kindOf(tokens[0]), QueryVariables::Kind::Table);
    EXPECT_EQ(QueryVariables::kindOf(tokens[1]), QueryVariables::Kind::Field);
    EXPECT_EQ(QueryVariables::kindOf(tokens[2]), QueryVariables::Kind::Regular);
}

TEST(QueryVariables, TokenWithEscapedQuoteIsKeptAsWrittenSoSubstitutionFindsIt)
{
    const QString sql = QStringLiteral("SELECT * FROM t WHERE a = \"!a\"\"b!\"");
    const QStringList tokens = QueryVariables::collect(sql);
    ASSERT_EQ(tokens.size(), 1);
    EXPECT_EQ(QueryVariables::substitute(sql, {{tokens[0], QStringLiteral("v")}}, false),
              QStringLiteral("SELECT * FROM t WHERE a = \"v\""));
}

TEST(QueryVariables, SubstitutionForPreviewAndForRunning)
{
    const QString sql = QStringLiteral("SELECT * FROM t WHERE a = \"!x!\" OR b = \"!x!\" AND c = !y!");
    const QVector<QueryVariables::Assignment> values{{QStringLiteral("!x!"), QStringLiteral("5")},
                                                     {QStringLiteral("!y!"), QString()}};
    // both occurrences of a repeated token are replaced; no quotes are added
    EXPECT_EQ(QueryVariables::substitute(sql, values, true),
              QStringLiteral("SELECT * FROM t WHERE a = \"5\" OR b = \"5\" AND c = !y!"));
    // running removes a token left empty
    EXPECT_EQ(QueryVariables::substitute(sql, values, false),
              QStringLiteral("SELECT * FROM t WHERE a = \"5\" OR b = \"5\" AND c = "));
}

} // namespace
