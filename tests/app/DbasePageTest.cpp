/*
 * Drives the database page of a MainWindow built over a shared DatabaseSession, through its menu
 * commands and public methods. Each dialog the page raises is answered by the scripted dialog
 * service, so every answer is queued before the action that asks for it, and the recorded prompts
 * and messages are checked afterwards. Results are checked in the page's widgets, in the settings,
 * in the open session and, for files, through fresh connections. m_dialogs.clear() is called
 * between steps so that later checks see only the prompts of the next step.
 */
#include "AppFixture.h"
#include "CDBConnection.h"
#include "DatabaseSession.h"
#include "DbasePage.h"
#include "MainWindow.h"
#include "Recordset.h"
#include "TableListWidget.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>

namespace {

const QString kNoDatabase = QStringLiteral("Create/open a database from the File menu");

class DbasePageTest : public AppFixture {
protected:
    void TearDown() override
    {
        // The window goes first, while the designer factory and settings it may use still exist;
        // the factory is reset because a test's factory can capture its own local variables by
        // reference.
        m_window.reset();
        DbasePage::setDesignerFactory(nullptr);
        AppFixture::TearDown();
    }

    DbasePage &openPage(const StartupRequest &request = StartupRequest())
    {
        // Each call builds a new window, shows it and returns its page; the request decides the
        // page's initial choices.
        m_window = std::make_unique<MainWindow>(m_session, request);
        m_window->show();
        auto *page = qobject_cast<DbasePage *>(m_window->page());
        // EXPECT rather than ASSERT, because ASSERT macros need a function that returns void.
        EXPECT_NE(page, nullptr);
        return *page;
    }

    DbasePage &page() const { return *qobject_cast<DbasePage *>(m_window->page()); }

    void trigger(int id)
    {
        QAction *action = page().command(id);
        // The id is printed with a failure to tell which command was missing.
        ASSERT_NE(action, nullptr) << id;
        action->trigger();
    }

    void openThroughMenu(const QString &path)
    {
        m_dialogs.answerFile(path);
        trigger(DbasePage::CmdOpenDatabase);
    }

    bool commandsEnabled()
    {
        // Close Database, Import CSV and Delete Database must share one enabled state; the
        // returned value is that state.
        const bool close = page().command(DbasePage::CmdCloseDatabase)->isEnabled();
        EXPECT_EQ(page().command(DbasePage::CmdImportCsv)->isEnabled(), close);
        EXPECT_EQ(page().command(DbasePage::CmdDeleteDatabase)->isEnabled(), close);
        return close;
    }

    QStringList recentTexts()
    {
        QStringList texts;
        // The four recent-database menu entries; with nothing remembered the first reads "Recent
        // DBs Used" and the others "-".
        for (int i = 0; i < 4; ++i)
            texts << page().command(DbasePage::CmdRecentFirst + i)->text();
        return texts;
    }

