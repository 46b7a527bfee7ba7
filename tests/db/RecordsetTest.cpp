/*
 * Exercises the record cursor over a seven-column People table: reading fields as display text or
 * typed values, writing typed text back through setField and update, moving and bookmarking, and
 * the error paths. Each test starts from a fresh TestDatabase seeded through the recordset itself,
 * so the seeding already relies on addNew, setField and update working. Locales are pinned because
 * numbers and dates are shown and parsed in the default locale. Message boxes go to
 * ScriptedDialogService, so refusals can be checked from the recorded prompts.
 */
#include "EngineCursor.h"
#include "EngineError.h"
#include "PinnedLocale.h"
#include "ProcessLocale.h"
#include "Recordset.h"
#include "ScriptedDialogService.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// The column order fixes the indexes used below: 0 Name, 1 Age, 2 Score, 3 Born, 4 Member, 5
// Notes, 6 Level; varchar(10) gives Name a defined size of 10.
const char *const kCreatePeople =
    "CREATE TABLE [People] ('Name' varchar(10),'Age' int,'Score' float,'Born' datetime,"
    "'Member' bit,'Notes' text,'Level' smallint)";

// A database with a People table and rows added through the recordset itself.
class RecordsetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.run({QString::fromLatin1(kCreatePeople)});
        // Six values fill only columns 0 to 5, so Level stays empty in every seeded row; Cid's
        // empty strings leave Age, Born and Member null.
        addPerson({"Ann", "34", "2.50", "1/2/1990", "True", "first"});
        addPerson({"Bob", "41", "3.0", "12/31/1983 3:04 PM", "False", ""});
        addPerson({"Cid", "", "1e18", "", "", "third"});
    }

    // Opens a new recordset for each row; a failed ASSERT returns only from this helper, so SetUp
    // goes on while the test is still marked failed.
    void addPerson(const std::vector<const char *> &values)
    {
        Recordset rs(&db.connection());
        ASSERT_TRUE(rs.openQuietly(QStringLiteral("SELECT * FROM [People]")));
        ASSERT_TRUE(rs.addNew());
        for (int i = 0; i < int(values.size()); ++i)
            ASSERT_TRUE(rs.setField(i, QString::fromLatin1(values[i]))) << values[i];
        ASSERT_TRUE(rs.update());
    }

    QStringList people() { return db.rows(QStringLiteral("SELECT * FROM [People] ORDER BY [Name]")); }

    // Declared before db, so en_US is pinned while the database is built, and the previous locale
    // comes back only after db is destroyed.
    PinnedLocale locale{"en_US"};
    TestDatabase db;
};

} // namespace

TEST_F(RecordsetTest, ValuesShowAsDisplayText)
{
    // Shows the display rules on seeded data: 2.50 becomes 2.5, 3.0 becomes 3, 1e18 switches to
    // exponent form, a midnight time is left off, and a bit uses the default True/False texts.
    EXPECT_EQ(people(), (QStringList{
                            QStringLiteral("Ann|34|2.5|1/2/1990|True|first|"),
                            QStringLiteral("Bob|41|3|12/31/1983 3:04 PM|False||"),
                            QStringLiteral("Cid||1E+18|||third|"),
                        }));
}

TEST_F(RecordsetTest, BooleanTextsComeFromTheConnection)
{
    // Once the texts are set on the connection, both fieldText and fieldValue of a Boolean field
    // return them instead of True/False.
    db.connection().setBooleanTexts(QStringLiteral("Yes"), QStringLiteral("No"));
    Recordset rs(&db.connection());
    ASSERT_TRUE(rs.openQuietly(QStringLiteral("SELECT [Name],[Member] FROM [People] ORDER BY [Name]")));
    ASSERT_TRUE(rs.moveFirst());
    // Field names match regardless of case.
    EXPECT_EQ(rs.fieldText(QStringLiteral("member")), QStringLiteral("Yes"));
    EXPECT_EQ(rs.fieldValue(1), QVariant(QStringLiteral("Yes")));
    ASSERT_TRUE(rs.moveNext());
    EXPECT_EQ(rs.fieldText(1), QStringLiteral("No"));

    // The false text in any case, or 0, stores false; other text stores true.
    struct Row {
        const char *typed;
        const char *shown;
    };
    // Matching of the false text ignores case ("no", "NO"). "False" is no longer special once the
    // texts are Yes/No, and an empty text stores null, which shows as empty.
    const Row rows[] = {{"no", "No"}, {"0", "No"}, {"NO", "No"}, {"False", "Yes"},
                        {"anything", "Yes"}, {"", ""}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.typed);
        // Each row rewrites Ann, who is first in name order, and reads the stored value back
        // through SQL rather than through the recordset.
        ASSERT_TRUE(rs.moveFirst());
        ASSERT_TRUE(rs.setField(QStringLiteral("Member"), QString::fromLatin1(row.typed)));
        ASSERT_TRUE(rs.update());
        EXPECT_EQ(db.rows(QStringLiteral("SELECT [Member] FROM [People] WHERE [Name] = \"Ann\"")),
                  QStringList{QString::fromLatin1(row.shown)});
    }
}

