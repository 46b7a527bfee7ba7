#include "ScriptFixture.h"

#include "ExpressionEvaluator.h"
#include "ProcessLocale.h"

namespace {
struct ValueCase {
    const char *expression;
    const char *expected;
};
}

class Evaluator : public ScriptFixture {};

TEST_F(Evaluator, ArithmeticFoldsLeftToRightWithoutPrecedence)
{
    ScriptVariables::set(u"1", QStringLiteral("4"));
    const ValueCase cases[] = {
        {"2 + 3 * 4", "20"},
        {"10 / 4", "2.5"},
        {"7 \\ 2", "3"},
        {"-7 \\ 2", "-3"},
        {"-5 + 2", "-3"},
        {"5 * -2", "-10"},
        {"5 - - 2", "7"},
        {"-$1", "-4"},
        {"2(3)", "6"},
        {"2(3+4)", "14"},
        {"$1(2)", "8"},
        {"(2 + 3) * 2", "10"},
        {"2 * (3 + 4)", "14"},
        {"$1 + 1", "5"},
        {"$1 \\ 2 * 2", "4"},
        {"1 / 3", "0.3333333333"},
        {"1 / 3 * 3", "0.9999999999"},   // the accumulator is text between steps
        {"0.1 + 0.2", "0.3"},
        {"1e3 + 1", "1001"},
        {"100000000000000000000 + 0", "1E+20"},
        {"5.50", "5.50"},                 // a lone number stays as written
        {"5.50 + 0", "5.5"},
        {"007", "007"},
        {"_len(\"abc\") + 1", "4"},
        {"len(\"abc\") * 2", "6"},
    };
    for (const ValueCase &c : cases)
        EXPECT_EQ(value(QString::fromUtf8(c.expression)), QString::fromUtf8(c.expected)) << c.expression;
}

TEST_F(Evaluator, TextJoinsAndDropsOperatorsBetweenTexts)
{
    ScriptVariables::set(u"1", QStringLiteral("4"));
    ScriptVariables::set(u"2", QStringLiteral("x"));
    const ValueCase cases[] = {
        {"\"Total: \" + 5 + 3", "Total: 8"},
        {"\"5\" + \"3\"", "53"},
        {"5 + \"3\"", "53"},
        {"\"a\"\"b\"", "a\"b"},
        {"\"\"\"\"", "\""},
        {"hello world", "hello world"},
        {"str(1 + 2)", "12"},
        {"str(2 * 3) + 1", "231"},                   // str's result stays text
        {"$1 + $2 + 1", "4x1"},                      // text keeps its place after the sum so far
        {"1 + abc + 2", "1abc2"},
        {"_dateformat(\"3/5/2005\", \"%d\") + 1", "051"},
        {"_dateadd(\"3/5/2005\", \"1d\") + 1", "3/6/20051"},
        {"\"x\" + _len(\"ab\")", "x2"},
        {"\"unclosed", "unclosed"},
    };
    for (const ValueCase &c : cases)
        EXPECT_EQ(value(QString::fromUtf8(c.expression)), QString::fromUtf8(c.expected)) << c.expression;
}

TEST_F(Evaluator, ArgumentCounts)
{
    const ValueCase cases[] = {
        {"_params()", ""},
        {"_params(1,)", "1,"},
        {"_params(,)", ","},
        {"_params(1,2,3)", "1,2,3"},
        {"_params( 1 , \"b\" , 3 )", "1,b,3"},
        {"_params(1,2,3,4,5,6,7,8,9)", "1,2,3,4,5,6,7,8,9"},
    };
    for (const ValueCase &c : cases)
        EXPECT_EQ(value(QString::fromUtf8(c.expression)), QString::fromUtf8(c.expected)) << c.expression;

    EXPECT_EQ(errorOf({QStringLiteral("$0 = _len(1,)")}),
              QStringLiteral("'_len' function does not have the correct number of parameters. 2 parameters "
                             "were found where 1 were required.\nError at line#: 1 in Code for event: Test"));
    EXPECT_EQ(errorOf({QStringLiteral("_len()")}),
              QStringLiteral("'_len' function does not have the correct number of parameters. 0 parameters "
                             "were found where 1 were required.\nError at line#: 1 in Code for event: Test"));
    EXPECT_EQ(errorOf({QStringLiteral("$0 = _params(1,2,3,4,5,6,7,8,9,10)")}).left(44),
              QStringLiteral("'_params' function does not have the correct"));
}

