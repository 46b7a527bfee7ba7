/*
 * Drives ShortcutCommand with dialog answers queued on m_dialogs before run(), in the order the
 * command asks for them. The tests check the prompts it shows, the .desktop file it writes into
 * the fixture's applications folder, and the Exec arguments in that file. A pending-answer count
 * of zero afterwards proves that every queued answer was used and nothing more was asked. Later
 * tests reach the command through the main window's pages by keyboard, then launch the written
 * shortcut and pass the arguments it hands on to Startup.
 */
#include "AppFixture.h"
#include "CDBConnection.h"
#include "DatabaseSession.h"
#include "DbasePage.h"
#include "DesktopEntryTools.h"
#include "ListPage.h"
#include "MainWindow.h"
#include "PageSetup.h"
#include "ShortcutCommand.h"
#include "Startup.h"
#include "TableListWidget.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTreeWidget>

namespace {

using Kind = ShortcutCommand::Kind;
using Prompt = ScriptedDialogService::Prompt;

const QString kSuccessTitle = QStringLiteral("Success!");

class ShortcutCommandTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Never the real applications folder.
        m_folder = pathOf(QStringLiteral("applications"));
        // Clearing this setting makes the command refuse to run (see
        // EveryNoOrCancelStopsAndLeavesNothing), so pointing it at the test folder keeps every
        // written shortcut inside the fixture's directory.
        setSetting(QStringLiteral("ProgramsPath"), m_folder);
    }
    void TearDown() override
    {
        // The window goes first, so it is gone before the page setup and the session it was built
        // on are torn down.
        m_window.reset();
        PageSetup::uninstall();
        m_session.closeAll();
        AppFixture::TearDown();
    }

    QString shortcutPath(const QString &name) const { return m_folder + QLatin1Char('/') + name + QStringLiteral(".desktop"); }

    // The launcher's arguments in a written shortcut (the Exec line without the program).
    QStringList execArguments(const QString &name) const
    {
        // Element 0 of the parsed Exec line is the launcher, so mid(1) leaves the database, the
        // switch and the item; EXPECT is used instead of ASSERT because gtest's ASSERT macros
        // cannot be used in a function that returns a value.
        const QStringList exec = DesktopEntryTools::parseExec(DesktopEntryTools::value(shortcutPath(name), "Exec"));
        EXPECT_FALSE(exec.isEmpty());
        return exec.mid(1);
    }

    QStringList folderFiles() const { return QDir(m_folder).entryList(QDir::Files); }

    // A database with two tables, a stored query and a form, all with awkward names.
    QString makeShop()
    {
        // The names carry quotes, apostrophes, brackets, spaces, $ and %, so every layer of
        // quoting (SQL, the Exec line and argument parsing) is exercised; the two dSys tables hold
        // the stored query and the form that the pages list.
        return makeDatabase(
            QStringLiteral("my shop's \"data\".cdb"),
            {QStringLiteral("CREATE TABLE [Contacts] ('ID' int, 'Name' varchar(60))"),
             QStringLiteral("INSERT INTO [Contacts] VALUES (1, \"Ann\")"),
             QStringLiteral("CREATE TABLE [Order Lines] ('ID' int)"),
             QStringLiteral("CREATE TABLE dSysDorvaneProcs_DoNoEdit ('ProcName' varchar(31),'SQLText' text)"),
             QStringLiteral("INSERT INTO dSysDorvaneProcs_DoNoEdit VALUES (\"Ann's \"\"best\"\" $1\", "
                            "\"SELECT * FROM [Contacts] WHERE [ID] = 1\")"),
             QStringLiteral("CREATE TABLE [dSysDorvaneFormsLst_DoNoEdit] ('FName' varchar(255),'Table' "
                            "varchar(255),'FormCol' int,'Attrib' int)"),
             QStringLiteral("INSERT INTO [dSysDorvaneFormsLst_DoNoEdit] VALUES (\"Entry \"\"A\"\" 100%\", "
                            "\"Table: Contacts\", 0, 0)")});
    }

    MainWindow &openWindow(const QString &database, int page)
    {
        // The page setup is installed and the database opened before the window is built;
        // startPage in the request picks the page the window shows first.
        PageSetup::install(m_session);
        EXPECT_TRUE(m_session.connection().open(database));
        StartupRequest request;
        request.databasePath = database;
        request.startPage = page;
        m_window = std::make_unique<MainWindow>(m_session, request);
        m_window->show();
        return *m_window;
    }

    // The answers that make a shortcut named name; a table is asked for its view too.
    void answerAll(const QString &name, MsgAnswer view = MsgAnswer::Yes, bool table = true)
    {
        // Follows the order the command asks in: confirm, name, the Table or Single View question
        // (tables only), then Ok on the success notice.
        m_dialogs.answerMessage(MsgAnswer::Yes);
        m_dialogs.answerInput(name);
        if (table)
            m_dialogs.answerMessage(view);
        m_dialogs.answerMessage(MsgAnswer::Ok);
    }

    QString m_folder;
    DatabaseSession m_session;
    std::unique_ptr<MainWindow> m_window;
};