TEST_F(RecordsetTest, TextThatDoesNotFitLeavesTheRecordUnchanged)
{
    struct Row {
        const char *field;
        const char *text;
        const char *message;
    };
    // Each row fails differently: 40000 is beyond the small integer range, 1.2.3 is no number, and
    // the 15-character name exceeds varchar(10).
    const Row rows[] = {
        {"Age", "forty", "Type mismatch!  Numeric values only. Record was not altered."},
        {"Level", "40000", "Type mismatch!  Numeric values only. Record was not altered."},
        {"Score", "1.2.3", "Type mismatch!  Numeric values only. Record was not altered."},
        {"Born", "soon", "Type mismatch!  Date/Time values only. Record was not altered."},
        {"Name", "Annabelle Smith", "Value too large for field!"},
    };
    const QStringList before = people();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.field);
        // A new dialog service for each row scripts exactly one answer for the one expected
        // message box.
        ScriptedDialogService dialogs;
        dialogs.answerMessage();
        Recordset rs(&db.connection());
        ASSERT_TRUE(rs.openQuietly(QStringLiteral("SELECT * FROM [People] ORDER BY [Name]")));
        ASSERT_TRUE(rs.moveFirst());
        // A refused setField returns false after its message, and the update that follows must
        // still leave every row as it was.
        EXPECT_FALSE(rs.setField(QString::fromLatin1(row.field), QString::fromLatin1(row.text)));
        EXPECT_EQ(dialogs.messages(),
                  QStringList{QStringLiteral("Save Field Error!|") + QString::fromLatin1(row.message)});
        rs.update();
        rs.close();
        EXPECT_EQ(people(), before);
    }
    // The quiet form cuts text to the field's size instead.
    Recordset rs(&db.connection());
    ASSERT_TRUE(rs.openQuietly(QStringLiteral("SELECT * FROM [People] ORDER BY [Name]")));
    ASSERT_TRUE(rs.moveFirst());
    // Passing false selects the quiet path: the name is cut to its defined size of 10, giving
    // "Annabelle " with its trailing space, while an unreadable number still fails and Age keeps
    // 34.
    EXPECT_TRUE(rs.setField(QStringLiteral("Name"), QStringLiteral("Annabelle Smith"), false));
    EXPECT_FALSE(rs.setField(QStringLiteral("Age"), QStringLiteral("forty"), false));
    ASSERT_TRUE(rs.update());
    EXPECT_EQ(rs.fieldText(0), QStringLiteral("Annabelle "));
    EXPECT_EQ(rs.fieldText(1), QStringLiteral("34"));
}

TEST_F(RecordsetTest, FieldAccessByNameAndIndex)
{
    Recordset rs(&db.connection());
    ASSERT_TRUE(rs.openQuietly(QStringLiteral("SELECT * FROM [People] ORDER BY [Name]")));
    ASSERT_TRUE(rs.moveFirst());
    // Seven fields give valid indexes 0 to 6; index 7 or -1 yields an empty name, type 0 and empty
    // text rather than an error.
    EXPECT_EQ(rs.fieldCount(), 7);
    EXPECT_EQ(rs.fieldIndex(QStringLiteral("SCORE")), 2);
    EXPECT_EQ(rs.fieldIndex(QStringLiteral("score")), 2);
    EXPECT_EQ(rs.fieldIndex(QStringLiteral("Scor")), -1);
    EXPECT_EQ(rs.fieldName(3), QStringLiteral("Born"));
    EXPECT_EQ(rs.fieldName(7), QString());
    // 202 and 11 are the Characters and Boolean codes checked in FieldTypesTest; varchar(10)
    // reports a defined size of 10.
    EXPECT_EQ(rs.fieldType(0), 202);
    EXPECT_EQ(rs.fieldDefinedSize(0), 10);
    EXPECT_EQ(rs.fieldType(4), 11);
    EXPECT_EQ(rs.fieldType(-1), 0);

    EXPECT_EQ(rs.fieldText(QStringLiteral("nAME")), QStringLiteral("Ann"));
    // An unknown field name gives this fixed marker string instead of empty text, in both the text
    // form and the value form.
    EXPECT_EQ(rs.fieldText(QStringLiteral("Nickname")),
              QStringLiteral("0100ERROR0010DOR_ERR_QUENTRILO_I"));
    EXPECT_EQ(rs.fieldValue(QStringLiteral("Nickname")),
              QVariant(QStringLiteral("0100ERROR0010DOR_ERR_QUENTRILO_I")));
    EXPECT_EQ(rs.fieldText(7), QString());
    EXPECT_EQ(rs.fieldText(-1), QString());
    // Writes to an unknown name or to index 9 are refused by returning false.
    EXPECT_FALSE(rs.setField(QStringLiteral("Nickname"), QStringLiteral("x")));
    EXPECT_FALSE(rs.setField(9, QStringLiteral("x")));
    // Unlike fieldText, fieldValue keeps the stored type: a qlonglong for the int column and a
    // double for the float column.
    EXPECT_EQ(rs.fieldValue(QStringLiteral("Age")), QVariant(qlonglong(34)));
    EXPECT_EQ(rs.fieldValue(QStringLiteral("Score")), QVariant(2.5));
}