TEST_F(Evaluator, Conditions)
{
    ScriptVariables::set(u"1", QStringLiteral("5.9"));
    ScriptVariables::set(u"2", QStringLiteral("4"));
    struct Case { const char *condition; const char *tst; const char *tstc; };
    const Case cases[] = {
        {"$1 = 5", "1", "1"},                           // whole parts compared
        {"2.7 > 2.5", "0", "0"},
        {"$2 \\ 2 * 2 = $2", "1", "1"},
        {"10 > 9", "1", "1"},
        {"\"10\" > \"9\"", "1", "1"},
        {"\"abc\" = \"ABC\"", "1", "0"},
        {"\"a\" = \"b\" or \"x\" = \"X\"", "1", "1"},     // only the first comparison honours case
        {"1 = 1 or 1 = 2 and 2 = 3", "0", "0"},          // strictly left to right
        {"1 = 2 and 1 = 1 or 2 = 2", "1", "1"},
        {"1 = 2 and (1 = 1 or 1 = 1) or 2 = 2", "1", "1"},
        {"1 = 1 or \"or\" = \"and\" and 1 = 2", "0", "0"},
        {"1 = 1 and 2 = 2 and 3 = 3", "1", "1"},
        {"1 = 1 and 2 = 2 and 3 = 4", "0", "0"},
        {"1 <> 2", "1", "1"},
        {"1 <= 1", "1", "1"},
        {"\"b\" > \"a\"", "1", "1"},
        {"\"ab\" < \"abc\"", "1", "1"},
        {"\"abc\" >= \"abc\"", "1", "1"},
        {"\"\" < \"a\"", "0", "0"},                     // one side empty
        {"\"a\" > \"\"", "0", "0"},
        {"\"\" = \"\"", "1", "1"},
        {"\"\" >= \"\"", "1", "1"},
        {"1 + 1 = \"2\"", "1", "1"},                   // computed sides meet text sides
        {"1 + 1 = \"2x\"", "0", "0"},
        {"1 + 1 < \"abc\"", "1", "1"},
        {"3 - 1 + \"x\" = \"2x\"", "1", "1"},
        {"2 * 5 > 9", "1", "1"},
        {"0.5 + 0.5", "1", "1"},
        {"1", "1", "1"},                                 // no operator: true only for 1
        {"1.0", "1", "1"},
        {"2", "0", "0"},
        {"abc", "0", "0"},
        {"\"##1/1/2005##\" < \"##2/1/2005##\"", "1", "1"},
        {"\"##10/1/2005##\" < \"##9/1/2005##\"", "0", "0"},    // dates, not text
        {"\"##1/1/2005 10:00##\" > \"##1/1/2005 9:00##\"", "1", "1"},
        {"##9/1/2004## < ##10/1/2004##", "1", "1"},          // bare literals: no division inside
        {"##1/1/2005## = ##01/01/2005##", "1", "1"},
        {"##1/1/2005 10:00## > ##1/1/2005 9:00##", "1", "1"},
        {"##12/31/2004##<##1/1/2005## and 1 = 1", "1", "1"},
    };
    for (const Case &c : cases) {
        const QString condition = QString::fromUtf8(c.condition);
        EXPECT_EQ(value(QStringLiteral("_tst(") + condition + QLatin1Char(')')), QString::fromUtf8(c.tst)) << c.condition;
        EXPECT_EQ(value(QStringLiteral("_tstc(") + condition + QLatin1Char(')')), QString::fromUtf8(c.tstc)) << c.condition;
    }
}

