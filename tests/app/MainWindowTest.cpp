/*
 * Exercises MainWindow by itself: its caption, the bottom tab bar, refusals when a tab cannot be
 * shown, start requests, per-page help and exit commands, replaceable page factories and the
 * runForm result. SetUp swaps in a help handler that records anchors instead of opening help.
 * TearDown destroys the window before clearing the static page factories and the help handler, so
 * no later test sees them. openWindow replaces any earlier window, and tapTab clicks a tab and
 * then lets the posted switch run.
 */
#include "AppFixture.h"
#include "CDBConnection.h"
#include "DatabaseSession.h"
#include "MainWindow.h"
#include "Recordset.h"

#include <QAction>
#include <QMenu>
#include <QTabBar>
#include <QTest>

namespace {

class MainWindowTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // The anchors are collected in m_anchors, and the help tests compare them in order.
        MainWindow::setHelpHandler([this](const QString &anchor, QWidget *) { m_anchors << anchor; });
    }
    void TearDown() override
    {
        // The window goes first, while the factories and handler it may use are still set.
        m_window.reset();
        // Indexes 0 to 3 cover the four pages, matching the four tabs.
        for (int i = 0; i < 4; ++i)
            MainWindow::setPageFactory(i, nullptr);
        MainWindow::setHelpHandler(nullptr);
        AppFixture::TearDown();
    }

    MainWindow &openWindow(const StartupRequest &request = StartupRequest())
    {
        // Assigning replaces any earlier window, which destroys it.
        m_window = std::make_unique<MainWindow>(m_session, request);
        m_window->show();
        return *m_window;
    }

    void openSample()
    {
        const QString path = makeSampleDatabase(QStringLiteral("shop.cdb"));
        ASSERT_TRUE(m_session.connection().open(path));
    }

    // The user taps a tab; the switch it posts is carried out.
    void tapTab(int index)
    {
        QTabBar *tabs = m_window->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        // Without this, the posted switch would not have run by the time the test reads
        // currentPage.
        QCoreApplication::processEvents();
    }

    DatabaseSession m_session;
    std::unique_ptr<MainWindow> m_window;
    QStringList m_anchors;
};

