/*
 * Holds one page widget at a time above a four-tab bar at the bottom, with a menu bar built from
 * the menus the page brings. Page factories and the help handler live in file-level statics, so a
 * replacement applies to every window made after it is set; an empty factory falls back to the
 * built-in page. Every page switch runs destroyPage, createPage, installMenus and selectTab in
 * that order, and tab clicks are checked for an open database first. Exit and Run Form end the
 * modal loop with a result code; runForm stores its request first.
 */
#include "MainWindow.h"

#include "CDBConnection.h"
#include "DatabaseFileMenu.h"
#include "DatabaseSession.h"
#include "DbasePage.h"
#include "DialogService.h"
#include "HelpBrowser.h"
#include "PlaceholderPage.h"
#include "Recordset.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QVBoxLayout>

#include <array>

namespace {

// One slot per tab, indexed by Page; an empty function means builtInPage is used for that tab.
std::array<MainWindow::PageFactory, 4> g_factories;
MainWindow::HelpHandler g_helpHandler;

// Fallback help anchors indexed by Page, used when the page sets no "helpAnchor" property.
const char *const kDefaultAnchors[] = {"DBTAB_TABLESTAB", "RESULTTAB", "QUERYTAB", "FORMTAB"};

QWidget *builtInPage(int index, MainWindow *window, QWidget *parent)
{
    switch (index) {
    case MainWindow::Dbase:
        return new DbasePage(window, parent);
    case MainWindow::Results:
        return new PlaceholderPage(
            QStringLiteral("Results\n\nThe rows of the chosen table or query will be shown here, "
                           "as a table or one record at a time."),
            QStringLiteral("Table"), QString::fromLatin1(kDefaultAnchors[1]), parent);
    case MainWindow::Queries:
        return new PlaceholderPage(
            QStringLiteral("Queries\n\nThe stored queries of this database will be listed here, "
                           "to run, edit and create them."),
            QStringLiteral("File"), QString::fromLatin1(kDefaultAnchors[2]), parent);
    case MainWindow::Forms:
        return new PlaceholderPage(
            QStringLiteral("Forms\n\nThe forms of this database will be listed here, "
                           "to open and design them."),
            QStringLiteral("File"), QString::fromLatin1(kDefaultAnchors[3]), parent);
    default:
        return nullptr;
    }
}

// Searches submenus depth first; an action that carries a submenu is never returned itself, only
// searched.
QAction *findInMenu(QMenu *menu, int id)
{
    for (QAction *action : menu->actions()) {
        if (action->data().toInt() == id && !action->menu())
            return action;
        if (action->menu()) {
            if (QAction *found = findInMenu(action->menu(), id))
                return found;
        }
    }
    return nullptr;
}

} // namespace

void MainWindow::setPageFactory(int index, PageFactory factory)
{
    // Indexes outside 0 to 3 are ignored silently.
    if (index >= 0 && index < int(g_factories.size()))
        g_factories[size_t(index)] = std::move(factory);
}

void MainWindow::setHelpHandler(HelpHandler handler)
{
    g_helpHandler = std::move(handler);
}

MainWindow::MainWindow(DatabaseSession &session, const StartupRequest &request, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_databasePath(request.databasePath)
    , m_tableName(request.tableName)
    , m_sourceSql(request.sourceSql)
    , m_unfilteredSql(request.unfilteredSql)
    , m_viewMode(request.singleRecord ? 2 : (request.viewMode == 2 ? 2 : 1))
    , m_startedSingleRecord(request.singleRecord)
    , m_formsRow(request.formsRow)
    , m_queriesRow(request.queriesRow)
    , m_formObjectIndex(request.formObjectIndex)
{
    setWindowTitle(QStringLiteral("Dorvane"));
    setObjectName(QStringLiteral("MainWindow"));
    setSizeGripEnabled(true);
    resize(480, 600);
    // Page switches run inside showPage, and the first page is shown before the constructor
    // returns.
    m_session.connection().setReporting(true);

    m_menuBar = new QMenuBar(this);
    m_menuBar->setNativeMenuBar(false);
    m_tabBar = new QTabBar(this);
    m_tabBar->setShape(QTabBar::RoundedSouth);
    m_tabBar->setExpanding(false);
    for (const char *title : {"Dbase", "Results", "Queries", "Forms"})
        m_tabBar->addTab(QString::fromLatin1(title));
    connect(m_tabBar, &QTabBar::currentChanged, this, [this](int index) { onTabChosen(index); });

    // The menu bar sits above the page area, which takes all spare height (stretch 1), and the tab
    // bar sits below it.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menuBar);
    m_pageLayout = new QVBoxLayout;
    m_pageLayout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_pageLayout, 1);
    layout->addWidget(m_tabBar);

    // A view mode is passed only for a Results start page; 0 elsewhere keeps m_viewMode as the
    // constructor set it.
    showPage(request.startPage, request.startPage == Results ? m_viewMode : 0);
}