TEST_F(RecordsetTest, OpenVariantsAndLastError)
{
    Recordset rs(&db.connection());
    ScriptedDialogService dialogs;
    // openQuietly records the error in lastError and shows nothing, so the prompt list stays
    // empty.
    EXPECT_FALSE(rs.openQuietly(QStringLiteral("SELECT * FROM [Nobody]")));
    EXPECT_EQ(rs.lastError(), EngineError::NoSuchTable);
    EXPECT_FALSE(rs.isOpen());
    EXPECT_TRUE(dialogs.prompts().isEmpty());

    dialogs.answerMessage();
    // openOrReport shows one exclamation box titled Error!, whose text is the connection's
    // interpretation of the same error code.
    EXPECT_FALSE(rs.openOrReport(QStringLiteral("SELECT FROM WHERE")));
    EXPECT_EQ(rs.lastError(), EngineError::Syntax);
    ASSERT_EQ(dialogs.prompts().size(), 1);
    EXPECT_EQ(dialogs.prompts().first().title, QStringLiteral("Error!"));
    EXPECT_EQ(dialogs.prompts().first().icon, MsgIcon::Exclamation);
    EXPECT_EQ(dialogs.prompts().first().text, db.connection().interpretError(EngineError::Syntax));

    const QString sql = QStringLiteral("SELECT [Name] FROM [People]");
    EXPECT_TRUE(rs.openOrReport(sql));
    EXPECT_EQ(rs.lastError(), EngineError::Ok);
    // source() returns the SQL that opened the recordset. close clears it, drops the record count
    // to 0 and leaves the cursor at EOF.
    EXPECT_EQ(rs.source(), sql);
    EXPECT_EQ(rs.recordCount(), 3);
    rs.close();
    EXPECT_FALSE(rs.isOpen());
    EXPECT_EQ(rs.source(), QString());
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_TRUE(rs.isEof());
}

TEST_F(RecordsetTest, MovesEndsAndBookmarks)
{
    Recordset rs(&db.connection());
    // Descending order gives Cid, Bob, Ann, so position 0 is Cid and position 1 is Bob.
    ASSERT_TRUE(rs.openQuietly(QStringLiteral("SELECT [Name] FROM [People] ORDER BY [Name] DESC")));
    EXPECT_EQ(rs.recordCount(), 3);
    ASSERT_TRUE(rs.moveFirst());
    EXPECT_EQ(rs.fieldText(0), QStringLiteral("Cid"));
    // This bookmark brings the cursor back to Cid later, after it has run off both ends.
    const qint64 cid = rs.bookmark();
    ASSERT_TRUE(rs.moveNext());
    ASSERT_TRUE(rs.moveNext());
    EXPECT_EQ(rs.fieldText(0), QStringLiteral("Ann"));
    // Moving past the last record sets EOF, and fieldText there returns empty text.
    rs.moveNext();
    EXPECT_TRUE(rs.isEof());
    EXPECT_EQ(rs.fieldText(0), QString());
    ASSERT_TRUE(rs.moveLast());
    EXPECT_EQ(rs.fieldText(0), QStringLiteral("Ann"));
    ASSERT_TRUE(rs.movePrevious());
    EXPECT_EQ(rs.fieldText(0), QStringLiteral("Bob"));
    EXPECT_EQ(rs.position(), 1);
    // Two steps back from Bob pass Cid and land before the first record.
    rs.movePrevious();
    rs.movePrevious();
    EXPECT_TRUE(rs.isBof());
    ASSERT_TRUE(rs.moveToBookmark(cid));
    EXPECT_EQ(rs.fieldText(0), QStringLiteral("Cid"));
    // moveTo counts from zero, like position().
    ASSERT_TRUE(rs.moveTo(1));
    EXPECT_EQ(rs.fieldText(0), QStringLiteral("Bob"));
}

