/*
 * Tests script functions that move between records, save, undo, duplicate, delete and set fields
 * on a People form of three records (Ann, Bruno, Carla). check compares $1 or the error text,
 * while run returns the script's status, -2 when the code stops because the form refused an
 * action. Some cases turn off save and add confirmations through FormSession settings so saves do
 * not prompt. The event case loop opens a fresh form for each event and resets the window after
 * it.
 */
#include "FormFunctionsFixture.h"

namespace {

class RecordFunctionsTest : public FormFunctionsFixture {};

// The form's own moves go through the form view: the record is shown in its objects, the
// position counts from 1, and the new-record position follows the last record.
TEST_F(RecordFunctionsTest, MovesShowTheRecordAndCheckTheirNumbers)
{
    ASSERT_TRUE(openPeople());
    // _recnum counts from 1 and one step past the last record is the new-record position 4 with
    // empty fields; two moves back from there reach record 2 (Graz). After recaddnew the total
    // stays 3 until the new record is saved.
    check({
        {"recmovenext()\r\n$1 = _recnum() + {Name}", "2Bruno"},
        {"recmovelast()\r\n$1 = _params(_recnum(), _rectotal(), {Name})", "3,3,Carla"},
        {"recmovenext()\r\n$1 = _params(_recnum(), {Name})", "4,"},
        {"recmoveprev()\r\nrecmoveprev()\r\n$1 = {City}", "Graz"},
        {"recmovefirst()\r\n$1 = {Name}", "Ann"},
        {"recgoto(3)\r\n$1 = {Name} + _recnum()", "Carla3"},
        {"recgoto(4)", "!Error in 'recgoto' function. Record number 4 does not exist!"},
        {"recgoto(0)", "!Error in 'recgoto' function. Record number 0 does not exist!"},
        {"recgoto(\"two\")", "!Error in 'recgoto' function. Parameter must be numeric!"},
        {"recaddnew()\r\n$1 = _params(_recnum(), _rectotal(), {Name})", "4,3,"},
        {"$1 = _currentsql()", "SELECT * FROM [People]"},
    });
}

// A move the form refuses (Cancel at the save prompt) stops the code without a message.
TEST_F(RecordFunctionsTest, ARefusedMoveStopsTheCodeQuietly)
{
    ASSERT_TRUE(openPeople());
    // Typing makes the record changed, so the move asks to save; Cancel stops the script at the
    // move, $1 stays empty and the 0-based current index stays on the first record.
    type("City", "x");
    dialogs.answerMessage(MsgAnswer::Cancel);
    EXPECT_EQ(run("recmovenext()\r\n$1 = \"went on\""), -2);
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().first().startsWith("Save?|Save Record?"));
    EXPECT_EQ(ScriptVariables::value(u"1"), "");
    EXPECT_EQ(session().currentIndex(), 0);
}

TEST_F(RecordFunctionsTest, SaveUndoDuplicateAndDeleteActOnTheShownRecord)
{
    ASSERT_TRUE(openPeople());
    FormSession::Settings quiet;
    // Without these, recsave and recduplicate would raise confirmation prompts.
    quiet.confirmSave = quiet.confirmAdd = false;
    session().setSettings(quiet);
    // recduplicate copies record 2 to a new record 4; recdel(0) deletes it without asking and
    // shows the new last record, Carla.
    check({
        {"setobj(\"City\", \"Bern\")\r\nrecsave()\r\n$1 = {City}", "Bern"},
        {"setobj(\"City\", \"Nowhere\")\r\nrecundo()\r\n$1 = {City}", "Bern"},
        {"recdel(2)", "!Error in 'recdel' function. Parameter should be equal to 1 or 0"},
        {"recgoto(2)\r\nrecduplicate()\r\n$1 = _params(_recnum(), _rectotal(), {Name})", "4,4,Bruno"},
        // Deleting the last record shows the new last one.
        {"recdel(0)\r\n$1 = _params(_rectotal(), {Name})", "3,Carla"},
    });
    EXPECT_FALSE(session().isChanged());
    EXPECT_EQ(people(), QStringList({"1|Ann|Bern|True|5/1/1990|1.5|", "2|Bruno|Graz|False|11/30/1985|2.25|",
                                     "3|Carla|Lyon|True|1/15/2001|3|"}));

    // With 1 the user is asked; No keeps the record and stops the code.
    dialogs.answerMessage(MsgAnswer::No);
    // recgoto(1) runs first, so record 1 (Ann) is the one kept; with Yes it is deleted and Bruno
    // shown.
    EXPECT_EQ(run("recgoto(1)\r\nrecdel(1)\r\n$1 = \"went on\""), -2);
    dialogs.answerMessage(MsgAnswer::Yes);
    EXPECT_EQ(run("recdel(1)\r\n$1 = {Name}"), 0);
    EXPECT_EQ(ScriptVariables::value(u"1"), "Bruno");
    EXPECT_EQ(db.rows("SELECT [Name] FROM [People] ORDER BY [ID]"), QStringList({"Bruno", "Carla"}));
}