TEST_F(ShortcutCommandTest, TableShortcutAsksInOrderAndWritesTheChosenView)
{
    const QString db = pathOf("shop.cdb");
    // Two runs: Yes must give "/t" and No must give "/s". expected[1] is the letter after the
    // slash, so the shortcuts are named "Orders t" and "Orders s" and the second run never meets
    // the overwrite question.
    for (const auto &[answer, expected] : {std::pair{MsgAnswer::Yes, "/t"}, std::pair{MsgAnswer::No, "/s"}}) {
        m_dialogs.clear();
        answerAll(QStringLiteral("Orders %1").arg(expected[1]), answer);
        // run() returns the written file's path; the later tests show it returns an empty string
        // when it is stopped or fails.
        const QString written = ShortcutCommand(Kind::Table, db, QStringLiteral("Orders")).run();
        EXPECT_EQ(written, shortcutPath(QStringLiteral("Orders %1").arg(expected[1])));
        EXPECT_EQ(execArguments(QStringLiteral("Orders %1").arg(expected[1])),
                  (QStringList{db, expected, QStringLiteral("Orders")}));
    }

    const QList<Prompt> &p = m_dialogs.prompts();
    // clear() at the top of the loop leaves only the second run's prompts: confirm, name, view and
    // success.
    ASSERT_EQ(p.size(), 4);
    EXPECT_EQ(p[0].title, "Create Shortcut?");
    EXPECT_EQ(p[0].text, "This command allows Dorvane to create a shortcut to the selected table (Orders) and place "
                         "it in the programs list (Start>Programs) on your PocketPC ("
                             + m_folder
                             + "). Tapping the shortcut will load Dorvane to the table that the shortcut points "
                               "to.\n\nWould you like to continue?");
    EXPECT_EQ(p[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(p[1].kind, ScriptedDialogService::Kind::Input);
    EXPECT_EQ(p[1].title, "Enter Shortcut Name:");
    EXPECT_EQ(p[1].text, "Enter the name of the shortcut to create:");
    // The name input offers "My Table" as its suggested value.
    EXPECT_EQ(p[1].items, QStringList{"My Table"});
    EXPECT_EQ(p[2].title, "Table or Single View?");
    EXPECT_EQ(p[2].text, "Would you like the selected table (Orders) to load in Table View?\n\nPress YES for Table "
                         "View\n\nor\n\nPress NO for Single Record View");
    EXPECT_EQ(p[2].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(p[3].title, kSuccessTitle);
    EXPECT_EQ(p[3].icon, MsgIcon::Information);
    EXPECT_EQ(p[3].text, "Shortcut created successfully!\nIf you would like to delete this shortcut, use File Explorer "
                         "to remove it from the \""
                             + m_folder
                             + "\" folder.\n\nNote that Dorvane must not be running in the background in order "
                               "for the shortcut to work.");
    EXPECT_EQ(m_dialogs.pendingAnswers(), 0);
}

TEST_F(ShortcutCommandTest, EveryNoOrCancelStopsAndLeavesNothing)
{
    const QString db = pathOf("shop.cdb");
    // Each script refuses at a different step: No at the confirmation, Cancel at the name input,
    // and Cancel at the view question. After each one, run() must return empty, use up exactly the
    // scripted answers and leave the folder with no files.
    const std::function<void()> scripts[] = {
        [&] { m_dialogs.answerMessage(MsgAnswer::No); },
        [&] {
            m_dialogs.answerMessage(MsgAnswer::Yes);
            m_dialogs.cancelInput();
        },
        [&] {
            m_dialogs.answerMessage(MsgAnswer::Yes);
            m_dialogs.answerInput("T");
            m_dialogs.answerMessage(MsgAnswer::Cancel);
        },
    };
    for (const auto &script : scripts) {
        m_dialogs.clear();
        script();
        EXPECT_EQ(ShortcutCommand(Kind::Table, db, QStringLiteral("Orders")).run(), "");
        EXPECT_EQ(m_dialogs.pendingAnswers(), 0);
        EXPECT_EQ(folderFiles(), QStringList());
    }

    // No applications folder known: nothing is asked.
    m_dialogs.clear();
    setSetting(QStringLiteral("ProgramsPath"), QString());
    // With ProgramsPath empty, the single queued answer is for the error itself: only a Stop-icon
    // message may appear, before any confirmation; messages() joins title and text with '|'.
    m_dialogs.answerMessage();
    EXPECT_EQ(ShortcutCommand(Kind::Query, db, QStringLiteral("Q")).run(), "");
    ASSERT_EQ(m_dialogs.prompts().size(), 1);
    EXPECT_EQ(m_dialogs.messages().first(),
              "Error!|Could not determine start menu path! Please restart Dorvane and try again");
    EXPECT_EQ(m_dialogs.prompts().first().icon, MsgIcon::Stop);
}

TEST_F(ShortcutCommandTest, EmptyNameIsRefusedAndAskedAgain)
{
    m_dialogs.answerMessage(MsgAnswer::Yes);
    // A name of only blanks counts as empty. The prompts run confirm, name, warning (Exclamation),
    // name again with the same suggestion, then success; " Weekly " is trimmed to "Weekly".
    m_dialogs.answerInput("   ");
    m_dialogs.answerMessage();
    m_dialogs.answerInput(" Weekly ");
    m_dialogs.answerMessage();
    EXPECT_EQ(ShortcutCommand(Kind::Query, pathOf("shop.cdb"), QStringLiteral("Sales")).run(),
              shortcutPath("Weekly"));
    EXPECT_EQ(m_dialogs.messages()[1], "Enter Shortcut Name:|Please enter a name for the shortcut.");
    EXPECT_EQ(m_dialogs.prompts()[2].icon, MsgIcon::Exclamation);
    EXPECT_EQ(m_dialogs.prompts()[3].items, QStringList{"My Query"});
    EXPECT_EQ(execArguments("Weekly"), (QStringList{pathOf("shop.cdb"), "/q", "Sales"}));
}

TEST_F(ShortcutCommandTest, ExistingShortcutIsReplacedOnlyAfterYes)
{
    // A file with known content is put in place first, so the test can tell whether it gets
    // rewritten.
    ASSERT_TRUE(QDir().mkpath(m_folder));
    QFile old(shortcutPath("Entry"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("[Desktop Entry]\nName=old\n");
    old.close();

    const QString db = pathOf("shop.cdb");
    m_dialogs.answerMessage(MsgAnswer::Yes);
    m_dialogs.answerInput("Entry");
    // No to the overwrite question ends the command with an empty result and no success notice, so
    // only three answers are queued.
    m_dialogs.answerMessage(MsgAnswer::No);
    EXPECT_EQ(ShortcutCommand(Kind::Form, db, QStringLiteral("Entry form")).run(), "");
    EXPECT_EQ(m_dialogs.messages().last(), "Overwrite shortcut?|Shortcut already exists. Overwrite shortcut?");
    EXPECT_EQ(m_dialogs.prompts().last().buttons, MsgButtons::YesNo);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "[Desktop Entry]\nName=old\n") << "No keeps the old shortcut unchanged";
    old.close();

    m_dialogs.clear();
    m_dialogs.answerMessage(MsgAnswer::Yes);
    m_dialogs.answerInput("Entry");
    m_dialogs.answerMessage(MsgAnswer::Yes);
    // This time Yes to overwrite, then Ok for the success notice, since forms are not asked about
    // the view; folderFiles shows that the old file was replaced, not joined by a second one.
    m_dialogs.answerMessage();
    EXPECT_EQ(ShortcutCommand(Kind::Form, db, QStringLiteral("Entry form")).run(), shortcutPath("Entry"));
    EXPECT_EQ(m_dialogs.messages().last().section('|', 0, 0), kSuccessTitle);
    EXPECT_EQ(execArguments("Entry"), (QStringList{db, "/f", "Entry form"}));
    EXPECT_EQ(folderFiles(), QStringList{"Entry.desktop"});
}

TEST_F(ShortcutCommandTest, FailuresAreReportedAndWriteNothing)
{
    const QString db = pathOf("shop.cdb");
    // A name that would leave the folder, and a folder that is a file.
    m_dialogs.answerMessage(MsgAnswer::Yes);
    // "../outside" is not blank, so it gets past the name check, but it cannot become a file
    // inside the folder: the write is reported as failed and nothing appears in the parent
    // directory.
    m_dialogs.answerInput("../outside");
    m_dialogs.answerMessage();
    EXPECT_EQ(ShortcutCommand(Kind::Query, db, QStringLiteral("Q")).run(), "");
    EXPECT_EQ(m_dialogs.messages().last(), "Error!|Create shortcut file failed.");
    EXPECT_EQ(m_dialogs.prompts().last().icon, MsgIcon::Exclamation);
    EXPECT_FALSE(QFileInfo::exists(pathOf("outside.desktop")));

    QFile blocker(pathOf("not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // ProgramsPath now names a plain file, so no shortcut can be created inside it and the same
    // failure is expected.
    setSetting(QStringLiteral("ProgramsPath"), blocker.fileName());
    m_dialogs.clear();
    m_dialogs.answerMessage(MsgAnswer::Yes);
    m_dialogs.answerInput("Q");
    m_dialogs.answerMessage();
    EXPECT_EQ(ShortcutCommand(Kind::Query, db, QStringLiteral("Q")).run(), "");
    EXPECT_EQ(m_dialogs.messages().last(), "Error!|Create shortcut file failed.");

    // A database path the command line would split in the wrong place: refused before
    // anything is asked.
    m_dialogs.clear();
    m_dialogs.answerMessage();
    // The blank followed by "/t" in the database path would be read back as the table-view switch,
    // so the command refuses before asking anything; the single answer is for that error.
    EXPECT_EQ(ShortcutCommand(Kind::Table, pathOf("a /t b.cdb"), QStringLiteral("T")).run(), "");
    ASSERT_EQ(m_dialogs.prompts().size(), 1);
    EXPECT_TRUE(m_dialogs.messages().first().startsWith("Error!|A shortcut cannot point to the table (T)"));
}

// Each page's Create Shortcut, reached with the keyboard: arrows to the item in the list,
// Space on the button.
TEST_F(ShortcutCommandTest, EveryPageMakesItsShortcutFromTheKeyboard)
{
    const QString db = makeShop();
    struct Case {
        int page;
        const char *word;
        const char *defaultName;
        QString item;
        const char *expectedSwitch;
    };
    // Each case gives the page, the word used in the prompt, the suggested name, the list item to
    // select and the expected switch. Only the table case is asked about the view; answering No
    // there gives "/s".
    const Case cases[] = {
        {MainWindow::Dbase, "table", "My Table", "Order Lines", "/s"},
        {MainWindow::Queries, "query", "My Query", "Ann's \"best\" $1", "/q"},
        {MainWindow::Forms, "form", "My Form", "Entry \"A\" 100%", "/f"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        m_dialogs.clear();
        MainWindow &window = openWindow(db, c.page);
        QTreeWidget *list = nullptr;
        QPushButton *button = nullptr;
        // DbasePage and ListPage expose their list and their Create Shortcut button in different
        // ways; a page of neither type leaves both pointers null and fails the ASSERTs.
        if (auto *dbase = qobject_cast<DbasePage *>(window.page())) {
            list = dbase->tableList();
            button = dbase->findChild<QPushButton *>("Create Shortcut");
        } else if (auto *listPage = qobject_cast<ListPage *>(window.page())) {
            list = listPage->list();
            button = listPage->button("Create Shortcut");
        }
        ASSERT_NE(list, nullptr);
        ASSERT_NE(button, nullptr);
        list->setFocus();
        list->setCurrentItem(list->topLevelItem(0));
        // Moves down from the first item until the wanted text is current; if a key press leaves
        // the current item unchanged, the list has ended without it, which stops the loop instead
        // of spinning forever.
        while (list->currentItem()->text(0) != c.item) {
            const QTreeWidgetItem *before = list->currentItem();
            QTest::keyClick(list, Qt::Key_Down);
            ASSERT_NE(list->currentItem(), before) << "item not in the list";
        }
        button->setFocus();

        // The shortcut name itself carries quotes, an apostrophe and $, so the file name and the
        // Name key also need escaping.
        const QString shortcut = QStringLiteral("%1 \"shortcut\" 'x' $y").arg(c.word);
        answerAll(shortcut, MsgAnswer::No, c.page == MainWindow::Dbase);
        // Space on the focused button triggers it the same way a click would, and that runs the
        // queued dialog script.
        QTest::keyClick(button, Qt::Key_Space);
        EXPECT_EQ(m_dialogs.pendingAnswers(), 0);
        ASSERT_GE(m_dialogs.prompts().size(), 2);
        EXPECT_TRUE(m_dialogs.prompts()[0].text.contains(QStringLiteral("the selected %1 (%2)").arg(c.word, c.item)));
        EXPECT_EQ(m_dialogs.prompts()[1].items, QStringList{c.defaultName});
        EXPECT_EQ(m_dialogs.messages().last().section('|', 0, 0), kSuccessTitle);
        EXPECT_EQ(DesktopEntryTools::validate(shortcutPath(shortcut)), "");
        EXPECT_EQ(execArguments(shortcut), (QStringList{db, c.expectedSwitch, c.item}));
        // Each case opens a fresh window, so the previous one is torn down here in the same order
        // TearDown uses.
        m_window.reset();
        PageSetup::uninstall();
        m_session.closeAll();
    }
}

// The shortcut started as a desktop starts it (gio launch): the real launcher runs the
// program beside it (here a stand-in that records its arguments), and the main program's
// start-up, given those arguments, opens the table, query or form.
TEST_F(ShortcutCommandTest, StartedShortcutOpensItsTarget)
{
    const QString db = makeShop();
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    // The copied launcher sits in a temporary directory beside a script named "dorvane". The
    // script writes each argument followed by a NUL byte to args.bin.part, then renames that file,
    // so args.bin only appears once it is complete.
    const QString launcher = bin.filePath("dorvane_shrt");
    ASSERT_TRUE(QFile::copy(DORVANE_SHRT_PATH, launcher));
    QFile::setPermissions(launcher, QFile::permissions(launcher) | QFileDevice::ExeOwner);
    const QString record = bin.filePath("args.bin");
    QFile standIn(bin.filePath("dorvane"));
    ASSERT_TRUE(standIn.open(QIODevice::WriteOnly));
    standIn.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"" + record.toUtf8()
                  + ".part\"\nmv \"" + record.toUtf8() + ".part\" \"" + record.toUtf8() + "\"\n");
    standIn.close();
    // Only the owner's bits are set; without the execute bit the script could not be started.
    standIn.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    struct Case {
        Kind kind;
        QString item;
        MsgAnswer view;
    };
    const Case cases[] = {
        {Kind::Table, "Order Lines", MsgAnswer::Yes},
        {Kind::Table, "Contacts", MsgAnswer::No},
        {Kind::Query, "Ann's \"best\" $1", MsgAnswer::Ok},
        {Kind::Form, "Entry \"A\" 100%", MsgAnswer::Ok},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item.toStdString());
        m_dialogs.clear();
        QFile::remove(record);
        // Queries and forms are not asked about the view, so answerAll does not queue their
        // MsgAnswer::Ok view answer.
        answerAll(QStringLiteral("Open %1").arg(c.item), c.view, c.kind == Kind::Table);
        ShortcutCommand command(c.kind, db, c.item);
        command.setLauncher(launcher);
        const QString file = command.run();
        ASSERT_FALSE(file.isEmpty());
        // The shortcut's program runs in another process, which is why the loop below waits for
        // the record file.
        ASSERT_TRUE(DesktopEntryTools::launch(file));

        QElapsedTimer timer;
        timer.start();
        // Polls every 20 ms for up to 10 seconds.
        while (!QFileInfo::exists(record) && timer.elapsed() < 10000)
            QThread::msleep(20);
        QFile got(record);
        ASSERT_TRUE(got.open(QIODevice::ReadOnly)) << "the launcher did not start the program";
        QByteArray bytes = got.readAll();
        // Every argument ends with a NUL, so the last byte is dropped; otherwise split would add
        // an empty final argument.
        bytes.chop(1);
        QStringList arguments;
        for (const QByteArray &a : bytes.split('\0'))
            arguments << QString::fromUtf8(a);

        m_dialogs.clear();
        CDBConnection connection;
        Startup startup(connection);
        // An empty prompt list means Startup found each target without reporting a problem.
        startup.run(CommandLine::fromArguments(arguments));
        EXPECT_TRUE(m_dialogs.prompts().isEmpty()) << m_dialogs.messages().join('\n').toStdString();
        EXPECT_EQ(startup.request().databasePath, db);
        switch (c.kind) {
        case Kind::Table:
            // Tables and queries both start on page 1; a query is turned into its stored SQL text,
            // with the doubled quotes of the INSERT in makeShop collapsed to one.
            EXPECT_EQ(startup.request().startPage, 1);
            EXPECT_EQ(startup.request().tableName, c.item);
            EXPECT_EQ(startup.request().singleRecord, c.view == MsgAnswer::No);
            break;
        case Kind::Query:
            EXPECT_EQ(startup.request().startPage, 1);
            EXPECT_EQ(startup.request().sourceSql, "SELECT * FROM [Contacts] WHERE [ID] = 1");
            break;
        case Kind::Form:
            ASSERT_TRUE(startup.hasFormRequest());
            EXPECT_EQ(startup.formRequest().formName, c.item);
            break;
        }
        connection.close();
    }
}

} // namespace