TEST_F(RecordsetTest, AddUpdateCancelDelete)
{
    Recordset rs(&db.connection());
    ASSERT_TRUE(rs.openQuietly(QStringLiteral("SELECT * FROM [People]")));

    // Closing cancels a pending new record.
    ASSERT_TRUE(rs.addNew());
    // addNew leaves an edit pending until update, cancelUpdate or close.
    EXPECT_TRUE(rs.editPending());
    ASSERT_TRUE(rs.setField(0, QStringLiteral("Dee")));
    // Closing while the new Dee record is still pending drops it, so only the three seeded rows
    // remain.
    rs.close();
    EXPECT_EQ(people().size(), 3);

    // So does cancel-update, for an edited one.
    ASSERT_TRUE(rs.openQuietly(QStringLiteral("SELECT * FROM [People] ORDER BY [Name]")));
    ASSERT_TRUE(rs.moveFirst());
    ASSERT_TRUE(rs.setField(QStringLiteral("Age"), QStringLiteral("99")));
    // cancelUpdate discards the edited Age of 99, so Ann still shows 34.
    EXPECT_TRUE(rs.cancelUpdate());
    EXPECT_FALSE(rs.editPending());
    EXPECT_EQ(people().first(), QStringLiteral("Ann|34|2.5|1/2/1990|True|first|"));

    // Add with an immediate update gives an empty row.
    ASSERT_TRUE(rs.addNew(true));
    // With true, addNew stores the blank record at once, so no edit is pending and the count rises
    // from 3 to 4.
    EXPECT_FALSE(rs.editPending());
    EXPECT_EQ(db.rows(QStringLiteral("SELECT COUNT(*) FROM [People]")), QStringList{QStringLiteral("4")});

    // Delete the current record.
    ASSERT_TRUE(rs.openQuietly(QStringLiteral("SELECT * FROM [People] WHERE [Name] = \"Bob\"")));
    ASSERT_TRUE(rs.moveFirst());
    // deleteCurrent removes the record under the cursor and leaves lastError at Ok.
    EXPECT_TRUE(rs.deleteCurrent());
    EXPECT_EQ(rs.lastError(), EngineError::Ok);
    EXPECT_EQ(db.rows(QStringLiteral("SELECT [Name] FROM [People] WHERE [Name] = \"Bob\"")),
              QStringList());
}

TEST_F(RecordsetTest, WritesToAReadOnlyResultFail)
{
    Recordset rs(&db.connection());
    // The grouped result is not updatable: addNew and deleteCurrent both fail with NotUpdatable,
    // and interpretError renders that code as the exact message below.
    ASSERT_TRUE(rs.openQuietly(
        QStringLiteral("SELECT [Member], COUNT(*) FROM [People] GROUP BY [Member]")));
    ASSERT_TRUE(rs.moveFirst());
    EXPECT_FALSE(rs.addNew());
    EXPECT_EQ(rs.lastError(), EngineError::NotUpdatable);
    EXPECT_FALSE(rs.deleteCurrent());
    EXPECT_EQ(rs.lastError(), EngineError::NotUpdatable);
    EXPECT_EQ(db.connection().interpretError(rs.lastError()),
              QStringLiteral("Error # 800A0CB3\nCannot perform action. Table may be read-only."));
}

