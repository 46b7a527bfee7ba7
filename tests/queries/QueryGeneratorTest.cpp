/*
 * Tests QueryGenerator, which turns a BuilderState grid (a field row, Show and Sort rows, and
 * criteria rows such as 3 and 4) into SQL, and CriteriaChecker, which parses one criteria cell
 * into a condition on a bracketed field or reports an error position. The helpers build a state
 * with one field per column and generate in QueryEditor mode for the table People with kFields.
 * The expected strings show cells of a row joined by AND and rows joined by OR with the later row
 * first, and filter mode adding the new criteria by AND to an existing WHERE. A parameterized
 * table of cells checks each rewrite or error, and also checks that a rewritten cell parses again
 * to the same condition.
 */
#include "BuilderState.h"
#include "CriteriaChecker.h"
#include "QueryGenerator.h"

#include <gtest/gtest.h>

namespace {

using Type = CriteriaChecker::ValueType;

// Pairs each field name with an integer type code, passed to the generator with every state.
const QList<QPair<QString, int>> kFields{
    {QStringLiteral("Name"), 202}, {QStringLiteral("Age"), 3},   {QStringLiteral("Price"), 5},
    {QStringLiteral("Born"), 7},   {QStringLiteral("Done"), 11}, {QStringLiteral("City"), 202}};

// Fills only the field row, one name per column; the other cells keep their defaults, which the
// tests rely on to leave each column shown.
BuilderState columns(const QStringList &fields)
{
    BuilderState state;
    for (int c = 0; c < fields.size(); ++c)
        state.setCell(BuilderState::FieldRow, c, fields[c]);
    return state;
}

// Fixes the mode, the table and the field list, so a test varies only the state.
QueryGenerator::Result generate(const BuilderState &state)
{
    return QueryGenerator::generate(state, QueryGenerator::Mode::QueryEditor,
                                    QStringLiteral("People"), kFields);
}

TEST(QueryGenerator, SelectListIsAsteriskWithoutShownColumnsElseBracketedNames)
{
    BuilderState state = columns({"Name", "Age", "City"});
    for (int c = 0; c < 3; ++c)
        state.setCell(BuilderState::ShowRow, c, QStringLiteral("False"));
    // With every column hidden, the select list is an asterisk with a blank on each side.
    EXPECT_EQ(generate(state).sql, QStringLiteral("SELECT  *  FROM [People] "));

    state.setCell(BuilderState::ShowRow, 0, QStringLiteral("True"));
    state.setCell(BuilderState::ShowRow, 2, QStringLiteral("True"));
    // Shown columns are bracketed and joined by ", " in column order; column 1 is hidden and left
    // out.
    EXPECT_EQ(generate(state).sql, QStringLiteral("SELECT [Name], [City] FROM [People] "));

    // a column without a field is not shown even when its Show cell says True
    EXPECT_EQ(generate(BuilderState()).sql, QStringLiteral("SELECT  *  FROM [People] "));
}

// Five columns carry sort cells, but only the four leftmost enter ORDER BY; kAscending adds
// nothing and kDescending adds DESC.
TEST(QueryGenerator, AtMostFourSortKeysLeftmostFirst)
{
    BuilderState state = columns({"Name", "Age", "Price", "Born", "Done"});
    state.setCell(BuilderState::SortRow, 0, BuilderState::kAscending);
    state.setCell(BuilderState::SortRow, 1, BuilderState::kDescending);
    state.setCell(BuilderState::SortRow, 2, BuilderState::kAscending);
    state.setCell(BuilderState::SortRow, 3, BuilderState::kDescending);
    state.setCell(BuilderState::SortRow, 4, BuilderState::kAscending);
    const QString sql = generate(state).sql;
    EXPECT_TRUE(sql.endsWith(QStringLiteral("ORDER BY [Name], [Age] DESC, [Price], [Born] DESC")))
        << sql.toStdString();
    // Checks only the part from ORDER BY onward, because [Done] is still in the select list.
    EXPECT_FALSE(sql.mid(sql.indexOf(QStringLiteral("ORDER BY"))).contains(QStringLiteral("[Done]")));
}

TEST(QueryGenerator, CellsOfARowAreAndedInParenthesesAndRowsAreOred)
{
    BuilderState state = columns({"Name", "Age"});
    // The hidden Age column still takes part in the criteria.
    state.setCell(BuilderState::ShowRow, 1, QStringLiteral("False"));
    state.setCell(3, 0, QStringLiteral("Smith"));
    state.setCell(3, 1, QStringLiteral("> 30"));
    state.setCell(4, 1, QStringLiteral("< 10"));
    const QueryGenerator::Result result = generate(state);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    // Row 4 is listed before row 3; row 3's two cells are each bracketed, joined by AND and then
    // wrapped again.
    EXPECT_EQ(result.sql, QStringLiteral("SELECT [Name] FROM [People]  WHERE ([Age] < 10) OR "
                                         "(([Name] = \"Smith\") AND ([Age] > 30))"));
}

TEST(QueryGenerator, CriteriaGoBeforeTheSortKeys)
{
    BuilderState state = columns({"Age"});
    state.setCell(BuilderState::SortRow, 0, BuilderState::kDescending);
    state.setCell(3, 0, QStringLiteral("5"));
    // The WHERE clause comes before ORDER BY, and the number cell "5" becomes "= 5" without
    // quotes.
    EXPECT_EQ(generate(state).sql,
              QStringLiteral("SELECT [Age] FROM [People] WHERE ([Age] = 5) ORDER BY [Age] DESC"));
}

TEST(QueryGenerator, ErrorNamesTheCellAndPosition)
{
    BuilderState state = columns({"Name", "Age"});
    state.setCell(3, 0, QStringLiteral("Smith"));
    // Row 3 is valid, so the error comes from this cell; two leading blanks plus "12" put the
    // letters at index 4.
    state.setCell(4, 1, QStringLiteral("  12ab"));
    const QueryGenerator::Result result = generate(state);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.errorRow, 4);
    EXPECT_EQ(result.errorColumn, 1);
    EXPECT_EQ(result.errorPos, 4); // the letters, counted in the cell as typed
    EXPECT_EQ(result.message, QStringLiteral("Syntax error! Must enter numeric value!"));
}