MainWindow::~MainWindow()
{
    destroyPage();
}

bool MainWindow::isDatabaseOpen() const
{
    return m_session.isOpen();
}

StartupRequest MainWindow::state() const
{
    StartupRequest request;
    // Before any page has been shown, m_currentPage is -1, which is reported as Dbase.
    request.startPage = m_currentPage < 0 ? Dbase : m_currentPage;
    request.databasePath = m_databasePath;
    request.sourceSql = m_sourceSql;
    request.unfilteredSql = m_unfilteredSql;
    request.tableName = m_tableName;
    request.singleRecord = m_viewMode == 2;
    request.viewMode = m_viewMode;
    request.formsRow = m_formsRow;
    request.queriesRow = m_queriesRow;
    request.formObjectIndex = m_formObjectIndex;
    return request;
}

void MainWindow::setDatabasePath(const QString &path)
{
    m_databasePath = path;
}

void MainWindow::setResultsSource(const QString &tableName, const QString &sql, const QString &unfilteredSql)
{
    m_tableName = tableName;
    m_sourceSql = sql;
    m_unfilteredSql = unfilteredSql;
}

void MainWindow::clearResultsSource()
{
    setResultsSource(QString(), QString(), QString());
}

void MainWindow::onTabChosen(int index)
{
    // m_selectingTab is set while selectTab moves the bar itself, so the currentChanged it emits
    // is not treated as a user choice.
    if (m_selectingTab || index == m_currentPage)
        return;
    if (index != Dbase && !isDatabaseOpen()) {
        DialogService::instance().messageBox(
            QStringLiteral("Please open or create a database first.  These commands can be found in the File menu."),
            QStringLiteral("No DB Open!"), MsgIcon::Exclamation);
        // If Dbase is already showing, only the tab highlight is moved back; from another page
        // (the database is no longer open), the Dbase page is rebuilt.
        if (m_currentPage == Dbase)
            selectTab(Dbase);
        else
            showPage(Dbase);
        return;
    }
    postShowPage(index);
}

void MainWindow::postShowPage(int index, int viewMode)
{
    // Queued, so the page that called is destroyed only after its own handler has returned.
    QMetaObject::invokeMethod(this, [this, index, viewMode] { showPage(index, viewMode); },
                              Qt::QueuedConnection);
}

bool MainWindow::prepareResults(int viewMode)
{
    // Neither a table nor a query has been chosen, so there is nothing to show.
    if (m_tableName.isEmpty() && m_sourceSql.isEmpty()) {
        DialogService::instance().messageBox(QStringLiteral("Please select a table or run a query first!"),
                                             QStringLiteral("Error!"));
        return false;
    }
    // Open the source once before building the page, so a table deleted meanwhile or a
    // broken query sends the user back instead of showing an empty page.
    Recordset &results = m_session.results();
    if (!results.openQuietly(m_sourceSql)) {
        DialogService::instance().messageBox(QStringLiteral("Error loading recordset!"),
                                             QStringLiteral("Error!"), MsgIcon::Stop);
        return false;
    }
    // Opened only as a check and closed again at once.
    results.close();
    // viewMode 0 (or any other value) keeps the current mode.
    if (viewMode == 1 || viewMode == 2)
        m_viewMode = viewMode;
    return true;
}

void MainWindow::showPage(int index, int viewMode)
{
    if (index < Dbase || index > Forms)
        index = Dbase;
    // A failed Results check falls back to the Dbase page instead of leaving the old page in
    // place.
    if (index == Results && !prepareResults(viewMode))
        index = Dbase;

    destroyPage();
    QWidget *page = createPage(index);
    if (!page) {
        DialogService::instance().messageBox(QStringLiteral("Error creating object!  DOR will now quit"),
                                             QStringLiteral("Error!"), MsgIcon::Stop);
        // A page that cannot be made ends the whole window with Rejected, after the old page has
        // already been destroyed.
        done(QDialog::Rejected);
        return;
    }
    m_page = page;
    m_currentPage = index;
    m_pageLayout->addWidget(page);
    installMenus();
    selectTab(index);
    page->show();
    page->raise();
    page->setFocus();
    emit pageShown(index);
}