// The C library's locale must not reach arithmetic: under a comma locale "%.10f" once
// wrote 4,5, which read back as no number at all.
TEST_F(Evaluator, ArithmeticIgnoresTheCLibraryLocale)
{
    for (const char *name : {"de_DE.UTF-8", "fr_FR.UTF-8"}) {
        ProcessLocale locale(name);
        ASSERT_TRUE(locale.ok()) << name << " is missing: run scripts/setup";
        const ValueCase cases[] = {
            {"7 / 2 + 1", "4.5"},
            {"10 / 4 * 2", "5"},
            {"_floor(-2.3)", "-3"},
            {"_round(2.345, 2) + 0", "2.35"},
            {"1 / 3", "0.3333333333"},
        };
        for (const ValueCase &c : cases)
            EXPECT_EQ(value(QString::fromUtf8(c.expression)), QString::fromUtf8(c.expected)) << name << ": " << c.expression;
        // A loop stepping by halves ends (with a guard, so a fault cannot hang the suite).
        EXPECT_EQ(run({QStringLiteral("$1 = 0"), QStringLiteral("$2 = 0"),
                       QStringLiteral("while ($2 < 2 and $1 < 100)"), QStringLiteral("$2 = $2 + 0.5"),
                       QStringLiteral("$1 = $1 + 1"), QStringLiteral("endwhile")}),
                  0);
        EXPECT_EQ(ScriptVariables::value(u"1"), QStringLiteral("4")) << name;
    }
}

TEST_F(Evaluator, CompareTable)
{
    struct Case { const char *left; const char *op; const char *right; bool sensitive; int expected; };
    const Case cases[] = {
        {"5.9", "=", "5", false, 1},
        {"ABC", "=", "abc", false, 1},
        {"ABC", "=", "abc", true, 0},
        {"b", " > ", "a", false, 1},
        {"1", "", "", false, 1},
        {" 1 ", "", "", false, 1},
        {"x", "==", "x", false, -1},
        {"x", "=>", "x", false, -1},
        {"x", "!=", "y", false, -1},
        {"##3/5/2005##", "=", "##March 5, 2005##", false, 1},
        {"##bad##", "=", "##bad##", false, 1},           // not dates: compared as text
        {"3000000000", ">", "2000000000", false, 1},     // beyond 32 bits still ordered
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExpressionEvaluator::compare(QString::fromUtf8(c.left), QString::fromUtf8(c.op),
                                               QString::fromUtf8(c.right), c.sensitive),
                  c.expected)
            << c.left << c.op << c.right;
}

TEST_F(Evaluator, ErrorTexts)
{
    const char *where = "\nError at line#: 1 in Code for event: Test";
    const ValueCase cases[] = {
        {"$1 = 1 / 0", "Divide by 0"},
        {"$1 = 7 \\ (2 - 2)", "Divide by 0"},
        {"$1 = $x + 1", "Variable named 'x' is not defined."},
        {"$1 = $", "Variable named '' is not defined."},
        {"$1 = _tst(1 == 1)", "Error in condition. The operator '==' is invalid."},
        {"if (1 => 1)", "Error in condition. The operator '=>' is invalid."},
        {"$1 = _len(_chr(\"x\"))", "Error in '_chr' function. Parameter must be numeric!"},
        {"$1 = nosuch(1) + 2", "Function 'nosuch' does not exist!"},
    };
    for (const ValueCase &c : cases)
        EXPECT_EQ(errorOf({QString::fromUtf8(c.expression), QStringLiteral("endif")}),
                  QString::fromUtf8(c.expected) + QString::fromUtf8(where))
            << c.expression;
}

TEST_F(Evaluator, DeepNestingFailsInsteadOfCrashing)
{
    const QString deep = QString(5000, QLatin1Char('(')) + QLatin1Char('1') + QString(5000, QLatin1Char(')'));
    EXPECT_EQ(errorOf({QStringLiteral("$1 = ") + deep}),
              QStringLiteral("The code is nested too deeply.\nError at line#: 1 in Code for event: Test"));
    EXPECT_EQ(value(QStringLiteral("((((1 + 1))))")), QStringLiteral("2"));
}

TEST_F(Evaluator, TextThatKeepsDoublingFailsInsteadOfExhaustingMemory)
{
    EXPECT_EQ(errorOf({"$1 = \"ab\"", "while (1 = 1)", "$1 = $1 + $1", "endwhile"}),
              QStringLiteral("The text is too long.\nError at line#: 3 in Code for event: Test"));
    ScriptVariables::set(u"1", QString(1 << 20, QLatin1Char('a')));
    EXPECT_EQ(errorOf({"$2 = _replace($1, \"a\", \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\")"}),
              QStringLiteral("Error in '_replace' function. The text is too long.\nError at line#: 1 in Code for event: Test"));
    ScriptVariables::reset();
}