TEST(QueryGenerator, FilterModeKeepsAnExistingFilterAndAddsTheCriteriaWithAnd)
{
    BuilderState state = columns({"Age"});
    state.setCell(3, 0, QStringLiteral("1"));
    state.setCell(4, 0, QStringLiteral("2"));
    // The existing select list and condition are kept; the new rows are ORed, wrapped, and placed
    // before the existing condition with AND.
    const QueryGenerator::Result result = QueryGenerator::generate(
        state, QueryGenerator::Mode::Filter, QStringLiteral("People"), kFields,
        QStringLiteral("SELECT * FROM [People] WHERE ('City' = \"Oslo\")"));
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.sql, QStringLiteral("SELECT * FROM [People] WHERE (([Age] = 2) OR ([Age] = 1)) "
                                         "AND ('City' = \"Oslo\")"));
}

// One parser case: the cell text, the field's type, whether !..! marks are read as variables, the
// expected condition or "ERROR_POS" followed by an index, and the message, which is empty on
// success.
struct CheckCase {
    const char *text;
    Type type;
    bool variables;
    const char *marker; // condition or ERROR_POS%d
    const char *message;
};

class CheckCriteria : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckCriteria, RewritesOrReportsThePosition)
{
    const CheckCase c = GetParam();
    // The field name F appears as [F] in every expected condition.
    const CriteriaChecker::Result r =
        CriteriaChecker::check(QString::fromUtf8(c.text), QStringLiteral("F"), c.type, c.variables);
    EXPECT_EQ(r.marker(), QString::fromUtf8(c.marker)) << c.text;
    EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.text;
    // the rewritten cell reads the same way again
    if (r.ok) {
        EXPECT_EQ(CriteriaChecker::check(r.rewritten, QStringLiteral("F"), c.type, c.variables).condition,
                  r.condition)
            << r.rewritten.toStdString();
    }
}