QWidget *MainWindow::createPage(int index)
{
    const PageFactory &factory = g_factories[size_t(index)];
    return factory ? factory(this, this) : builtInPage(index, this, this);
}

void MainWindow::destroyPage()
{
    if (!m_page)
        return;
    // The menu bar is emptied before the page and the menus parented to it are deleted.
    m_menuBar->clear();
    m_pageLayout->removeWidget(m_page);
    delete m_page;
    m_page = nullptr;
}

void MainWindow::installMenus()
{
    m_menuBar->clear();
    QMenu *first = nullptr;
    QMenu *file = nullptr;
    // Only page actions that carry a QMenu become menu-bar menus, in the page's order; the first
    // one receives Help and Exit.
    for (QAction *action : m_page->actions()) {
        if (!action->menu())
            continue;
        m_menuBar->addAction(action);
        if (!first)
            first = action->menu();
        if (!file && action->menu()->title() == QLatin1String("File"))
            file = action->menu();
    }
    // Every other page has a File menu with the Dbase page's database commands.
    if (m_currentPage != Dbase) {
        if (!file) {
            file = new QMenu(QStringLiteral("File"), m_page);
            // Inserting before action 0 puts File at the front; with an empty bar, value returns
            // nullptr and the menu is appended.
            m_menuBar->insertMenu(m_menuBar->actions().value(0, nullptr), file);
        }
        DatabaseFileMenu::fill(file, this);
        // On pages other than Dbase, Help and Exit always go into File, even when another menu
        // comes first.
        first = file;
    }
    if (!first) {
        // Parented to the page, so it is deleted with it in destroyPage.
        first = new QMenu(QStringLiteral("File"), m_page);
        m_menuBar->addMenu(first);
    }
    appendStandardCommands(first);
}

void MainWindow::appendStandardCommands(QMenu *menu)
{
    // The separator is skipped on an empty menu, such as a placeholder page's, so the menu does
    // not open with a line.
    if (!menu->isEmpty())
        menu->addSeparator();
    QMenu *help = menu->addMenu(QStringLiteral("Help"));
    QAction *current = help->addAction(QStringLiteral("Help on Current Screen"));
    // The command identifier in data() is what findCommand and findInMenu match.
    current->setData(int(CmdHelpCurrent));
    connect(current, &QAction::triggered, this, [this] { helpOnCurrentScreen(); });
    QAction *contents = help->addAction(QStringLiteral("Help Contents"));
    contents->setData(int(CmdHelpContents));
    connect(contents, &QAction::triggered, this, [this] { helpContents(); });
    menu->addSeparator();
    QAction *exit = menu->addAction(QStringLiteral("Exit"));
    exit->setData(int(CmdExit));
    connect(exit, &QAction::triggered, this, [this] { exitProgram(); });
}

void MainWindow::selectTab(int index)
{
    m_selectingTab = true;
    m_tabBar->setCurrentIndex(index);
    m_selectingTab = false;
}

QAction *MainWindow::findCommand(int id) const
{
    // Top-level actions without a submenu are matched directly; menus are searched recursively.
    for (QAction *action : m_menuBar->actions()) {
        if (action->menu()) {
            if (QAction *found = findInMenu(action->menu(), id))
                return found;
        } else if (action->data().toInt() == id) {
            return action;
        }
    }
    return nullptr;
}

QString MainWindow::helpAnchor() const
{
    if (m_page) {
        // A page's own "helpAnchor" property takes precedence over the per-tab default.
        const QString anchor = m_page->property("helpAnchor").toString();
        if (!anchor.isEmpty())
            return anchor;
    }
    const int index = m_currentPage < 0 ? Dbase : m_currentPage;
    return QString::fromLatin1(kDefaultAnchors[index]);
}

void MainWindow::showHelp(const QString &anchor)
{
    // The installed handler replaces HelpBrowser entirely.
    if (g_helpHandler)
        g_helpHandler(anchor, this);
    else
        HelpBrowser::showHelp(anchor, this);
}

void MainWindow::helpOnCurrentScreen()
{
    showHelp(helpAnchor());
}

void MainWindow::helpContents()
{
    showHelp(QStringLiteral("Main_Contents"));
}

void MainWindow::exitProgram()
{
    done(ResultExit);
}

void MainWindow::runForm(const FormRequest &request)
{
    // Stored before done() so the caller can read formRequest() once exec() has returned
    // ResultRunForm.
    m_formRequest = request;
    done(ResultRunForm);
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape would end the whole program through the dialog's reject.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}
