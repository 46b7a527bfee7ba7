/*
 * Tests ListPage in its query and form modes against a fresh QueriesDatabase.
 * ScriptedDialogService answers the message, input and password prompts, and EditorScript stands
 * in for the query editor. PageHost supplies the Host callbacks and records what the page asks
 * for: the SQL handed to showResults and the row handed to rememberRow. This lets a test check the
 * page's effect without a main window. Answers are always queued before the action that uses them,
 * in the order the page asks. A test that changes the database or host before building a page
 * builds a new ListPage afterwards.
 */
#include "ListPage.h"
#include "QueriesDatabase.h"
#include "QueryCommands.h"
#include "ScriptedDialogService.h"
#include "VariableDialog.h"

#include <QAction>
#include <QTest>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The lambdas capture this, so a PageHost must stay where it was built and must outlive every page
// given host. That page also keeps a pointer to the results member.
struct PageHost {
    explicit PageHost(QueriesDatabase &db)
        : results(&db.connection())
    {
        host.connection = &db.connection();
        host.results = &results;
        host.showResults = [this](const QString &sql) { shown << sql; };
        host.rememberRow = [this](int row) { remembered = row; };
    }
    Recordset results;
    ListPage::Host host;
    QStringList shown;
    // Starts at -2, so the run test's check for row 0 can only pass if rememberRow was really
    // called.
    int remembered = -2;
};

// The editor answers with fixed texts, in order.
struct EditorScript {
    // Installs a process-wide editor runner. Once the texts run out it returns false, as Cancel
    // would. Each instance is scoped to a block or test so the destructor removes the runner
    // before another test can reach it.
    explicit EditorScript(QStringList texts)
        : m_texts(std::move(texts))
    {
        QueryCommands::setEditorRunner([this](CDBConnection &, QString &sql, QWidget *) {
            if (m_texts.isEmpty())
                return false;
            sql = m_texts.takeFirst();
            return true;
        });
    }
    ~EditorScript() { QueryCommands::setEditorRunner(nullptr); }
    QStringList m_texts;
};

// The empty list holds one placeholder row, yet names() stays empty, so the placeholder never
// counts as a query.
TEST(ListPage, QueryModeListsColumnsAndTheEmptyText)
{
    QueriesDatabase db;
    PageHost host(db);
    ListPage empty(ListPage::Mode::Queries, host.host);
    EXPECT_EQ(empty.list()->headerItem()->text(0), QStringLiteral("Query Name"));
    EXPECT_EQ(empty.list()->headerItem()->text(1), QStringLiteral("Query"));
    ASSERT_EQ(empty.list()->topLevelItemCount(), 1);
    EXPECT_EQ(empty.list()->topLevelItem(0)->text(0), QStringLiteral("No Queries"));
    EXPECT_TRUE(empty.names().isEmpty());
    EXPECT_NE(empty.button(QStringLiteral("Run Query")), nullptr);
    EXPECT_NE(empty.command(ListPage::CmdSetQueryPassword), nullptr);

    db.addQuery(QStringLiteral("  Padded  "), QStringLiteral("SELECT * FROM Staff"));
    // Set before the second page is built, so that page starts with its first row selected; the
    // stored "  Padded  " is listed and selected as "Padded".
    host.host.selectedRow = 0;
    ListPage page(ListPage::Mode::Queries, host.host);
    EXPECT_EQ(page.names(), QStringList{"Padded"});
    EXPECT_EQ(page.list()->topLevelItem(0)->text(1), QStringLiteral("SELECT * FROM Staff"));
    EXPECT_EQ(page.selectedName(), QStringLiteral("Padded"));
}

TEST(ListPage, QueryNamesShowWhole)
{
    QueriesDatabase db;
    const QString name = QStringLiteral("Turnover of every shop by area"); // 30 of 31 characters
    db.addQuery(name, QStringLiteral("SELECT * FROM Staff"));
    ScriptedDialogService dialogs;
    PageHost host(db);
    ListPage page(ListPage::Mode::Queries, host.host);
    // The width check is made at a 700 by 300 page. Column 0 must be at least as wide as the
    // name's pixel advance in the list's own font.
    page.resize(700, 300);
    EXPECT_GE(page.list()->columnWidth(0), page.list()->fontMetrics().horizontalAdvance(name));
}