// Error positions index the cell as typed: in "> 5 and < x" the "x" is at 10, in "1 2" the second
// number is at 2, and in "((1)" the unclosed group is reported at 4, the end of the text.
// "#3/1/2024#" is read month first and rewritten as "#2024-03-01#".
INSTANTIATE_TEST_SUITE_P(
    Cells, CheckCriteria,
    ::testing::Values(
        CheckCase{"5", Type::Number, true, "[F] = 5", ""},
        CheckCase{">= -2.5 AND <10", Type::Number, true, "[F] >= -2.5 AND [F] < 10", ""},
        CheckCase{"abc", Type::Number, true, "ERROR_POS0", "Syntax error! Must enter numeric value!"},
        CheckCase{"> 5 and < x", Type::Number, true, "ERROR_POS10", "Syntax error! Must enter numeric value!"},
        // a float without an operator compares with ">", and cannot be equated
        CheckCase{"2.5", Type::Float, true, "[F] > 2.5", ""},
        CheckCase{"= 2.5", Type::Float, true, "ERROR_POS0", "Cannot equate (=) a float value"},
        CheckCase{"Like 5", Type::Number, true, "ERROR_POS0", "Cannot use LIKE or NOT LIKE on non-string type field!"},
        // text is quoted for the user, and inner quotes are doubled
        CheckCase{"New York", Type::String, true, "[F] = \"New York\"", ""},
        CheckCase{"<> \"a \"\"b\"\"\"", Type::String, true, "[F] <> \"a \"\"b\"\"\"", ""},
        CheckCase{"O\"Neil", Type::String, true, "[F] = \"O\"\"Neil\"", ""},
        CheckCase{"Smith or Jones", Type::String, true, "[F] = \"Smith\" OR [F] = \"Jones\"", ""},
        CheckCase{"not like \"a*\"", Type::String, true, "[F] NOT LIKE \"a*\"", ""},
        CheckCase{"\"open", Type::String, true, "ERROR_POS0", "Syntax Error"},
        // groups
        CheckCase{"(1 OR 2) AND <> 3", Type::Number, true, "([F] = 1 OR [F] = 2) AND [F] <> 3", ""},
        CheckCase{"((1)", Type::Number, true, "ERROR_POS4", "Syntax Error. Check Parenthesis"},
        CheckCase{"1)", Type::Number, true, "ERROR_POS1", "Syntax Error. Check Parenthesis"},
        CheckCase{"(", Type::Number, true, "ERROR_POS1", "Syntax Error"},
        CheckCase{"1 2", Type::Number, true, "ERROR_POS2", "Syntax Error"},
        CheckCase{"1 AND", Type::Number, true, "ERROR_POS2", "Syntax Error"},
        // dates and Booleans
        CheckCase{"< #2024-03-01#", Type::Date, true, "[F] < #2024-03-01#", ""},
        CheckCase{"#3/1/2024#", Type::Date, true, "[F] = #2024-03-01#", ""},
        CheckCase{"#31/31/2024#", Type::Date, true, "ERROR_POS1", "Syntax error in date/time!"},
        CheckCase{"2024-03-01", Type::Date, true, "ERROR_POS0", "Syntax error in date/time!"},
        CheckCase{"true", Type::Boolean, true, "[F] = True", ""},
        CheckCase{"maybe", Type::Boolean, true, "ERROR_POS0", "Syntax Error"},
        // variables get the delimiters of their type
        CheckCase{"!name!", Type::String, true, "[F] = \"!name!\"", ""},
        CheckCase{"> !d!", Type::Date, true, "[F] > #!d!#", ""},
        CheckCase{"!n!", Type::Number, true, "[F] = !n!", ""},
        CheckCase{"!!", Type::String, true, "ERROR_POS0", "Please enter a variable name!"},
        CheckCase{"!@t!", Type::String, true, "ERROR_POS0",
                  "Cannot use table variables (!@..!) or field variables (!#..!).\nPlease use regular variables (!..!) only"},
        CheckCase{"= !open", Type::String, true, "ERROR_POS2", "Variable name error.\nVariable Error!"},
        // without variables (filter mode) a mark is plain text
        CheckCase{"!x!", Type::String, false, "[F] = \"!x!\"", ""}));

// "Ti" has no wildcard, so it is quoted and gets "%" appended, which sets wildcardAdded; "S%"
// already has one and is left as written.
TEST(CriteriaChecker, LikeWithoutWildcardGetsOneAppended)
{
    const CriteriaChecker::Result added = CriteriaChecker::check(
        QStringLiteral("Like Ti OR like \"S%\""), QStringLiteral("F"), Type::String, true);
    EXPECT_EQ(added.condition, QStringLiteral("[F] LIKE \"Ti%\" OR [F] LIKE \"S%\""));
    EXPECT_TRUE(added.wildcardAdded);
    // "*" also counts as a wildcard, so nothing is added here.
    EXPECT_FALSE(CriteriaChecker::check(QStringLiteral("Like \"a*\""), QStringLiteral("F"),
                                        Type::String, true)
                     .wildcardAdded);
}

TEST(BuilderState, SurvivesItsTextFormAndMovesColumns)
{
    BuilderState state = columns({"Name", "Age"});
    state.setTable(QStringLiteral("People"));
    // A cell holding a comma, quotes and a newline exercises the escaping of the text form.
    state.setCell(3, 1, QStringLiteral("> 5, \"x\"\n"));
    const BuilderState back = BuilderState::fromString(state.toString());
    EXPECT_TRUE(back == state);
    // Text that is not a saved state yields an empty state.
    EXPECT_TRUE(BuilderState::fromString(QStringLiteral("not a state")).isEmpty());

    // Swapping moves every row's cell with the field, criteria included.
    state.swapColumns(0, 1);
    EXPECT_EQ(state.field(0), QStringLiteral("Age"));
    EXPECT_EQ(state.cell(3, 0), QStringLiteral("> 5, \"x\"\n"));
    // Clearing a column empties its field and resets its Show cell to True.
    state.clearColumn(0);
    EXPECT_EQ(state.field(0), QString());
    EXPECT_EQ(state.cell(BuilderState::ShowRow, 0), QStringLiteral("True"));
}

} // namespace
