/*
 * Tests the recordset functions of event code. Numbered slots are opened over a SQL query with
 * _rsopen, then moved through, read, and written or deleted. Each check runs its code in order and
 * compares variable 1, or the error text marked by a leading "!". The expected values show People
 * holding three rows ordered by ID: Ann, Bruno and Carla.
 */
#include "FormFunctionsFixture.h"

#include "CDBConnection.h"
#include "EngineError.h"

namespace {

class CodeRecordsetFunctionsTest : public FormFunctionsFixture {
protected:
    void SetUp() override
    {
        FormFunctionsFixture::SetUp();
        ASSERT_TRUE(openPeople());
    }
};

// Opens slot 1 ordered by ID, so record 1 is Ann; the trailing CRLF lets further steps be
// appended.
const char *const kOpen = "_rsopen(1, \"SELECT * FROM [People] ORDER BY [ID]\")\r\n";

// Slots 1 to 5 only, and a slot must be opened before it is used.
TEST_F(CodeRecordsetFunctionsTest, SlotNumbersAndClosedSlotsFailWithTheirMessages)
{
    // Slots 0, 6 and 7, and a non-numeric slot, fail with the same range message. A slot in range
    // that was never opened, or has been closed with rsclose, reports that it is closed instead.
    check({
        {"$1 = _rsopen(0, \"SELECT * FROM [People]\")", "!Error in '_rsopen' function. Parameter 1 must be > 0 and < 5"},
        {"$1 = _rsopen(6, \"SELECT * FROM [People]\")", "!Error in '_rsopen' function. Parameter 1 must be > 0 and < 5"},
        {"$1 = _rsopen(\"one\", \"SELECT * FROM [People]\")",
         "!Error in '_rsopen' function. Parameter 1 must be > 0 and < 5"},
        {"$1 = _rsgetfld(1, \"Name\")", "!Error in '_rsgetfld' function. Recordset number 1 is closed. Use rsOpen first."},
        {"rsmovenext(3)", "!Error in 'rsmovenext' function. Recordset number 3 is closed. Use rsOpen first."},
        {"$1 = _rscount(7)", "!Error in '_rscount' function. Parameter 1 must be > 0 and < 5"},
        // Slot 5 is accepted; a successful open gives an empty result.
        {"$1 = _rsopen(5, \"SELECT * FROM [People]\") + \"|\" + _rscount(5)", "|3"},
        {"rsclose(5)\r\n$1 = _rscount(5)", "!Error in '_rscount' function. Recordset number 5 is closed. Use rsOpen first."},
    });
}

// Walking a recordset: record numbers from 1, past the end the count plus one and no
// values, before the first record 0.
TEST_F(CodeRecordsetFunctionsTest, WalkingReadsValuesAndReportsPositions)
{
    const QString open = QString::fromLatin1(kOpen);
    // Each case reopens slot 1 in front of its steps, so every case starts at record 1. The result
    // is UTF-8 bytes so it fits the const char* pairs that check takes.
    const auto walk = [&](const char *steps) { return (open + QString::fromLatin1(steps)).toUtf8(); };
    // The field name " Name " with spaces still finds Name. Four moves from record 1 give 4, which
    // is count 3 plus one, with end-of-file 1 and no value. One move back from record 1 gives 0
    // without end-of-file. rsgoto to 3 followed by a move back reads Bruno at record 2. The last
    // case opens an empty result in slot 2 and gives an empty open result, end-of-file 1 and count
    // 0.
    const QByteArray cases[][2] = {
        {walk("$1 = _params(_rscount(1), _rsrecnum(1), _rsgetfld(1, \" Name \"), _rsiseof(1))"), "3,1,Ann,0"},
        {walk("rsmovenext(1)\r\n$1 = _rsgetfld(1, \"City\")"), "Graz"},
        {walk("rsmovenext(1)\r\nrsmovenext(1)\r\nrsmovenext(1)\r\nrsmovenext(1)\r\n"
              "$1 = _params(_rsrecnum(1), _rsiseof(1), _rsgetfld(1, \"Name\"))"),
         "4,1,"},
        {walk("rsmoveprev(1)\r\n$1 = _params(_rsrecnum(1), _rsiseof(1), _rsgetfld(1, \"Name\"))"), "0,0,"},
        {walk("rsgoto(1, 3)\r\nrsmoveprev(1)\r\n$1 = _rsgetfld(1, \"Name\") + _rsrecnum(1)"), "Bruno2"},
        {walk("rsgoto(1, 4)"), "!Error in 'rsgoto' function. Record number 4 does not exist!"},
        {walk("rsgoto(1, 0)"), "!Error in 'rsgoto' function. Record number 0 does not exist!"},
        {walk("rsgoto(1, \"two\")"), "!Error in 'rsgoto' function. Parameter must be numeric!"},
        {walk("$1 = _rsgetfld(1, \"Nope\")"), "!Error in '_rsgetfld' function. Field: [Nope] does not exist"},
        {"$1 = _params(_rsopen(2, \"SELECT * FROM [People] WHERE [ID] > 5\"), _rsiseof(2), _rscount(2))", ",1,0"},
    };
    for (const auto &c : cases)
        check({c[0].constData(), c[1].constData()});
}

TEST_F(CodeRecordsetFunctionsTest, AFailedOpenGivesTheConnectionsErrorText)
{
    // The run itself succeeds: a failed _rsopen puts the connection's error text into $1 instead
    // of failing the code.
    ASSERT_EQ(run("$1 = _rsopen(2, \"SELECT * FROM [Nowhere]\")"), 0);
    EXPECT_EQ(ScriptVariables::value(u"1"), db.connection().interpretError(EngineError::NoSuchTable));
}

// rssetfld writes the current record at once, with the field's type checks; rsdelrec
// deletes it, asking first with 1.
TEST_F(CodeRecordsetFunctionsTest, SettingAndDeletingWriteTheRecord)
{
    // The cases share slot 1 without reopening it. Ann gets Score 9.5, Bruno gets City Rome, and
    // the text "abc" is refused for the numeric field. rsdelrec with 0 deletes Bruno without
    // asking, giving a count of 2 and an empty name. Next comes Carla, and one move past her
    // leaves no current record to set.
    check({
        {"_rsopen(1, \"SELECT * FROM [People] ORDER BY [ID]\")\r\nrssetfld(1, \"Score\", 9.5)\r\n"
         "rsmovenext(1)\r\nrssetfld(1, \"City\", \"Rome\")",
         ""},
        {"rssetfld(1, \"Score\", \"abc\")",
         "!Error in 'rssetfld' function. Type mismatch!  Numeric values only. Record was not altered."},
        {"rssetfld(1, \"Nope\", 1)", "!Error in 'rssetfld' function. Field: [Nope] does not exist"},
        {"rsdelrec(1, 2)", "!Error in 'rsdelrec' function. Parameter 2 should be equal to 1 or 0"},
        {"rsdelrec(1, 0)\r\n$1 = _rscount(1) + _rsgetfld(1, \"Name\")", "2"},
        {"rsmovenext(1)\r\n$1 = _rsgetfld(1, \"Name\")", "Carla"},
        {"rsmovenext(1)\r\nrssetfld(1, \"City\", \"Pisa\")",
         "!Error in 'rssetfld' function. Recordset number 1 has no current record."},
    });
    EXPECT_EQ(people(), QStringList({"1|Ann|Oslo|True|5/1/1990|9.5|", "3|Carla|Lyon|True|1/15/2001|3|"}));

    // Asked first: No keeps the record and stops the code without a message.
    dialogs.clear();
    dialogs.answerMessage(MsgAnswer::No);
    // The answer No makes the run return -2, so the "went on" line is never reached. Ann stays
    // current, and the next run's Yes deletes her.
    EXPECT_EQ(run("rsgoto(1, 1)\r\nrsdelrec(1, 1)\r\n$1 = \"went on\""), -2);
    EXPECT_EQ(dialogs.messages(), QStringList{"Confirmation|Are you sure you want to DELETE the current record?"});
    dialogs.answerMessage(MsgAnswer::Yes);
    EXPECT_EQ(run("rsdelrec(1, 1)"), 0);
    EXPECT_EQ(people(), QStringList{"3|Carla|Lyon|True|1/15/2001|3|"});
}

TEST_F(CodeRecordsetFunctionsTest, ARecordsetThatCannotBeWrittenSaysWhy)
{
    // Only the first line of the connection's NotUpdatable text follows the prefix; the grouped
    // query in slot 4 gives rows that cannot be written back.
    const QString expected = QStringLiteral("!Error in 'rssetfld' function. ")
                             + db.connection().interpretError(EngineError::NotUpdatable).section('\n', 0, 0);
    const QByteArray bytes = expected.toUtf8();
    check({"_rsopen(4, \"SELECT [City], count(*) AS [N] FROM [People] GROUP BY [City]\")\r\n"
           "rssetfld(4, \"City\", \"Bern\")",
           bytes.constData()});
}

} // namespace