TEST_F(MainWindowTest, TabsAlongTheBottomAndCaption)
{
    MainWindow &window = openWindow();
    EXPECT_EQ(window.windowTitle(), "Dorvane");
    // an open database is named in the caption; without one it is "Dorvane" again
    openSample();
    // Only the file name goes into the caption, so "/data/work/shop.cdb" gives "shop.cdb -
    // Dorvane".
    window.setDatabasePath(QStringLiteral("/data/work/shop.cdb"));
    EXPECT_EQ(window.windowTitle(), "shop.cdb - Dorvane");
    m_session.closeAll();
    window.setDatabasePath(QString());
    EXPECT_EQ(window.windowTitle(), "Dorvane");
    ASSERT_EQ(window.tabBar()->count(), 4);
    const QStringList titles = {"Dbase", "Results", "Queries", "Forms"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(window.tabBar()->tabText(i), titles[i]);
    EXPECT_EQ(window.tabBar()->shape(), QTabBar::RoundedSouth);
    // The tab bar sits below the page: the top of the bar is greater than the bottom of the page.
    EXPECT_GT(window.tabBar()->geometry().top(), window.page()->geometry().bottom());
    EXPECT_EQ(window.currentPage(), MainWindow::Dbase);
}

TEST_F(MainWindowTest, WithoutDatabaseEveryOtherTabSendsBackToDbase)
{
    MainWindow &window = openWindow();
    QWidget *dbase = window.page();
    // One answer is readied for each refused tab, so three taps make three prompts.
    for (int tab : {1, 2, 3}) {
        m_dialogs.answerMessage();
        tapTab(tab);
        EXPECT_EQ(window.currentPage(), MainWindow::Dbase);
        EXPECT_EQ(window.tabBar()->currentIndex(), 0);
        // The refusal keeps the same Dbase widget rather than rebuilding it.
        EXPECT_EQ(window.page(), dbase) << "the Dbase page stays as it was";
    }
    ASSERT_EQ(m_dialogs.prompts().size(), 3);
    EXPECT_EQ(m_dialogs.messages().first(),
              "No DB Open!|Please open or create a database first.  These commands can be found in the File menu.");
    EXPECT_EQ(m_dialogs.prompts().first().icon, MsgIcon::Exclamation);
}

TEST_F(MainWindowTest, ResultsTabNeedsAnOpeningSource)
{
    openSample();
    MainWindow &window = openWindow();

    m_dialogs.answerMessage();
    // No results source has been set yet, so the Results tab is refused.
    tapTab(MainWindow::Results);
    EXPECT_EQ(window.currentPage(), MainWindow::Dbase);
    EXPECT_EQ(m_dialogs.messages(), QStringList{"Error!|Please select a table or run a query first!"});
    m_dialogs.clear();

    // A table deleted since it was chosen.
    window.setResultsSource(QStringLiteral("Gone"), QStringLiteral("SELECT * FROM [Gone]"),
                            QStringLiteral("SELECT * FROM [Gone]"));
    m_dialogs.answerMessage();
    tapTab(MainWindow::Results);
    EXPECT_EQ(window.currentPage(), MainWindow::Dbase);
    EXPECT_EQ(window.tabBar()->currentIndex(), 0);
    EXPECT_EQ(m_dialogs.messages(), QStringList{"Error!|Error loading recordset!"});
    EXPECT_EQ(m_dialogs.prompts().first().icon, MsgIcon::Stop);
    m_dialogs.clear();

    window.setResultsSource(QStringLiteral("Contacts"), QStringLiteral("SELECT * FROM [Contacts]"),
                            QStringLiteral("SELECT * FROM [Contacts]"));
    tapTab(MainWindow::Results);
    EXPECT_EQ(window.currentPage(), MainWindow::Results);
    EXPECT_EQ(window.tabBar()->currentIndex(), 1);
    // The source is opened only as a check and is expected to be closed again afterwards.
    EXPECT_FALSE(m_session.results().isOpen()) << "the test recordset is closed again";

    tapTab(MainWindow::Queries);
    EXPECT_EQ(window.currentPage(), MainWindow::Queries);
    tapTab(MainWindow::Forms);
    EXPECT_EQ(window.currentPage(), MainWindow::Forms);
    tapTab(MainWindow::Dbase);
    EXPECT_EQ(window.currentPage(), MainWindow::Dbase);
}

TEST_F(MainWindowTest, StartRequestOpensResultsInItsViewMode)
{
    openSample();
    StartupRequest request;
    request.startPage = MainWindow::Results;
    request.tableName = QStringLiteral("Contacts");
    request.sourceSql = request.unfilteredSql = QStringLiteral("SELECT * FROM [Contacts]");
    request.singleRecord = true;
    MainWindow &window = openWindow(request);
    EXPECT_EQ(window.currentPage(), MainWindow::Results);
    EXPECT_EQ(window.viewMode(), 2);
    const StartupRequest kept = window.state();
    EXPECT_EQ(kept.tableName, "Contacts");
    EXPECT_EQ(kept.sourceSql, request.sourceSql);
    EXPECT_TRUE(kept.singleRecord);
}

TEST_F(MainWindowTest, EveryPageHasHelpAndExitWithItsAnchor)
{
    openSample();
    MainWindow &window = openWindow();
    window.setResultsSource(QStringLiteral("Orders"), QStringLiteral("SELECT * FROM [Orders]"),
                            QStringLiteral("SELECT * FROM [Orders]"));
    // Anchors are listed in tab order: Dbase, Results, Queries, Forms.
    const QStringList anchors = {"DBTAB_TABLESTAB", "RESULTTAB", "QUERYTAB", "FORMTAB"};
    for (int page = 0; page < 4; ++page) {
        window.showPage(page, 1);
        ASSERT_EQ(window.currentPage(), page);
        ASSERT_NE(window.findCommand(MainWindow::CmdExit), nullptr) << page;
        ASSERT_NE(window.findCommand(MainWindow::CmdHelpContents), nullptr) << page;
        QAction *help = window.findCommand(MainWindow::CmdHelpCurrent);
        ASSERT_NE(help, nullptr) << page;
        EXPECT_EQ(help->text(), "Help on Current Screen");
        help->trigger();
        window.findCommand(MainWindow::CmdHelpContents)->trigger();
    }
    // Each page fires its own anchor and then the contents anchor, so the two alternate.
    EXPECT_EQ(m_anchors, QStringList({"DBTAB_TABLESTAB", "Main_Contents", "RESULTTAB", "Main_Contents",
                                      "QUERYTAB", "Main_Contents", "FORMTAB", "Main_Contents"}));
    window.findCommand(MainWindow::CmdExit)->trigger();
    EXPECT_EQ(window.result(), int(MainWindow::ResultExit));
}

TEST_F(MainWindowTest, PageFactoriesReplaceBuiltInPages)
{
    openSample();
    // The Queries factory supplies its own widget; its helpAnchor property is what Help on Current
    // Screen reports, and the menu action whose data is 32940 must be found by findCommand.
    MainWindow::setPageFactory(MainWindow::Queries, [](MainWindow *, QWidget *parent) {
        auto *page = new QWidget(parent);
        page->setProperty("helpAnchor", QStringLiteral("QUERY_EDITOR"));
        auto *file = new QMenu(QStringLiteral("File"), page);
        file->addAction(QStringLiteral("Import From File..."))->setData(32940);
        page->addAction(file->menuAction());
        page->addAction((new QMenu(QStringLiteral("Query"), page))->menuAction());
        return page;
    });
    // A factory that returns null makes the tab fail: the test expects an error message, a hidden
    // window and a Rejected result.
    MainWindow::setPageFactory(MainWindow::Forms, [](MainWindow *, QWidget *) { return nullptr; });
    MainWindow &window = openWindow();

    tapTab(MainWindow::Queries);
    ASSERT_EQ(window.currentPage(), MainWindow::Queries);
    ASSERT_NE(window.findCommand(32940), nullptr);
    window.findCommand(MainWindow::CmdHelpCurrent)->trigger();
    EXPECT_EQ(m_anchors, QStringList{"QUERY_EDITOR"});

    m_dialogs.answerMessage();
    tapTab(MainWindow::Forms);
    EXPECT_EQ(m_dialogs.messages(), QStringList{"Error!|Error creating object!  DOR will now quit"});
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), int(QDialog::Rejected));
}

// runForm should close the window with ResultRunForm and keep the form request for whoever reads
// it afterwards.
TEST_F(MainWindowTest, RunFormClosesWithItsResultAndKeepsTheRequest)
{
    MainWindow &window = openWindow();
    FormRequest form;
    form.formName = QStringLiteral("Entry");
    window.runForm(form);
    EXPECT_EQ(window.result(), int(MainWindow::ResultRunForm));
    EXPECT_EQ(window.formRequest().formName, "Entry");
}

} // namespace
