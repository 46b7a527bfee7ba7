/*
 * Checks the pages that PageSetup installs into MainWindow. The tests load a table from the Dbase
 * page into Results in the chosen mode and go from design view back to the Dbase page's Fields
 * tab. They also check the table designer, the list pages for Queries and Forms, and the database
 * file commands on the other pages. A last test has a "/q" command line ask for a stored query's
 * variables. SetUp installs the pages on the fixture's session. TearDown destroys the window
 * first, then uninstalls the pages, clears the VariableDialog runner and closes the session.
 */
#include "AppFixture.h"
#include "CDBConnection.h"
#include "DatabaseSession.h"
#include "DbasePage.h"
#include "ListPage.h"
#include "MainWindow.h"
#include "PageSetup.h"
#include "ResultsPage.h"
#include "Startup.h"
#include "TableDesignerWidget.h"
#include "VariableDialog.h"

#include <QComboBox>
#include <QMenuBar>
#include <QCoreApplication>
#include <QTabWidget>

namespace {

class PageSetupTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        PageSetup::install(m_session);
    }
    void TearDown() override
    {
        // The window is destroyed before the pages it was built from are uninstalled.
        m_window.reset();
        PageSetup::uninstall();
        VariableDialog::setRunner(nullptr);
        m_session.closeAll();
        AppFixture::TearDown();
    }

    MainWindow &openWindow(const StartupRequest &request)
    {
        m_window = std::make_unique<MainWindow>(m_session, request);
        m_window->show();
        return *m_window;
    }

    DatabaseSession m_session;
    std::unique_ptr<MainWindow> m_window;
};

TEST_F(PageSetupTest, ResultsPageShowsTheChosenTableInItsMode)
{
    const QString path = makeSampleDatabase(QStringLiteral("shop.cdb"));
    ASSERT_TRUE(m_session.connection().open(path));
    MainWindow &window = openWindow(StartupRequest());
    auto *dbase = qobject_cast<DbasePage *>(window.page());
    ASSERT_NE(dbase, nullptr);
    dbase->selectTable(QStringLiteral("Contacts"));
    dbase->loadChoice()->setCurrentIndex(DbasePage::LoadSingleRecord);
    dbase->loadTable();
    // The switch to the Results page is delivered through the event queue, so it must run before
    // the page is cast.
    QCoreApplication::processEvents();

    auto *results = qobject_cast<ResultsPage *>(window.page());
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->tableName(), "Contacts");
    EXPECT_EQ(results->currentSql(), "SELECT * FROM [Contacts]");
    EXPECT_EQ(results->mode(), ResultsPage::SingleRecordView);
    // The sample Contacts table holds three records.
    EXPECT_EQ(results->recordCount(), 3);

    // Asking for the design view goes to the Dbase page's Fields tab on that table.
    emit results->designViewRequested(QStringLiteral("Orders"));
    QCoreApplication::processEvents();
    dbase = qobject_cast<DbasePage *>(window.page());
    ASSERT_NE(dbase, nullptr);
    EXPECT_EQ(dbase->selectedTable(), "Orders");
    EXPECT_EQ(dbase->subTabs()->currentIndex(), DbasePage::FieldsTab);
}

TEST_F(PageSetupTest, FieldsTabShowsTheTableDesigner)
{
    const QString path = makeSampleDatabase(QStringLiteral("shop.cdb"));
    ASSERT_TRUE(m_session.connection().open(path));
    MainWindow &window = openWindow(StartupRequest());
    auto *dbase = qobject_cast<DbasePage *>(window.page());
    ASSERT_NE(dbase, nullptr);
    dbase->selectTable(QStringLiteral("Orders"));
    dbase->loadChoice()->setCurrentIndex(DbasePage::LoadDesign);
    dbase->loadTable();
    auto *designer = qobject_cast<TableDesignerWidget *>(dbase->designer());
    ASSERT_NE(designer, nullptr);
    EXPECT_EQ(designer->table(), "Orders");
    // The designer's first row is the first field of Orders, "ID".
    EXPECT_EQ(designer->cellText(0, TableDesignerWidget::NameColumn), "ID");
    EXPECT_EQ(window.helpAnchor(), "DBTAB_FIELDSTAB");
}

