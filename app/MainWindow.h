#pragma once

#include "FormRequest.h"
#include "StartupRequest.h"

#include <QDialog>
#include <QString>

#include <functional>

class DatabaseSession;
class QMenu;
class QMenuBar;
class QTabBar;
class QVBoxLayout;

// The main window: one page at a time above a row of four tabs (Dbase, Results, Queries,
// Forms), the menus the page brings, and the help commands. It is run modally and ends
// with a result: 12 runs a form on its own, 13 re-creates the window, 11 or less ends.
//
// Pages are plain widgets made by a factory per tab, so other folders can supply theirs.
// A page brings its menu-bar menus as actions carrying a QMenu (QWidget::addAction of
// menu->menuAction()); the window appends Help and Exit to the first of them. A page may
// name its help anchor in the dynamic property "helpAnchor".
class MainWindow : public QDialog {
    Q_OBJECT
public:
    enum Page { Dbase = 0, Results = 1, Queries = 2, Forms = 3 };
    enum Result { ResultExit = 1, ResultRunForm = 12, ResultRecreate = 13 };
    enum Command { CmdHelpCurrent = 32791, CmdHelpContents = 32792, CmdExit = 32779 };

    // Makes the page widget of one tab; nullptr means it could not be made.
    using PageFactory = std::function<QWidget *(MainWindow *window, QWidget *parent)>;
    // Replaces the factory of one tab (0 to 3) for every main window made afterwards;
    // an empty function restores the built-in page.
    static void setPageFactory(int index, PageFactory factory);

    // Shows the help browser; tests replace it to see the anchor.
    using HelpHandler = std::function<void(const QString &anchor, QWidget *parent)>;
    static void setHelpHandler(HelpHandler handler);

    MainWindow(DatabaseSession &session, const StartupRequest &request, QWidget *parent = nullptr);
    ~MainWindow() override;

    DatabaseSession &session() const { return m_session; }
    bool isDatabaseOpen() const;

    // The window's kept state, handed back to the start-up loop when it closes.
    StartupRequest state() const;

    int currentPage() const { return m_currentPage; }
    QWidget *page() const { return m_page; }
    QMenuBar *menuBar() const { return m_menuBar; }
    QTabBar *tabBar() const { return m_tabBar; }

    QString databasePath() const { return m_databasePath; }
    void setDatabasePath(const QString &path);

    // The source of the Results page.
    QString tableName() const { return m_tableName; }
    QString sourceSql() const { return m_sourceSql; }
    QString unfilteredSql() const { return m_unfilteredSql; }
    void setResultsSource(const QString &tableName, const QString &sql, const QString &unfilteredSql);
    void clearResultsSource();
    // 1 table view, 2 single-record view.
    int viewMode() const { return m_viewMode; }
    void setViewMode(int mode) { m_viewMode = mode == 2 ? 2 : 1; }
    bool startedSingleRecord() const { return m_startedSingleRecord; }
    int formsRow() const { return m_formsRow; }
    void setFormsRow(int row) { m_formsRow = row; }
    int queriesRow() const { return m_queriesRow; }
    void setQueriesRow(int row) { m_queriesRow = row; }

    // Replaces the page by the page of index; viewMode 0 keeps the Results page's mode.
    void showPage(int index, int viewMode = 0);
    // The same, carried out once control returns to the event loop (pages call this
    // from their own handlers, as the page is destroyed by the switch).
    void postShowPage(int index, int viewMode = 0);

    // Closes the window so that the form runs in a window of its own.
    void runForm(const FormRequest &request);
    FormRequest formRequest() const { return m_formRequest; }

    QString helpAnchor() const;
    void helpOnCurrentScreen();
    void helpContents();
    void exitProgram();

    // The action with a command identifier anywhere in the menu bar, or nullptr.
    QAction *findCommand(int id) const;

signals:
    void pageShown(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onTabChosen(int index);
    bool prepareResults(int viewMode);
    QWidget *createPage(int index);
    void destroyPage();
    void installMenus();
    void appendStandardCommands(QMenu *menu);
    void selectTab(int index);
    void showHelp(const QString &anchor);
    void updateTitle();

    DatabaseSession &m_session;
    QMenuBar *m_menuBar = nullptr;
    QVBoxLayout *m_pageLayout = nullptr;
    QTabBar *m_tabBar = nullptr;
    QWidget *m_page = nullptr;
    int m_currentPage = -1;
    bool m_selectingTab = false;

    QString m_databasePath;
    QString m_tableName;
    QString m_sourceSql;
    QString m_unfilteredSql;
    int m_viewMode = 1;
    bool m_startedSingleRecord = false;
    int m_formsRow = -1;
    int m_queriesRow = -1;
    int m_formObjectIndex = -1;
    FormRequest m_formRequest;
};