// Functions that would act on the record being saved or deleted fail inside those events;
// the operation that raised the event is then cancelled.
TEST_F(RecordFunctionsTest, FunctionsThatCannotRunInTheEventSaySo)
{
    // The form event that runs the code, the code run in it, and the function name the error
    // message must name.
    struct EventCase {
        const char *event;
        const char *code;
        const char *function;
    };
    const EventCase cases[] = {
        {"delete", "recdel(0)", "recdel"},
        {"delete", "recmovenext()", "recmovenext"},
        {"presave", "recsave()", "recsave"},
        {"presave", "recgoto(2)", "recgoto"},
        {"postsave", "recsave()", "recsave"},
        {"close", "frmclose()", "frmclose"},
    };
    for (const EventCase &c : cases) {
        SCOPED_TRACE(c.code);
        // Each case builds and opens its own form, so an event set in one case does not carry into
        // the next.
        FormDefinition form = peopleForm();
        add(form, FormObjectDef::TextBox, "City", "City");
        const QString code = QString::fromLatin1(c.code);
        const QString event = QString::fromLatin1(c.event);
        QString eventName;
        if (event == "delete") {
            form.events.onDeleteRec = code;
            eventName = "OnDelete";
        } else if (event == "presave") {
            form.events.onPreSaveRec = code;
            eventName = "OnPreSave";
        } else if (event == "postsave") {
            form.events.onPostSaveRec = code;
            eventName = "OnPostSave";
        } else {
            form.events.onCloseCmd = code;
            eventName = "OnCloseCmd";
        }
        ASSERT_TRUE(open(form));
        dialogs.clear();
        // Gives the error message a default answer so it can be dismissed.
        dialogs.answerMessage();
        if (event == "delete")
            EXPECT_FALSE(session().deleteRecord(false));
        else if (event == "close")
            EXPECT_FALSE(session().requestClose());
        else
            session().saveRecord();
        // The message is title and body joined by "|", naming the function and the form event that
        // ran it.
        EXPECT_EQ(dialogs.messages(),
                  QStringList{QStringLiteral("Code Execution Error!|Error in '%1' function. Function cannot be called "
                                             "in this event\nError at line#: 1 in Code for event: %2")
                                  .arg(QLatin1String(c.function), eventName)});
        // Still three stored records: the cancelled operation neither deleted nor saved anything.
        EXPECT_EQ(people().size(), 3);
        // Dropping the window before the next case opens a new form.
        window.reset();
    }
}

// setfld writes a field of the shown record at once and shows it in the objects bound to
// it; on the new-record position those objects take the value for the coming save.
TEST_F(RecordFunctionsTest, SetFieldWritesTheShownRecord)
{
    ASSERT_TRUE(openPeople());
    // The field name is trimmed; {City} reads the object and [City] the field, so both show Rome.
    // A non-numeric value for Score, a value too long for Name, or a field with no bound object on
    // the new record each fails.
    check({
        {"recgoto(2)\r\nsetfld(\" City \", \"Rome\")\r\n$1 = {City} + [City]", "RomeRome"},
        {"setfld(\"Score\", 7)\r\n$1 = [Score]", "7"},
        {"setfld(\"Nope\", 1)", "!Error in 'setfld' function. Field: [Nope] does not exist"},
        {"setfld(\"Score\", \"abc\")",
         "!Error in 'setfld' function. Type mismatch!  Numeric values only. Record was not altered."},
        {"setfld(\"Name\", \"A name far too long for its thirty characters\")",
         "!Error in 'setfld' function. Value too large for field!"},
        {"recaddnew()\r\nsetfld(\"Score\", 8)",
         "!Error in 'setfld' function. The new record has no object bound to the field [Score]. Save the record first, "
         "then set the field."},
    });
    // setfld writes the record at once, so record 2 holds Rome and 7 without leaving changes
    // pending.
    EXPECT_FALSE(session().isChanged());
    EXPECT_EQ(people().at(1), "2|Bruno|Rome|False|11/30/1985|7|");
}

TEST_F(RecordFunctionsTest, SetFieldOnTheNewRecordFillsBoundObjects)
{
    ASSERT_TRUE(openPeople());
    // On the new-record position setfld only fills the bound City object, so the record is changed
    // until it is saved.
    check({"recaddnew()\r\nsetfld(\"City\", \"Wien\")\r\n$1 = {City}", "Wien"});
    EXPECT_TRUE(session().isChanged());
    FormSession::Settings quiet;
    quiet.confirmSave = quiet.confirmAdd = false;
    session().setSettings(quiet);
    EXPECT_TRUE(session().saveRecord());
    // The save appends Wien as a fourth row; the three rows before it are unchanged.
    EXPECT_EQ(db.rows("SELECT [City] FROM [People]"), QStringList({"Oslo", "Graz", "Lyon", "Wien"}));
}

TEST_F(RecordFunctionsTest, AReadOnlyFormKeepsItsRecords)
{
    FormDefinition form = peopleForm();
    form.accessType = FormDefinition::ReadOnly;
    add(form, FormObjectDef::TextBox, "City", "City");
    ASSERT_TRUE(open(form));
    // A read-only form refuses setfld, and the stored first record still has Oslo.
    check({"setfld(\"City\", \"Rome\")", "!Error in 'setfld' function. The form is read only: its records cannot be "
                                         "changed."});
    EXPECT_EQ(people().first(), "1|Ann|Oslo|True|5/1/1990|1.5|");
}

} // namespace