TEST(ListPage, RunShowsTheResultsWithSubstitutedVariables)
{
    QueriesDatabase db;
    db.addQuery(QStringLiteral("ByTown"), QStringLiteral("SELECT * FROM Staff WHERE Town = \"!town!\""));
    db.addQuery(QStringLiteral("Broken"), QStringLiteral("SELECT * FROM Nowhere"));
    ScriptedDialogService dialogs;
    PageHost host(db);
    ListPage page(ListPage::Mode::Queries, host.host);
    // Fills the first variable with Bergen and accepts. "!town!" becomes Bergen, and only Bob
    // lives in Bergen, so the results hold one record.
    VariableDialog::setRunner([](VariableDialog &dialog) {
        dialog.setValue(0, QStringLiteral("Bergen"));
        dialog.tryAccept();
        return dialog.result();
    });
    page.selectName(QStringLiteral("ByTown"));
    page.button(QStringLiteral("Run Query"))->click();
    // Reset right after the click so the static runner cannot answer a variable window in a later
    // test.
    VariableDialog::setRunner(nullptr);
    EXPECT_EQ(host.shown, QStringList{"SELECT * FROM Staff WHERE Town = \"Bergen\""});
    EXPECT_EQ(host.results.recordCount(), 1);
    EXPECT_EQ(host.remembered, 0);

    // an engine error is reported and the Results page is not shown
    page.selectName(QStringLiteral("Broken"));
    // Acknowledges the engine's error box. showResults is not called again, so shown keeps only
    // the first SQL.
    dialogs.answerMessage();
    page.runSelected();
    EXPECT_EQ(host.shown.size(), 1);
    EXPECT_EQ(dialogs.prompts().last().title, QStringLiteral("Error!"));
}

TEST(ListPage, NewEditRenameAndDeleteQueries)
{
    QueriesDatabase db;
    ScriptedDialogService dialogs;
    PageHost host(db);
    ListPage page(ListPage::Mode::Queries, host.host);
    {
        // The page asks in this order: editor text, Yes to save, then the name. The queued answers
        // follow that order.
        EditorScript editor({QStringLiteral("SELECT * FROM Staff")});
        dialogs.answerMessage(MsgAnswer::Yes);
        dialogs.answerInput(QStringLiteral("All staff"));
        page.newItem();
    }
    EXPECT_EQ(page.names(), QStringList{"All staff"});
    page.selectName(QStringLiteral("All staff"));
    {
        EditorScript editor({QStringLiteral("SELECT Name FROM Staff")});
        dialogs.answerMessage(MsgAnswer::Yes);
        // The editor returns new text and Yes saves it. The row keeps its name and selection and
        // shows the new SQL in column 1.
        page.editSelected();
    }
    EXPECT_EQ(page.selectedName(), QStringLiteral("All staff"));
    EXPECT_EQ(page.list()->currentItem()->text(1), QStringLiteral("SELECT Name FROM Staff"));

    // rename in place: a refused label goes back to the old name
    QTreeWidgetItem *item = page.list()->currentItem();
    // setText triggers the page's rename check at once. The quote is refused with a message,
    // answered here, and the label goes back. " Names " is trimmed and written to the database.
    dialogs.answerMessage();
    item->setText(0, QStringLiteral("Bad\"name"));
    EXPECT_EQ(item->text(0), QStringLiteral("All staff"));
    item->setText(0, QStringLiteral(" Names "));
    EXPECT_EQ(item->text(0), QStringLiteral("Names"));
    EXPECT_EQ(db.queries(), QStringList{"Names|SELECT Name FROM Staff"});

    // delete: No keeps it, Yes removes the row and the list entry
    dialogs.answerMessage(MsgAnswer::No);
    // No leaves both the list and the stored query untouched.
    page.deleteSelected();
    EXPECT_EQ(page.names(), QStringList{"Names"});
    dialogs.answerMessage(MsgAnswer::Yes);
    page.deleteSelected();
    EXPECT_EQ(dialogs.prompts().last().text, QStringLiteral("Are you sure you would like to delete the query 'Names'?"));
    EXPECT_EQ(dialogs.prompts().last().title, QStringLiteral("Delete?"));
    EXPECT_EQ(dialogs.prompts().last().buttons, MsgButtons::YesNo);
    // In a Yes/No box, index 1 is No, so pressing Enter keeps the query.
    EXPECT_EQ(dialogs.prompts().last().defaultButton, 1) << "No is the default";
    EXPECT_TRUE(page.names().isEmpty());
    EXPECT_TRUE(db.queries().isEmpty());
    EXPECT_EQ(page.list()->topLevelItem(0)->text(0), QStringLiteral("No Queries"));
}