TEST_F(PageSetupTest, QueriesAndFormsTabsShowTheirLists)
{
    const QString path = makeSampleDatabase(QStringLiteral("shop.cdb"));
    ASSERT_TRUE(m_session.connection().open(path));
    StartupRequest request;
    request.startPage = MainWindow::Queries;
    MainWindow &window = openWindow(request);
    auto *queries = qobject_cast<ListPage *>(window.page());
    ASSERT_NE(queries, nullptr);
    EXPECT_EQ(queries->mode(), ListPage::Mode::Queries);
    window.showPage(MainWindow::Forms);
    auto *forms = qobject_cast<ListPage *>(window.page());
    ASSERT_NE(forms, nullptr);
    EXPECT_EQ(forms->mode(), ListPage::Mode::Forms);
}

// The Results, Queries and Forms pages carry the database commands of the File menu;
// each goes to the Dbase page and is carried out there.
TEST_F(PageSetupTest, OtherPagesCarryTheDatabaseFileCommands)
{
    const QString path = makeSampleDatabase(QStringLiteral("shop.cdb"));
    ASSERT_TRUE(m_session.connection().open(path));
    StartupRequest request;
    request.startPage = MainWindow::Queries;
    MainWindow &window = openWindow(request);
    window.setResultsSource(QStringLiteral("Contacts"), QStringLiteral("SELECT * FROM [Contacts]"),
                            QStringLiteral("SELECT * FROM [Contacts]"));
    // The database commands are checked, including both CmdRecentFirst and CmdRecentFirst + 3,
    // along with Exit and Help on Current Screen.
    const int commands[] = {DbasePage::CmdCreateDatabase, DbasePage::CmdOpenDatabase,
                            DbasePage::CmdDeleteDatabase, DbasePage::CmdRecentFirst,
                            DbasePage::CmdRecentFirst + 3, DbasePage::CmdImportCsv,
                            DbasePage::CmdCloseDatabase, MainWindow::CmdExit, MainWindow::CmdHelpCurrent};
    for (int page : {MainWindow::Results, MainWindow::Queries, MainWindow::Forms}) {
        window.showPage(page);
        ASSERT_EQ(window.currentPage(), page);
        EXPECT_EQ(window.menuBar()->actions().first()->text(), QStringLiteral("File")) << page;
        for (int id : commands)
            EXPECT_NE(window.findCommand(id), nullptr) << page << " " << id;
        EXPECT_TRUE(window.findCommand(DbasePage::CmdCloseDatabase)->isEnabled());
    }
    // Triggered from the Forms page, the last one shown; the test expects the window to end up on
    // Dbase with no database open.
    window.findCommand(DbasePage::CmdCloseDatabase)->trigger();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.currentPage(), MainWindow::Dbase);
    EXPECT_FALSE(window.isDatabaseOpen());
}

TEST_F(PageSetupTest, QueryOnCommandLineAsksForItsVariables)
{
    // The stored query "In city" holds a !City! placeholder in its SQL text.
    const QString path = makeDatabase(
        QStringLiteral("q.cdb"),
        {QStringLiteral("CREATE TABLE [Contacts] ('ID' int, 'City' varchar(40))"),
         QStringLiteral("INSERT INTO [Contacts] VALUES (1, \"Oslo\")"),
         QStringLiteral("CREATE TABLE dSysDorvaneProcs_DoNoEdit ('ProcName' varchar(31),'SQLText' text)"),
         QStringLiteral("INSERT INTO dSysDorvaneProcs_DoNoEdit VALUES (\"In city\", "
                        "\"SELECT * FROM [Contacts] WHERE [City] = \"\"!City!\"\"\")")});
    // The runner fills the first variable with "Oslo" and accepts without showing the dialog.
    VariableDialog::setRunner([](VariableDialog &dialog) {
        dialog.setValue(0, QStringLiteral("Oslo"));
        dialog.tryAccept();
        return dialog.result();
    });
    Startup startup(m_session.connection());
    startup.run(CommandLine(path + QStringLiteral(" /q In city")));
    EXPECT_EQ(startup.request().startPage, MainWindow::Results);
    // The placeholder should be replaced by the value in quotes, and the request should go to the
    // Results page.
    EXPECT_EQ(startup.request().sourceSql, "SELECT * FROM [Contacts] WHERE [City] = \"Oslo\"");
    // No message prompt may appear along the way.
    EXPECT_TRUE(m_dialogs.prompts().isEmpty());
}

} // namespace