    DatabaseSession m_session;
    std::unique_ptr<MainWindow> m_window;
};

TEST_F(DbasePageTest, StartsEmptyWithDatabaseCommandsDisabled)
{
    DbasePage &p = openPage();
    EXPECT_EQ(p.pathField()->text(), kNoDatabase);
    EXPECT_EQ(p.selectedLabel()->text(), "Selected Table: <none>");
    EXPECT_EQ(p.tableList()->topLevelItemCount(), 0);
    EXPECT_EQ(p.tableList()->headerItem()->text(0), "Table");
    EXPECT_EQ(p.tableList()->emptyText(), "No Tables");
    EXPECT_FALSE(commandsEnabled());
    EXPECT_EQ(recentTexts(), QStringList({"Recent DBs Used", "-", "-", "-"}));
    EXPECT_FALSE(p.command(DbasePage::CmdRecentFirst)->isEnabled());
    EXPECT_EQ(p.loadChoice()->count(), 3);
    EXPECT_EQ(p.loadChoice()->currentText(), "View Table");
    EXPECT_EQ(p.subTabs()->tabText(0), "Tables");
    EXPECT_EQ(p.subTabs()->tabText(1), "Fields");
}

TEST_F(DbasePageTest, InitialLoadChoiceFollowsSingleRecordRequest)
{
    StartupRequest request;
    request.singleRecord = true;
    // A single-record request selects the single-record load choice instead of "View Table".
    EXPECT_EQ(openPage(request).loadChoice()->currentText(), "Single Record (one record on screen)");
}

TEST_F(DbasePageTest, OpenShowsTablesWithoutSystemTablesAndRemembersPath)
{
    // A lower-case msys name and an upper-case DSYSDOR name are both hidden, while "msy", which
    // only starts like one, stays in the list.
    const QString path = makeDatabase(
        QStringLiteral("shop.cdb"),
        {QStringLiteral("CREATE TABLE [Contacts] ('ID' int)"), QStringLiteral("CREATE TABLE [msysOwn] ('ID' int)"),
         QStringLiteral("CREATE TABLE [DSYSDORthing] ('ID' int)"), QStringLiteral("CREATE TABLE [msy] ('ID' int)")});
    DbasePage &p = openPage();
    openThroughMenu(path);
    ASSERT_EQ(m_dialogs.prompts().size(), 1);
    EXPECT_EQ(m_dialogs.prompts().first().title, "DOR - Open");
    EXPECT_EQ(m_dialogs.prompts().first().filter, "Database files (*.cdb)|*.cdb||");

    EXPECT_EQ(p.tableNames(), QStringList({"Contacts", "msy"}));
    EXPECT_EQ(p.pathField()->text(), path);
    EXPECT_EQ(m_window->databasePath(), path);
    EXPECT_EQ(m_window->windowTitle(), "shop.cdb - Dorvane");
    EXPECT_TRUE(commandsEnabled());
    EXPECT_EQ(setting("Recent/1").toString(), path);
    EXPECT_EQ(p.command(DbasePage::CmdRecentFirst)->text(), RecentList::shortenPath(path));
    // The stored-query table was made on opening.
    EXPECT_EQ(m_session.connection().execute(QStringLiteral("SELECT * FROM dSysDorvaneProcs_DoNoEdit")), 0);

    p.tableList()->setCurrentItem(p.tableList()->topLevelItem(0));
    EXPECT_EQ(p.selectedLabel()->text(), "Selected Table: Contacts");

    // Closing resets the path, the selection, the list, the commands and the window title.
    trigger(DbasePage::CmdCloseDatabase);
    EXPECT_FALSE(m_session.isOpen());
    EXPECT_EQ(p.pathField()->text(), kNoDatabase);
    EXPECT_EQ(p.selectedLabel()->text(), "Selected Table: <none>");
    EXPECT_TRUE(p.tableNames().isEmpty());
    EXPECT_FALSE(commandsEnabled());
    EXPECT_TRUE(m_window->databasePath().isEmpty());
    EXPECT_EQ(m_window->windowTitle(), "Dorvane");
}

TEST_F(DbasePageTest, FileThatIsNotADatabaseCannotBeLoaded)
{
    const QString path = pathOf(QStringLiteral("notes.cdb"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("just some text, not a database\n");
    file.close();

    DbasePage &p = openPage();
    m_dialogs.answerFile(path);
    // The error message raised by the failed load needs its own queued answer after the file
    // answer.
    m_dialogs.answerMessage();
    trigger(DbasePage::CmdOpenDatabase);
    EXPECT_EQ(m_dialogs.messages(), QStringList{"Error!|Cannot load database"});
    EXPECT_EQ(m_dialogs.prompts().last().icon, MsgIcon::Stop);
    EXPECT_FALSE(m_session.isOpen());
    EXPECT_EQ(p.pathField()->text(), kNoDatabase);
    EXPECT_FALSE(commandsEnabled());
    // Read back to prove the failed load left the file's bytes untouched.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("just some text, not a database\n")) << "the file is left as it was";
}

TEST_F(DbasePageTest, RecentListKeepsFourMovesReopenedAndDropsMissing)
{
    QStringList paths;
    for (int i = 1; i <= 5; ++i)
        paths << makeDatabase(QStringLiteral("db%1.cdb").arg(i));
    openPage();
    for (int i = 0; i < 4; ++i)
        openThroughMenu(paths[i]);
    // The newest path is Recent/1, so after four opens the first one is Recent/4.
    EXPECT_EQ(setting("Recent/4").toString(), paths[0]);

    // The fifth drops the oldest from the menu and from the settings.
    openThroughMenu(paths[4]);
    // After the fifth open the list is db5, db4, db3, db2: db1 has gone from both the menu and the
    // settings.
    EXPECT_EQ(setting("Recent/1").toString(), paths[4]);
    EXPECT_EQ(setting("Recent/4").toString(), paths[1]);
    EXPECT_FALSE(recentTexts().contains(RecentList::shortenPath(paths[0])));

    // Opening one already listed moves it to the top.
    page().chooseRecent(2);   // paths[2]
    EXPECT_EQ(m_window->databasePath(), paths[2]);
    EXPECT_EQ(page().recentList().paths(), QStringList({paths[2], paths[4], paths[3], paths[1]}));

    // A listed file that has gone is removed when chosen.
    QFile::remove(paths[3]);
    m_dialogs.answerMessage();
    // Entry 2 is now paths[3], whose file was just removed: it is dropped, the list shrinks to
    // three and Recent/4 is emptied.
    page().chooseRecent(2);
    EXPECT_EQ(m_dialogs.messages(), QStringList{"File not found|Database does not exist!"});
    EXPECT_EQ(m_dialogs.prompts().last().icon, MsgIcon::Exclamation);
    EXPECT_EQ(page().recentList().paths(), QStringList({paths[2], paths[4], paths[1]}));
    EXPECT_EQ(setting("Recent/3").toString(), paths[1]);
    EXPECT_EQ(setting("Recent/4").toString(), "");
    EXPECT_EQ(recentTexts().last(), "-");
    EXPECT_EQ(m_window->databasePath(), paths[2]) << "the open database stays open";

    trigger(DbasePage::CmdClearRecent);
    EXPECT_EQ(recentTexts(), QStringList({"Recent DBs Used", "-", "-", "-"}));
    EXPECT_EQ(setting("Recent/1").toString(), "");
}

TEST_F(DbasePageTest, LoadLastOptionIsWrittenBothWays)
{
    DbasePage &p = openPage();
    QAction *loadLast = p.command(DbasePage::CmdLoadLast);
    EXPECT_TRUE(loadLast->isChecked());
    loadLast->trigger();
    EXPECT_FALSE(loadLast->isChecked());
    // The option is stored as 0 or 1, following the checked state of the action each time it is
    // triggered.
    EXPECT_EQ(setting("Recent/LoadLast").toInt(), 0);
    loadLast->trigger();
    EXPECT_EQ(setting("Recent/LoadLast").toInt(), 1);
}

TEST_F(DbasePageTest, CreateDatabaseOverTheOpenOneReplacesIt)
{
    const QString path = makeSampleDatabase(QStringLiteral("shop.cdb"));
    DbasePage &p = openPage();
    openThroughMenu(path);
    ASSERT_EQ(p.tableNames().size(), 2);

    // Answering the open database's own path replaces it with a new empty database at the same
    // place.
    m_dialogs.answerFile(path);
    trigger(DbasePage::CmdCreateDatabase);
    EXPECT_EQ(m_dialogs.prompts().last().title, "DOR - Create New");
    EXPECT_EQ(m_dialogs.prompts().last().filter, "Database file (*.cdb)|*.cdb||");
    EXPECT_TRUE(m_session.isOpen());
    EXPECT_EQ(m_window->databasePath(), path);
    EXPECT_TRUE(p.tableNames().isEmpty());
    EXPECT_TRUE(tablesOf(path).isEmpty());

    // Cancel in the dialog changes nothing.
    m_dialogs.answerFile(QString());
    trigger(DbasePage::CmdCreateDatabase);
    EXPECT_EQ(m_window->databasePath(), path);
}

TEST_F(DbasePageTest, DeleteDatabaseAsksTwice)
{
    const QString path = makeSampleDatabase(QStringLiteral("shop.cdb"));
    DbasePage &p = openPage();
    openThroughMenu(path);

    m_dialogs.answerMessage(MsgAnswer::Yes);
    // Yes to the first question and No to the second: nothing is deleted.
    m_dialogs.answerMessage(MsgAnswer::No);
    trigger(DbasePage::CmdDeleteDatabase);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(m_session.isOpen());

    m_dialogs.clear();
    m_dialogs.answerMessage(MsgAnswer::Yes);
    m_dialogs.answerMessage(MsgAnswer::Yes);
    trigger(DbasePage::CmdDeleteDatabase);
    EXPECT_EQ(m_dialogs.messages(),
              QStringList({"Delete Database?|Are you sure you want to DELETE the open database?",
                           "Delete Database? Confirmation|The open database will be deleted.\n\nContine?"}));
    // Both questions offer Yes and No, with button 1, No, as the default.
    for (const auto &prompt : m_dialogs.prompts()) {
        EXPECT_EQ(prompt.buttons, MsgButtons::YesNo);
        EXPECT_EQ(prompt.defaultButton, 1) << "No is the default: Enter keeps the database";
    }
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(m_session.isOpen());
    EXPECT_EQ(p.pathField()->text(), kNoDatabase);
}

TEST_F(DbasePageTest, CreateTableAsksAgainAfterRefusedNames)
{
    const QString path = makeSampleDatabase(QStringLiteral("shop.cdb"));
    DbasePage &p = openPage();

    m_dialogs.answerMessage();
    // Without an open database the page refuses before asking for a name.
    p.createTable();
    EXPECT_EQ(m_dialogs.messages(), QStringList{"Database not open|Open or create a database first!"});
    m_dialogs.clear();

    openThroughMenu(path);
    m_dialogs.clear();
    m_dialogs.answerInput(QStringLiteral("Bad.Name"));
    m_dialogs.answerMessage();
    // A name that differs from Contacts only in letter case is refused as taken.
    m_dialogs.answerInput(QStringLiteral("contacts"));
    m_dialogs.answerMessage();
    m_dialogs.answerInput(QString());
    m_dialogs.answerMessage();
    // Surrounding blanks are trimmed, so the table is named "People" and becomes the selection.
    m_dialogs.answerInput(QStringLiteral("  People "));
    p.createTable();

    const auto &prompts = m_dialogs.prompts();
    // Seven prompts: four name inputs, with a message after each of the three refused names, in
    // that order.
    ASSERT_EQ(prompts.size(), 7);
    EXPECT_EQ(prompts[0].title, "New Table: Table Name");
    EXPECT_EQ(prompts[0].text, "Enter Table Name:");
    EXPECT_EQ(prompts[1].text, "Error in Table Name! Table name cannot contain the following characters: "
                               "` . ! \u2019 [ ] \" * ?");
    EXPECT_EQ(prompts[1].icon, MsgIcon::Exclamation);
    EXPECT_EQ(prompts[3].text, "A Table with than name already exists!");
    EXPECT_EQ(prompts[5].text, "Please enter a Table Name");
    EXPECT_EQ(p.tableNames(), QStringList({"Contacts", "Orders", "People"}));
    EXPECT_EQ(p.selectedTable(), "People");

    // The new table has one text field named Field1.
    Recordset rs(&m_session.connection());
    ASSERT_TRUE(rs.openQuietly(QStringLiteral("SELECT * FROM [People]")));
    ASSERT_EQ(rs.fieldCount(), 1);
    EXPECT_EQ(rs.fieldName(0), "Field1");
    // The type code the engine reports for the new field, checked as a number.
    EXPECT_EQ(rs.fieldType(0), 203);
    rs.close();

    m_dialogs.clear();
    // Cancelling the name prompt creates nothing.
    m_dialogs.cancelInput();
    p.createTable();
    EXPECT_EQ(p.tableNames().size(), 3);
}

TEST_F(DbasePageTest, RenameRefusesIllegalNamesBeforeSendingAndMovesColumnSizes)
{
    const QString path = makeSampleDatabase(QStringLiteral("shop.cdb"));
    {
        CDBConnection setup;
        ASSERT_TRUE(setup.open(path));
        // The rows of this table tie a column name to a table; the rename must rewrite the table
        // name of the renamed table's rows only.
        ASSERT_EQ(setup.execute(QStringLiteral("CREATE TABLE [MSysDORFields] ('Name' varchar(255),'Table' varchar(255),'Size' Integer)")), 0);
        ASSERT_EQ(setup.execute(QStringLiteral("INSERT INTO [MSysDORFields] VALUES (\"Name\", \"Contacts\", 1500)")), 0);
        ASSERT_EQ(setup.execute(QStringLiteral("INSERT INTO [MSysDORFields] VALUES (\"Item\", \"Orders\", 900)")), 0);
        setup.close();
    }
    DbasePage &p = openPage();
    openThroughMenu(path);
    m_dialogs.clear();

    // Each of these characters is refused by the page before the engine is asked; every refusal
    // needs its own queued message answer.
    for (const char *bad : {"Con.tacts", "A\"B", "x`y", "Hi!", "it's", "[a]", "a*", "a?"}) {
        m_dialogs.answerMessage();
        EXPECT_FALSE(p.renameTable(QStringLiteral("Contacts"), QString::fromUtf8(bad))) << bad;
    }
    EXPECT_EQ(m_dialogs.messages().first(),
              "Error!|Illegal name!  Table name cannot contain the characters\"`!'[]*?.");
    EXPECT_EQ(p.tableNames(), QStringList({"Contacts", "Orders"}));
    // A name made only of blanks is refused as well.
    EXPECT_FALSE(p.renameTable(QStringLiteral("Contacts"), QStringLiteral("   ")));

    // Renaming through the list label.
    p.selectTable(QStringLiteral("Contacts"));
    p.tableList()->currentItem()->setText(0, QStringLiteral("People"));
    // processEvents lets the edited label reach the page's rename handling before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(p.tableNames(), QStringList({"People", "Orders"}));
    EXPECT_EQ(p.selectedTable(), "People");

    Recordset rs(&m_session.connection());
    ASSERT_TRUE(rs.openQuietly(QStringLiteral("SELECT * FROM [MSysDORFields] WHERE [Name] = \"Name\"")));
    // The Contacts row now names People, while the Orders row below is unchanged.
    EXPECT_EQ(rs.fieldText(QStringLiteral("Table")), "People");
    rs.close();
    ASSERT_TRUE(rs.openQuietly(QStringLiteral("SELECT * FROM [MSysDORFields] WHERE [Name] = \"Item\"")));
    EXPECT_EQ(rs.fieldText(QStringLiteral("Table")), "Orders");
    rs.close();

    // A name that exists: the engine refuses, the label goes back.
    m_dialogs.clear();
    m_dialogs.answerMessage();
    p.tableList()->currentItem()->setText(0, QStringLiteral("Orders"));
    QCoreApplication::processEvents();
    // Only the engine's error is shown, once, and the label is put back to People.
    ASSERT_EQ(m_dialogs.prompts().size(), 1);
    EXPECT_EQ(m_dialogs.prompts().first().title, "Error!");
    EXPECT_EQ(p.tableNames(), QStringList({"People", "Orders"}));
    EXPECT_EQ(p.tableList()->topLevelItem(0)->text(0), "People");
}

TEST_F(DbasePageTest, DeleteTableNeedsSelectionAndConfirmation)
{
    const QString path = makeSampleDatabase(QStringLiteral("shop.cdb"));
    DbasePage &p = openPage();

    m_dialogs.answerMessage();
    p.deleteTable();
    EXPECT_EQ(m_dialogs.messages(), QStringList{"Error!|Please open a databse first!"});
    m_dialogs.clear();

    openThroughMenu(path);
    m_dialogs.clear();
    m_dialogs.answerMessage();
    p.deleteTable();
    EXPECT_EQ(m_dialogs.messages(), QStringList{"Select a Table|Please select a table from the list below first."});
    m_dialogs.clear();

    p.selectTable(QStringLiteral("Orders"));
    // No keeps the table; the question names it in quotes and warns that its data goes with it.
    m_dialogs.answerMessage(MsgAnswer::No);
    p.deleteTable();
    EXPECT_EQ(m_dialogs.messages(),
              QStringList{"Confirm Delete|Are you sure you want to delete table \"Orders\"?\n This will delete all data in the table!"});
    EXPECT_EQ(m_dialogs.prompts().first().buttons, MsgButtons::YesNo);
    EXPECT_EQ(m_dialogs.prompts().first().defaultButton, 1) << "No is the default";
    EXPECT_EQ(p.tableNames().size(), 2);

    m_dialogs.answerMessage(MsgAnswer::Yes);
    p.deleteTable();
    EXPECT_EQ(p.tableNames(), QStringList{"Contacts"});
    // Checked through a fresh connection as well, so the table is gone from the file, and the
    // selection is cleared.
    EXPECT_EQ(tablesOf(path), QStringList{"Contacts"});
    EXPECT_EQ(p.selectedLabel()->text(), "Selected Table: <none>");
}

TEST_F(DbasePageTest, LoadTableSwitchesToResultsOrDesigner)
{
    const QString path = makeSampleDatabase(QStringLiteral("shop.cdb"));
    DbasePage &p = openPage();

    m_dialogs.answerMessage();
    p.loadTable();
    EXPECT_EQ(m_dialogs.messages(), QStringList{"Database not open|Open or create a database first!"});
    m_dialogs.clear();

    openThroughMenu(path);
    m_dialogs.clear();
    m_dialogs.answerMessage();
    p.loadTable();
    EXPECT_EQ(m_dialogs.messages(), QStringList{"Select a Table|Please select a table from the list above first."});
    m_dialogs.clear();

    // Designer without a table, then with one.
    p.loadChoice()->setCurrentIndex(DbasePage::LoadDesign);
    m_dialogs.answerMessage();
    // The designer choice without a selected table is refused and the page stays on the Tables
    // tab.
    p.loadTable();
    EXPECT_EQ(m_dialogs.messages(), QStringList{"Table Designer|Select a table before using the Table Designer"});
    EXPECT_EQ(p.subTabs()->currentIndex(), DbasePage::TablesTab);
    p.selectTable(QStringLiteral("Orders"));
    p.loadTable();
    EXPECT_EQ(p.subTabs()->currentIndex(), DbasePage::FieldsTab);
    // The page's help anchor follows the shown sub-tab.
    EXPECT_EQ(p.property("helpAnchor").toString(), "DBTAB_FIELDSTAB");
    p.showSubTab(DbasePage::TablesTab);
    EXPECT_EQ(p.property("helpAnchor").toString(), "DBTAB_TABLESTAB");

    p.selectTable(QStringLiteral("Contacts"));
    p.loadChoice()->setCurrentIndex(DbasePage::LoadSingleRecord);
    p.loadTable();
    // processEvents lets the switch to the results page take place before the window is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_window->currentPage(), MainWindow::Results);
    EXPECT_EQ(m_window->viewMode(), 2);
    EXPECT_EQ(m_window->tableName(), "Contacts");
    EXPECT_EQ(m_window->sourceSql(), "SELECT * FROM [Contacts]");
    EXPECT_EQ(m_window->unfilteredSql(), "SELECT * FROM [Contacts]");
}

TEST_F(DbasePageTest, FieldsTabShowsTheDesignerOfTheSelectedTable)
{
    QStringList designed;
    // The factory stands in for the designer with a label and records each table name it is asked
    // for.
    DbasePage::setDesignerFactory([&designed](MainWindow *, const QString &table, QWidget *parent) {
        designed << table;
        return new QLabel(table, parent);
    });
    const QString path = makeSampleDatabase(QStringLiteral("shop.cdb"));
    DbasePage &p = openPage();
    openThroughMenu(path);

    // Tapping the Fields tab without a table is refused like the Load choice.
    m_dialogs.answerMessage();
    // Choosing the Fields tab with no table selected raises the same refusal and brings the Tables
    // tab back, without building a designer.
    p.subTabs()->setCurrentIndex(DbasePage::FieldsTab);
    EXPECT_EQ(p.subTabs()->currentIndex(), DbasePage::TablesTab);
    EXPECT_EQ(p.designer(), nullptr);

    p.selectTable(QStringLiteral("Orders"));
    p.subTabs()->setCurrentIndex(DbasePage::FieldsTab);
    ASSERT_NE(p.designer(), nullptr);
    // Exactly one designer is built, for the selected table.
    EXPECT_EQ(designed, QStringList{"Orders"});
    QPointer<QWidget> designer = p.designer();
    p.showSubTab(DbasePage::TablesTab);
    // Going back to the Tables tab destroys the designer, which the QPointer shows, while the
    // selection stays.
    EXPECT_TRUE(designer.isNull());
    EXPECT_EQ(p.selectedTable(), "Orders");
}

TEST_F(DbasePageTest, ShortcutAsksAboutTheSelectedTableAndCsvWithoutImporterIsNotAvailable)
{
    const QString path = makeSampleDatabase(QStringLiteral("shop.cdb"));
    // ProgramsPath names a folder that the test never creates.
    setSetting(QStringLiteral("ProgramsPath"), pathOf(QStringLiteral("applications")));
    DbasePage &p = openPage();
    openThroughMenu(path);
    m_dialogs.clear();
    p.selectTable(QStringLiteral("Contacts"));
    m_dialogs.answerMessage(MsgAnswer::No);
    p.createShortcut();
    m_dialogs.answerMessage();
    trigger(DbasePage::CmdImportCsv);
    ASSERT_EQ(m_dialogs.prompts().size(), 2);
    EXPECT_EQ(m_dialogs.prompts()[0].title, "Create Shortcut?");
    EXPECT_TRUE(m_dialogs.prompts()[0].text.contains("the selected table (Contacts)"));
    // The shortcut question names the selected table, and Import CSV answers only with an
    // information message.
    EXPECT_EQ(m_dialogs.prompts()[1].icon, MsgIcon::Information);
}

} // namespace