TEST(ListPage, EditorPasswordGuardsNewAndEdit)
{
    QueriesDatabase db;
    db.addQuery(QStringLiteral("Q"), QStringLiteral("SELECT * FROM Staff"));
    ScriptedDialogService dialogs;
    PageHost host(db);
    ListPage page(ListPage::Mode::Queries, host.host);
    // Two matching entries set the query editor password, so every later new or edit is guarded.
    dialogs.answerPassword(QStringLiteral("pw"), QStringLiteral("pw"));
    page.command(ListPage::CmdSetQueryPassword)->trigger();

    // wrong password, then Cancel: the editor never opens
    EditorScript editor({QStringLiteral("SELECT Name FROM Staff")});
    page.selectName(QStringLiteral("Q"));
    // Consumed in order: a wrong password, OK on the refusal message, then Cancel. The editor
    // keeps its one text, so it never opened.
    dialogs.answerPassword(QStringLiteral("nope"));
    dialogs.answerMessage();
    dialogs.cancelPassword();
    page.editSelected();
    EXPECT_EQ(editor.m_texts.size(), 1);
    // right password with remember: edited; the next opening asks nothing
    dialogs.answerPassword(QStringLiteral("pw"), QString(), true);
    dialogs.answerMessage(MsgAnswer::Yes);
    page.editSelected();
    EXPECT_EQ(db.queries(), QStringList{"Q|SELECT Name FROM Staff"});
    // This edit asks for no password: the editor takes this text, and No then keeps the stored SQL
    // unchanged.
    editor.m_texts << QStringLiteral("SELECT Age FROM Staff");
    dialogs.answerMessage(MsgAnswer::No);
    page.editSelected();
    EXPECT_TRUE(editor.m_texts.isEmpty());
}

TEST(ListPage, FormModeListsFormsAndDeletesObjectsThenEntry)
{
    QueriesDatabase db;
    // The third object row has the special FName that PasswordFlowTest reads password digests
    // from. It has no list entry, and the page must not show it as a form.
    db.run({QStringLiteral("INSERT INTO [dSysDorvaneFormsLst_DoNoEdit] ([FName], [Table]) VALUES (\"Main\", \"Table: Staff\")"),
            QStringLiteral("INSERT INTO [dSysDorvaneFormsObj_DoNoEdit] ([FName], [Field]) VALUES (\"Main\", \"Name\")"),
            QStringLiteral("INSERT INTO [dSysDorvaneFormsObj_DoNoEdit] ([FName], [ObjTag]) VALUES (\"__#vc#_Ucwtru\", \"\")")});
    ScriptedDialogService dialogs;
    PageHost host(db);
    ListPage page(ListPage::Mode::Forms, host.host);
    EXPECT_EQ(page.list()->headerItem()->text(1), QStringLiteral("Table/Query/SQL"));
    EXPECT_EQ(page.names(), QStringList{"Main"}); // the password row is no form
    EXPECT_EQ(page.list()->topLevelItem(0)->text(1), QStringLiteral("Table: Staff"));
    EXPECT_NE(page.button(QStringLiteral("Show Form")), nullptr);

    page.selectName(QStringLiteral("Main"));
    // Without a showForm callback, running a form gives a "Not available" message instead. The
    // first page is kept for the deletion below.
    dialogs.answerMessage(); // no form view given to the page
    page.runSelected();
    EXPECT_EQ(dialogs.prompts().last().title, QStringLiteral("Not available"));
    QStringList shown;
    host.host.showForm = [&shown](const QString &name) { shown << name; };
    ListPage showing(ListPage::Mode::Forms, host.host);
    showing.selectName(QStringLiteral("Main"));
    // A real mouse click checks that the button is wired to showing the selected form, not only
    // that runSelected works.
    QTest::mouseClick(showing.button(QStringLiteral("Show Form")), Qt::LeftButton);
    EXPECT_EQ(shown, QStringList{"Main"});

    dialogs.answerMessage(MsgAnswer::Yes);
    page.deleteSelected();
    EXPECT_EQ(dialogs.prompts().last().text, QStringLiteral("Are you sure you would like to delete the form 'Main'?"));
    EXPECT_EQ(page.list()->topLevelItem(0)->text(0), QStringLiteral("No Forms"));
    // Deleting Main removes its object rows but leaves the special password row in the objects
    // table.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT [FName] FROM [dSysDorvaneFormsObj_DoNoEdit]")),
              QStringList{"__#vc#_Ucwtru"});
}

} // namespace
