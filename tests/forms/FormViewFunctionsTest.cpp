/*
 * Tests the script functions that load another form, close or quit the window, requery, and open
 * the table view. Each test opens the People form through the base fixture and runs code with
 * check or run. Effects that only happen after the code finishes, such as a form replacing the
 * current one, are waited for with shows.
 */
#include "FormFunctionsFixture.h"

#include "ResultsPage.h"
#include "ResultsWindow.h"

#include <QTimer>

namespace {

class FormViewFunctionsTest : public FormFunctionsFixture {
protected:
    void SetUp() override
    {
        FormFunctionsFixture::SetUp();
        // A second stored form with only a City text box. After a switch, the absence of the Name
        // object shows which form is loaded.
        FormDefinition other = peopleForm(QStringLiteral("Other"));
        other.accessType = FormDefinition::FullAccess;
        add(other, FormObjectDef::TextBox, "City", "City");
        ASSERT_TRUE(FormStore(db.connection()).save(other));
    }
    bool shows(const QString &formName)
    {
        // Polls for up to 2000 ms because the new form only replaces the old one after the running
        // code has finished.
        return QTest::qWaitFor([&] { return window->session() && window->session()->formName() == formName; }, 2000);
    }
};

TEST_F(FormViewFunctionsTest, FrmLoadChecksThenReplacesTheFormWhenTheCodeHasFinished)
{
    ASSERT_TRUE(openPeople());
    check({
        {"frmload(\" NoSuchForm \", \"\", \"\")", "!Error in 'frmload' function. Form 'NoSuchForm' does not exist!"},
        {"frmload(\"Other\", \"SELECT FROM\", \"\")",
         "!Error in 'frmload' function. Error in SQL statment. Parameter 2. Use double quotes (ie. \"\") if you wish "
         "to use the form's default SQL"},
        {"frmload(\"Other\", \"\", 2)",
         "!Error in 'frmload' function. Parameter 3 should be equal to 1 or 0, or should be left blank using double "
         "quotes (ie. \"\")"},
        // The rest of the code still runs on the calling form.
        {"frmload(\"Other\", \" SELECT * FROM [People] WHERE [ID] > 1 \", 0)\r\n$1 = {Name}", "Ann"},
    });
    // The third argument 0 made the new form read only. Its SQL keeps IDs 2 and 3, so there are 2
    // records and the first shows Graz.
    ASSERT_TRUE(shows("Other"));
    EXPECT_EQ(session().recordCount(), 2);
    EXPECT_EQ(session().accessType(), FormDefinition::ReadOnly);
    EXPECT_EQ(value("City"), "Graz");
    EXPECT_EQ(object("Name"), nullptr);

    // Its own SQL and access type when none are given.
    check({"frmload(\"People form\", \"\", \"\")", ""});
    // Blank arguments fall back to the stored form: its full table of 3 records and its stored
    // FullAccess.
    ASSERT_TRUE(shows("People form"));
    EXPECT_EQ(session().recordCount(), 3);
    EXPECT_EQ(session().accessType(), FormDefinition::FullAccess);
}

TEST_F(FormViewFunctionsTest, FrmLoadSavesTheCallingRecordFirst)
{
    ASSERT_TRUE(openPeople([](FormDefinition &form) { form.events.onPreSaveRec = QStringLiteral("cancel()"); }));
    type("City", "x");
    check({"frmload(\"Other\", \"\", \"\")",
           "!Error in 'frmload' function. Save current record failed. Form will not be opened"});
    // Gives any deferred form switch time to happen, so the check below proves that none was
    // queued.
    QTest::qWait(50);
    EXPECT_EQ(session().formName(), "People form");
}

TEST_F(FormViewFunctionsTest, CloseQuitAndRequery)
{
    ASSERT_TRUE(openPeople());
    db.run({"INSERT INTO [People] ([ID], [Name]) VALUES (4, \"Dora\")"});
    // The row inserted straight into the table only shows after frmrequery. The result "4,2,Bruno"
    // shows the total went from 3 to 4 while the position stayed on record 2.
    check({"recgoto(2)\r\nfrmrequery()\r\n$1 = _params(_rectotal(), _recnum(), {Name})", "4,2,Bruno"});

    // A close the user cancels at the save prompt keeps the form and stops the code.
    type("City", "x");
    dialogs.answerMessage(MsgAnswer::Cancel);
    ScriptVariables::set(u"1", QString());
    // A return of -2 means the code was stopped, so the next line never set $1.
    EXPECT_EQ(run("frmclose()\r\n$1 = \"went on\""), -2);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(ScriptVariables::value(u"1"), "");

    // No drops the edits, so the form closes and reports ResultClose.
    dialogs.answerMessage(MsgAnswer::No);
    check({"frmclose()", ""});
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), FormWindow::ResultClose);

    ASSERT_TRUE(openPeople());
    check({"appquit()", ""});
    EXPECT_EQ(window->result(), FormWindow::ResultExit);
}

// The table view is a window of its own over the form's SQL; the code goes on when it
// closes, on the record the user left the table at.
TEST_F(FormViewFunctionsTest, TableViewShowsTheRecordsAndComesBack)
{
    ASSERT_TRUE(openPeople());
    int shownMode = -1;
    // Runs once the modal table window's event loop starts. It checks the view mode, moves to
    // record 3 and accepts, so the script resumes with _recnum() equal to 3.
    QTimer::singleShot(0, [&] {
        auto *results = qobject_cast<ResultsWindow *>(QApplication::activeModalWidget());
        ASSERT_NE(results, nullptr);
        shownMode = results->page()->mode();
        results->page()->goToRecord(3);
        results->accept();
    });
    check({"recgoto(2)\r\nsingleview()\r\n$1 = _recnum()", "3"});
    EXPECT_EQ(shownMode, ResultsPage::SingleRecordView);
}

} // namespace
