/*
 * Tests the event-code functions that query, change and search the database through SQL given as
 * text. Each test runs on the fixture's People data of three people plus an Orders table added
 * here. Each check case pairs a piece of event code with its expected result: the value left in
 * $1, an empty text when nothing is found, or a text starting with '!' holding the function's
 * error message. Cases in one check list run in order, and what one case leaves behind can be used
 * by the next.
 */
#include "FormFunctionsFixture.h"

#include "CDBConnection.h"
#include "EngineError.h"
#include "ProcessLocale.h"

namespace {

// Gives the related-field and delete functions a second table: Orders rows point to people through
// PersonID. A test starts only once the People form has opened.
class SqlDataFunctionsTest : public FormFunctionsFixture {
protected:
    void SetUp() override
    {
        FormFunctionsFixture::SetUp();
        // Person 1 has one order, person 2 has two, person 3 has one; only Cup (6) and Jug (9)
        // have a Qty above 5, which the delete cases rely on.
        db.run({"CREATE TABLE [Orders] ('OrderID' int, 'PersonID' int, 'Item' varchar(20), 'Qty' int)",
                "INSERT INTO [Orders] VALUES (10, 1, \"Tea\", 2)", "INSERT INTO [Orders] VALUES (11, 2, \"Cup\", 6)",
                "INSERT INTO [Orders] VALUES (12, 2, \"Pot\", 1)", "INSERT INTO [Orders] VALUES (13, 3, \"Jug\", 9)"});
        ASSERT_TRUE(openPeople());
    }
    // Rows come back as their fields joined by '|' (for example "10|1|Tea|2"), ordered by OrderID
    // so the expected lists do not depend on storage order.
    QStringList orders() { return db.rows("SELECT * FROM [Orders] ORDER BY [OrderID]"); }
    // Only the first line of the engine's text is kept, because the expected messages embed just
    // that line after the function's own words.
    QString firstLine(int32_t code) { return db.connection().interpretError(code).section('\n', 0, 0); }
};

TEST_F(SqlDataFunctionsTest, ColumnMathOverAnSql)
{
    check({
        {"$1 = _fldmax(\"Score\", \"SELECT * FROM [People]\")", "3"},
        {"$1 = _fldmin(\" Score \", \"SELECT * FROM [People]\")", "1.5"},
        {"$1 = _fldsum(\"Score\", \"SELECT * FROM [People] WHERE [ID] < 3\")", "3.75"},
        {"$1 = _fldaverage(\"Score\", \"SELECT * FROM [People]\")", "2.25"},
        // Booleans: the average is the more frequent value, max counts the true ones.
        {"$1 = _fldaverage(\"Member\", \"SELECT * FROM [People]\")", "1"},
        {"$1 = _fldmax(\"Name\", \"SELECT * FROM [People]\")", "Carla"},
        {"$1 = _fldmax(\"Score\", \"SELECT * FROM [Nowhere]\")", "!Error in '_fldmax' function. Error in SQL"},
        {"$1 = _fldsum(\"Nope\", \"SELECT * FROM [People]\")",
         "!Error in '_fldsum' function. The field 'Nope' does not exist"},
        {"$1 = _fldsum(\"Name\", \"SELECT * FROM [People]\")",
         "!Error in '_fldsum' function. The operation can not be performed on a field of this type."},
        {"$1 = _fldmin(\"Photo\", \"SELECT * FROM [People]\")",
         "!Error in '_fldmin' function. Could not determine max/min for the field 'Photo'"},
        {"$1 = _fldmax(\"Score\", \"SELECT * FROM [People] WHERE [ID] > 9\")", ""},
    });
}

// Sums, averages and the decimal values code reads from fields are numbers of event code,
// a "." their point in any locale, so that they take part in arithmetic; values code
// writes are read the same way.
TEST_F(SqlDataFunctionsTest, NumbersComeBackInTheFormOfEventCode)
{
    // The German locale writes decimals with a comma, so any result that came back in the locale's
    // form would break the arithmetic below. The test fails if the locale cannot be set.
    const ProcessLocale german("de_DE.UTF-8");
    ASSERT_TRUE(german.ok());
    // Worked values: 6.75 + 0.25 = 7; (1.5 + 2.25) / 2 = 1.875 is shown as 1.88; row 2 gives 2.25
    // + 1; ID 1 gives 1.5 * 2; the form is on record 1, so 1.5 + 0.5 = 2; after rsmovenext,
    // Bruno's 2.25 plus ID 2 gives 4.25. The rssetfld case uses recordset 1, which the previous
    // case opened, and + joins 0.75 to a text.
    check({
        {"$1 = _fldsum(\"Score\", \"SELECT * FROM [People]\") + 0.25", "7"},
        {"$1 = _fldmin(\"Score\", \"SELECT * FROM [People] WHERE [ID] > 1\")", "2.25"},
        {"$1 = _fldaverage(\"Score\", \"SELECT * FROM [People] WHERE [ID] < 3\")", "1.88"},
        {"$1 = _getsqlfld(\"Score\", 2, \"SELECT * FROM [People] ORDER BY [ID]\") + 1", "3.25"},
        {"$1 = _getrelfld(\"Score\", 1, \"ID\", \"SELECT * FROM [People]\") * 2", "3"},
        {"$1 = [Score] + 0.5", "2"},
        {"_rsopen(1, \"SELECT * FROM [People] ORDER BY [ID]\")\r\nrsmovenext(1)\r\n"
         "$1 = _rsgetfld(1, \"Score\") + _rsgetfld(1, \"ID\")",
         "4.25"},
        {"rssetfld(1, \"Score\", 0.75)\r\n$1 = _rsgetfld(1, \"Score\") + _rsgetfld(1, \"Name\")", "0.75Bruno"},
        {"setfld(\"Score\", \"2.5\")\r\n$1 = [Score]", "2.5"},
    });
    // What the form shows keeps the locale's own form.
    EXPECT_EQ(db.rows("SELECT [Score] FROM [People] ORDER BY [ID]"), QStringList({"2,5", "0,75", "3"}));
}

TEST_F(SqlDataFunctionsTest, CountsFieldsAndDeletes)
{
    // The engine's first line for a missing table is appended, so the expectation follows that
    // message as it stands.
    const QString noTable = QStringLiteral("!Error in '_getsqlfld' function. SQL in parameter 3 has errors. ")
                            + firstLine(EngineError::NoSuchTable);
    // The text is held in a local so that the pointer handed to check points into storage that
    // stays alive.
    const QByteArray noTableBytes = noTable.toUtf8();
    // Two Scores are above 2 (2.25 and 3). Row 2 of the descending order is Bruno. Row 4 of three
    // rows is empty. delrecsql removes orders 11 and 13, which leaves 2. A DELETE statement is
    // rejected as invalid SQL.
    check({
        {"$1 = _count(\"SELECT * FROM [People] WHERE [Score] > 2\")", "2"},
        {"$1 = _count(\"SELEC * FROM [People]\")", "!Error in '_count' function. Invalid SQL"},
        {"$1 = _getsqlfld(\"Name\", 2, \"SELECT * FROM [People] ORDER BY [ID] DESC\")", "Bruno"},
        {"$1 = _getsqlfld(\"Name\", 4, \"SELECT * FROM [People]\")", ""},
        {"$1 = _getsqlfld(\"Name\", \"two\", \"SELECT * FROM [People]\")",
         "!Error in '_getsqlfld' function. Parameter 2 should be numeric. Value 'two' is non-numeric."},
        {"$1 = _getsqlfld(\"Nope\", 1, \"SELECT * FROM [People]\")",
         "!Error in '_getsqlfld' function. Field 'Nope' does not exist in the table with the given SQL"},
        {"$1 = _getsqlfld(\"Name\", 1, \"SELECT * FROM [Nowhere]\")", noTableBytes.constData()},
        {"delrecsql(\"SELECT * FROM [Orders] WHERE [Qty] > 5\")\r\n$1 = _count(\"SELECT * FROM [Orders]\")", "2"},
        {"delrecsql(\"DELETE [Orders]\")", "!Error in 'delrecsql' function. Invalid SQL"},
    });
    // Only the orders with a Qty of 5 or less remain.
    EXPECT_EQ(orders(), QStringList({"10|1|Tea|2", "12|2|Pot|1"}));
}

TEST_F(SqlDataFunctionsTest, IsUniqueMatchesTheValueAsWritten)
{
    // People 4 and 5 get only an ID and a City. Row 5's City holds quotes, so matching has to
    // handle them.
    db.run({"INSERT INTO [People] ([ID], [City]) VALUES (4, \"Oslo\")",
            "INSERT INTO [People] ([ID], [City]) VALUES (5, \"Say \"\"hi\"\"\")"});
    // Oslo counts as taken across all people, but not when the SQL limits the rows to IDs below 4.
    // A value shaped like an SQL condition is compared as text: it matches no row, so it reports
    // unique instead of matching every row.
    check({
        {"$1 = _isunique(\"City\", \"Graz\", \"SELECT * FROM [People]\")", "1"},
        {"$1 = _isunique(\"City\", \"Oslo\", \"SELECT * FROM [People]\")", "0"},
        {"$1 = _isunique(\"City\", \"Oslo\", \"SELECT * FROM [People] WHERE [ID] < 4\")", "1"},
        {"$1 = _isunique(\"City\", \"Nowhere\", \"SELECT * FROM [People]\")", "1"},
        {"$1 = _isunique(\"City\", \"Say \"\"hi\"\"\", \"SELECT * FROM [People]\")", "1"},
        {"$1 = _isunique(\"City\", \"x\"\" or \"\"1\"\" = \"\"1\", \"SELECT * FROM [People]\")", "1"},
        {"$1 = _isunique(\"Nope\", \"Oslo\", \"SELECT * FROM [People]\")",
         "!Error in '_isunique' function. Field: [Nope] does not exist"},
        {"$1 = _isunique(\"City\", \"Oslo\", \"SELECT * FROM\")",
         "!Error in '_isunique' function. Error in SQL statment. Parameter 3"},
    });
}

// The n-th record of an SQL found among the form's records (or another SQL's), the form
// staying where it is.
TEST_F(SqlDataFunctionsTest, FindsRecordsWithoutMovingTheForm)
{
    // As above, the expected message ends with the engine's own first line for a missing table.
    const QString badSql = QStringLiteral("!Error in '_recfindrec' function. 'SQL' parameter has errors. ")
                           + firstLine(EngineError::NoSuchTable);
    const QByteArray badSqlBytes = badSql.toUtf8();
    // After recgoto(2), the first Lyon row is record 3 while _recnum stays at 2. The second row in
    // descending ID order is record 2. Asking for a 4th match gives 0. The last valid case finds
    // ID 1 as the 3rd row of the descending source SQL.
    check({
        {"recgoto(2)\r\n$1 = _recfindrec(1, \"SELECT * FROM [People] WHERE [City] = \"\"Lyon\"\"\") + \"@\" + _recnum()",
         "3@2"},
        {"$1 = _recfindrec(2, \"SELECT * FROM [People] ORDER BY [ID] DESC\")", "2"},
        {"$1 = _recfindrec(4, \"SELECT * FROM [People]\")", "0"},
        {"$1 = _recfindrec(1, \"SELECT * FROM [Orders]\")", "1"},
        {"$1 = _recfindrec(\"one\", \"SELECT * FROM [People]\")",
         "!Error in '_recfindrec' function. Parameter 1 should be numeric. Value 'one' is non-numeric."},
        {"$1 = _recfindrec(1, \"SELECT * FROM [Nowhere]\")", badSqlBytes.constData()},
        {"$1 = _recfindrecsql(\"SELECT * FROM [People] ORDER BY [ID] DESC\", 1, \"SELECT * FROM [People] WHERE "
         "[ID] = 1\")",
         "3"},
        {"$1 = _recfindrecsql(\"SELECT * FROM [People]\", \"x\", \"SELECT * FROM [People]\")",
         "!Error in '_recfindrecsql' function. Parameter 2 should be numeric. Value 'x' is non-numeric."},
        {"$1 = _recfindrecsql(\"SELECT FROM\", 1, \"SELECT * FROM [People]\")",
         "!Error in '_recfindrecsql' function. 'sourceSQL' parameter has errors. Error # 80040E14"},
    });
    // The index is zero-based, so 1 is the record 2 that recgoto set: none of the finds moved the
    // form.
    EXPECT_EQ(session().currentIndex(), 1);
}

// IDs 1 to 3 are stored. In the range 1 to 4, only 4 is left to return; in the range 1 to 3,
// nothing is left, so the result is empty.
TEST_F(SqlDataFunctionsTest, RandomUniqueNumbersAreNotYetStored)
{
    check({
        {"$1 = _randunique(\"a\", 9, \"ID\", \"SELECT * FROM [People]\", 0)",
         "!Error in '_randunique' function. Parameter 1 must be numeric"},
        {"$1 = _randunique(1, \"\", \"ID\", \"SELECT * FROM [People]\", 0)",
         "!Error in '_randunique' function. Parameter 2 must be numeric"},
        {"$1 = _randunique(9, 1, \"ID\", \"SELECT * FROM [People]\", 0)",
         "!Error in '_randunique' function. Parameter 1 must be less than parameter 2"},
        {"$1 = _randunique(1, 9, \"ID\", \"SELECT * FROM [People]\", -1)",
         "!Error in '_randunique' function. Parameter 5 must be >= 0"},
        {"$1 = _randunique(1, 9, \"Nope\", \"SELECT * FROM [People]\", 0)",
         "!Error in '_randunique' function. Field 'Nope' does not exist in the table with the given SQL, and/or the "
         "given SQL is invalid"},
        // The one number left is found; a range with none left ends empty instead of looping.
        {"$1 = _randunique(1, 4, \"ID\", \"SELECT * FROM [People]\", 0)", "4"},
        {"$1 = _randunique(1, 3, \"ID\", \"SELECT * FROM [People]\", 0)", ""},
        {"$1 = _randunique(2, 3, \"ID\", \"SELECT * FROM [People]\", 5)", ""},
    });
    // The draw is random, so it is repeated 20 times. Each result from 1 to 6 must avoid the
    // stored IDs 1 to 3.
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(run("$1 = _randunique(1, 6, \"ID\", \"SELECT * FROM [People]\", 0)"), 0);
        // The value of $1 is read straight from the script variables after each run.
        const int value = ScriptVariables::value(u"1").toInt();
        EXPECT_TRUE(value >= 4 && value <= 6) << value;
    }
}