TEST_F(RecordsetTest, DatesRoundTripInTheUsersLocale)
{
    // Pinned on top of the fixture's en_US and restored when this test ends, so German rules apply
    // only here.
    PinnedLocale german("de_DE");
    Recordset rs(&db.connection());
    ASSERT_TRUE(rs.openQuietly(QStringLiteral("SELECT * FROM [People] ORDER BY [Name]")));
    ASSERT_TRUE(rs.moveFirst());
    // Ann's date and score are shown with the German day order and decimal comma.
    EXPECT_EQ(rs.fieldText(QStringLiteral("Born")), QStringLiteral("02.01.1990"));
    EXPECT_EQ(rs.fieldText(QStringLiteral("Score")), QStringLiteral("2,5"));
    // German text is accepted on input as well.
    ASSERT_TRUE(rs.setField(QStringLiteral("Born"), QStringLiteral("24.12.2001 18:30")));
    ASSERT_TRUE(rs.setField(QStringLiteral("Score"), QStringLiteral("0,75")));
    ASSERT_TRUE(rs.update());
    // db.rows formats in the same German locale, so the check sees the German forms. The later
    // filter on #2000-01-01# finds only Ann, now born in 2001, because Bob is from 1983 and Cid
    // has no date.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT [Born],[Score] FROM [People] WHERE [Name] = \"Ann\"")),
              QStringList{QStringLiteral("24.12.2001 18:30|0,75")});
    // Stored as ISO text, so comparisons with date literals work.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT [Name] FROM [People] WHERE [Born] > #2000-01-01#")),
              QStringList{QStringLiteral("Ann")});
}

// Whatever a field shows, a filter on exactly that text finds the record again: the engine
// reads dates and numbers the way the display wrote them, in the process's locale.
TEST_F(RecordsetTest, ShownValuesAreFoundByAFilterOnTheirText)
{
    // The scores 0.25, -12.5 and 1234.125 are exact in binary, and the dates cover a time with
    // seconds, noon and midnight.
    db.run({QStringLiteral("DELETE FROM [People]"),
            QStringLiteral("INSERT INTO [People] ([Name],[Score],[Born]) VALUES (\"Early\", 0.25, \"1905-07-04 08:05:09\")"),
            QStringLiteral("INSERT INTO [People] ([Name],[Score],[Born]) VALUES (\"Noon\", -12.5, \"2024-01-02 12:00:00\")"),
            QStringLiteral("INSERT INTO [People] ([Name],[Score],[Born]) VALUES (\"Late\", 1234.125, \"2029-12-31 00:00:00\")")});
    for (const char *name : {"de_DE.UTF-8", "en_GB.UTF-8", "fr_FR.UTF-8", "en_US.UTF-8", "C"}) {
        // ProcessLocale switches the whole process to this locale for one pass of the loop; ok()
        // is false when the system lacks the locale, and the test then fails.
        ProcessLocale scope(name);
        ASSERT_TRUE(scope.ok()) << name << " is missing: run scripts/setup";
        Recordset rs(&db.connection());
        ASSERT_TRUE(rs.openQuietly(QStringLiteral("SELECT [Name],[Score],[Born] FROM [People]")));
        // moveFirst returns false on an empty result, and the isEof check stops the loop after the
        // last record.
        for (bool more = rs.moveFirst(); more && !rs.isEof(); more = rs.moveNext()) {
            for (const char *field : {"Born", "Score"}) {
                const QString shown = rs.fieldText(QString::fromLatin1(field));
                SCOPED_TRACE(std::string(name) + " " + field + " " + shown.toStdString());
                // The field is named in single quotes, as the CREATE statements name columns, and
                // compared with the shown text in double quotes; exactly the current record's Name
                // must come back.
                EXPECT_EQ(db.rows(QStringLiteral("SELECT [Name] FROM [People] WHERE ('%1' = \"%2\")").arg(QString::fromLatin1(field), shown)),
                          QStringList{rs.fieldText(0)});
            }
        }
    }
}

// A number going into a whole-number field is rounded one way, whether SQL or a typed
// cell puts it there.
TEST_F(RecordsetTest, WholeNumberFieldsRoundTheSameThroughSqlAndTheRecordset)
{
    // Covers halves with both signs, a value below a half, and -32768.4, which rounds to the
    // smallest value a small integer holds.
    for (const char *number : {"2.5", "-2.5", "0.5", "3.49", "-32768.4"}) {
        SCOPED_TRACE(number);
        // Clearing the table each round leaves exactly the sql row and the typed row, which sort
        // in that order by Name.
        db.run({QStringLiteral("DELETE FROM [People]"),
                QStringLiteral("INSERT INTO [People] ([Name],[Level]) VALUES (\"sql\", %1)").arg(QLatin1String(number))});
        // The seventh value goes to Level; the other columns are left empty.
        addPerson({"typed", "", "", "", "", "", number});
        const QStringList levels = db.rows(QStringLiteral("SELECT [Level] FROM [People] ORDER BY [Name]"));
        ASSERT_EQ(levels.size(), 2);
        EXPECT_EQ(levels.at(0), levels.at(1));
    }
    // After the loop only the last number's rows remain: -32768.4 rounds to -32768, which is still
    // in range.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT [Level] FROM [People] WHERE [Name] = \"typed\"")), QStringList{"-32768"});
}