TEST_F(SqlDataFunctionsTest, RelatedFieldsReadWriteDeleteAndAdd)
{
    // The SQL carries its own quotes so that it can be pasted into event code as a string literal.
    const char *const sql = "\"SELECT * FROM [Orders] ORDER BY [OrderID]\"";
    // QString::arg puts the SQL in place of %1. Every pattern is plain ASCII, so Latin-1 reads it
    // unchanged.
    const auto code = [sql](const char *pattern) { return QString::fromLatin1(pattern).arg(sql).toUtf8(); };
    // The cases are owned byte arrays because the built code needs storage. Expectations: Cup is
    // person 2's first order; setrelfld sets Qty 7 on both of person 2's orders, so 2 + 7 + 7 + 9
    // = 25; delrelfld(1, ...) removes order 10, which leaves 3.
    const QByteArray cases[][2] = {
        {code("$1 = _getrelfld(\"Item\", 2, \"PersonID\", %1)"), "Cup"},
        {code("$1 = _getrelfld(\" Item \", 9, \" PersonID \", %1)"), ""},
        {code("$1 = _getrelfld(\"Nope\", 2, \"PersonID\", %1)"),
         "!Error in '_getrelfld' function. Field \"Nope\" does not exist in the table with the given SQL"},
        {code("$1 = _getrelfld(\"Item\", 2, \"Nope\", %1)"),
         "!Error in '_getrelfld' function. The field \"Nope\" or 'value' parameter in the function is invalid and/or "
         "the SQL statement is invalid"},
        {code("setrelfld(7, \"Qty\", 2, \"PersonID\", %1)\r\n$1 = _fldsum(\"Qty\", %1)"), "25"},
        {code("setrelfld(\"many\", \"Qty\", 3, \"PersonID\", %1)"),
         "!Error in 'setrelfld' function. Type mismatch. Value cannot be stored in field"},
        // A key value is matched as written, never read as SQL: no item is so named, and
        // no number is such a text.
        {code("delrelfld(\"Tea\"\" or \"\"1\"\" = \"\"1\", \"Item\", %1)\r\n$1 = _count(%1)"), "4"},
        {code("delrelfld(\"1\"\" or \"\"1\"\" = \"\"1\", \"PersonID\", %1)"),
         "!Error in 'delrelfld' function. The field \"PersonID\" or 'value' parameter in the function is invalid "
         "and/or the SQL statement is invalid"},
        {code("delrelfld(1, \"PersonID\", %1)\r\n$1 = _count(%1)"), "3"},
        {code("addrelfld(\"Pen\", \"Item\", 3, \"PersonID\", %1)\r\n"
              "$1 = _count(\"SELECT * FROM [Orders] WHERE [Item] = \"\"Pen\"\" AND [PersonID] = 3\")"),
         "1"},
        {code("addrelfld(\"Pen\", \"Item\", \"three\", \"PersonID\", %1)"),
         "!Error in 'addrelfld' function. Type mismatch. Value cannot be stored in field"},
        {"addrelfld(\"Pen\", \"Item\", 3, \"PersonID\", \"SELECT * FROM [Nowhere]\")",
         "!Error in 'addrelfld' function. SQL statement is invalid"},
    };
    // The cases run one by one in the array's order, so the later cases see the changes made by
    // the earlier ones.
    for (const auto &c : cases)
        check({c[0].constData(), c[1].constData()});
    // The added Pen row has no OrderID or Qty, and it sorts first.
    EXPECT_EQ(orders(), QStringList({"|3|Pen|", "11|2|Cup|7", "12|2|Pot|7", "13|3|Jug|9"}));
}

} // namespace
