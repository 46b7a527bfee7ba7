/*
 * Checks that a form named on the command line, or chosen on the Forms page, runs in its own modal
 * window under WindowLoop and that control then returns to the main window. SetUp builds a sample
 * database, creates the form tables and saves one form, "Entry", on the Contacts table with a
 * single bound text box. Each test scripts the windows it expects through actOnModalWindows. Its
 * poll timer hands each newly visible modal widget to the next scripted action. Each action
 * records what it sees and then closes or exits, so loop.run() returns, and the tests expect its
 * value to equal the number of main-window passes.
 */
#include "AppFixture.h"
#include "CDBConnection.h"
#include "CommandLine.h"
#include "DatabaseSession.h"
#include "DesignModel.h"
#include "FormDesigner.h"
#include "FormObject.h"
#include "FormSession.h"
#include "FormStore.h"
#include "FormWindow.h"
#include "FormWizard.h"
#include "ListPage.h"
#include "MainWindow.h"
#include "PageSetup.h"
#include "RecordPositionBar.h"
#include "Startup.h"
#include "SystemTables.h"
#include "WindowLoop.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

// Forms started from the command line and from the Forms page run in a window of their
// own through the window loop, and end back on the main window's Forms page.
class FormStartTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Installed so the main window gets the real pages the tests cast to, such as the ListPage
        // on the Forms tab; TearDown uninstalls it before closing the session.
        PageSetup::install(m_session);
        m_path = makeSampleDatabase(QStringLiteral("forms.cdb"));
        CDBConnection connection;
        ASSERT_TRUE(connection.open(m_path));
        // The form tables must exist before FormStore can save into them.
        SystemTables::ensureFormTables(connection);
        FormDefinition form;
        form.name = QStringLiteral("Entry");
        form.recordSource = QStringLiteral("Table: Contacts");
        form.accessType = FormDefinition::FullAccess;
        // Only one object is added, so the Edit test expects the designer to count 1 ("Entry:1").
        FormObjectDef name = FormObjectDef::withDefaults(FormObjectDef::TextBox);
        name.name = QStringLiteral("NameBox");
        name.boundField = QStringLiteral("Name");
        name.rect = QRect(10, 10, 120, 20);
        form.objects << name;
        // An ASSERT in SetUp stops the test before its body runs if the form cannot be stored.
        ASSERT_TRUE(FormStore(connection).save(form));
    }

    void TearDown() override
    {
        PageSetup::uninstall();
        m_session.closeAll();
        AppFixture::TearDown();
    }

    // Calls act with each modal window in turn, once it is up (the loop runs them modally).
    void actOnModalWindows(QList<std::function<void(QWidget *)>> acts)
    {
        // The new script replaces any earlier one, and a single poll starts the chain of timers.
        m_acts = acts;
        poll();
    }

    void poll()
    {
        // Timers go with the fixture: none fires into the next test.
        QTimer::singleShot(20, &m_context, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            // With every action used up, no new timer is armed, so polling stops by itself.
            if (m_acts.isEmpty())
                return;
            // poll fires every 20 ms while a window stays open; comparing against m_lastModal
            // gives each window only one action, and the visibility test skips a window that is
            // not yet shown.
            if (modal && modal != m_lastModal && modal->isVisible()) {
                m_lastModal = modal;
                m_acts.takeFirst()(modal);
            }
            // The timer is re-armed even when nothing new is up, because the next window may
            // appear only after the loop moves on.
            poll();
        });
    }

    QObject m_context;
    DatabaseSession m_session;
    QString m_path;
    QList<std::function<void(QWidget *)>> m_acts;
    // Used only to compare identity against the current modal widget, never dereferenced.
    QWidget *m_lastModal = nullptr;
};

// "/f Entry" should run the form first, then the main window on its Forms page; one main-window
// pass makes run() return 1.
TEST_F(FormStartTest, SlashFOpensTheFormOnItsOwnThenTheFormsPage)
{
    Startup startup(m_session.connection());
    startup.run(CommandLine(m_path + QStringLiteral(" /f Entry")));
    ASSERT_TRUE(startup.hasFormRequest());
    WindowLoop loop(m_session, startup.request());
    // The form request is passed to the loop apart from the startup request.
    loop.setFormRequest(startup.formRequest());

    QString shown;
    bool fromShortcut = false;
    int startPage = -1;
    // The actions are taken in order: the form window comes first, then the main window.
    actOnModalWindows({[&](QWidget *modal) {
                           auto *form = qobject_cast<FormWindow *>(modal);
                           ASSERT_NE(form, nullptr);
                           fromShortcut = form->openedFromShortcut();
                           // The first Contacts record and the position bar give, for example,
                           // "Ann" + ' ' + "of 3" = "Ann of 3".
                           shown = form->object(QStringLiteral("NameBox"))->value() + QLatin1Char(' ')
                                   + form->positionBar()->countText();
                           form->closeCommand();
                       },
                       [&](QWidget *modal) {
                           auto *main = qobject_cast<MainWindow *>(modal);
                           ASSERT_NE(main, nullptr);
                           startPage = main->currentPage();
                           main->exitProgram();
                       }});
    EXPECT_EQ(loop.run(), 1);
    EXPECT_EQ(shown, QString("Ann of 3"));
    EXPECT_TRUE(fromShortcut);
    EXPECT_EQ(startPage, int(MainWindow::Forms));
}

// Starting on the Forms page, Show Form runs the form without the shortcut flag, and the loop
// shows the main window again afterwards.
TEST_F(FormStartTest, ShowFormOnTheFormsPageRunsTheForm)
{
    Startup startup(m_session.connection());
    startup.run(CommandLine(m_path));
    StartupRequest request = startup.request();
    request.startPage = MainWindow::Forms;
    WindowLoop loop(m_session, request);

    bool fromShortcut = true;
    QString shown;
    int mainWindows = 0;
    const auto onMain = [&](QWidget *modal) {
        auto *main = qobject_cast<MainWindow *>(modal);
        ASSERT_NE(main, nullptr);
        ++mainWindows;
        auto *page = qobject_cast<ListPage *>(main->page());
        ASSERT_NE(page, nullptr);
        // The second pass comes after the form has closed and ends the program; the first pass
        // selects "Entry" and clicks Show Form.
        if (mainWindows == 2) {
            main->exitProgram();
            return;
        }
        ASSERT_TRUE(page->selectName(QStringLiteral("Entry")));
        page->button(QStringLiteral("Show Form"))->click();
    };
    actOnModalWindows({onMain,
                       [&](QWidget *modal) {
                           auto *form = qobject_cast<FormWindow *>(modal);
                           ASSERT_NE(form, nullptr);
                           fromShortcut = form->openedFromShortcut();
                           // Moving to the last of the three records makes the box show "Cy".
                           form->session()->moveLast();
                           shown = form->object(QStringLiteral("NameBox"))->value();
                           form->closeCommand();
                       },
                       onMain});
    // Two main-window passes, one before and one after the form, give 2.
    EXPECT_EQ(loop.run(), 2);
    EXPECT_EQ(shown, QString("Cy"));
    EXPECT_FALSE(fromShortcut);
}

TEST_F(FormStartTest, EditAndNewOnTheFormsPageRunTheDesigner)
{
    Startup startup(m_session.connection());
    startup.run(CommandLine(m_path));
    StartupRequest request = startup.request();
    request.startPage = MainWindow::Forms;
    WindowLoop loop(m_session, request);

    QStringList designed;
    int mainWindows = 0;
    const auto onMain = [&](QWidget *modal) {
        auto *main = qobject_cast<MainWindow *>(modal);
        ASSERT_NE(main, nullptr);
        auto *page = qobject_cast<ListPage *>(main->page());
        ASSERT_NE(page, nullptr);
        // Passes are counted: 1 opens "Entry" in the designer with Edit, 2 starts a new form with
        // New, and any later pass exits.
        switch (++mainWindows) {
        case 1:
            ASSERT_TRUE(page->selectName(QStringLiteral("Entry")));
            page->button(QStringLiteral("Edit"))->click();
            break;
        case 2:
            page->button(QStringLiteral("New"))->click();
            break;
        default:
            main->exitProgram();
        }
    };
    const auto onDesigner = [&](QWidget *modal) {
        auto *window = qobject_cast<FormWindow *>(modal);
        ASSERT_NE(window, nullptr);
        FormDesigner *designer = FormDesigner::of(*window);
        ASSERT_NE(designer, nullptr);
        // Each designer visit is recorded as "name:count"; the saved form gives "Entry:1".
        designed << (designer->model().formName() + QLatin1Char(':')
                     + QString::number(designer->model().count()));
        window->closeCommand();
    };
    // New starts the wizard: the first table, all its fields.
    const auto onWizard = [&](QWidget *modal) {
        auto *wizard = qobject_cast<FormWizard *>(modal);
        ASSERT_NE(wizard, nullptr);
        // Picks the first source row, adds all of its fields and steps past the remaining pages of
        // the wizard.
        wizard->sourceList()->setCurrentRow(0);
        wizard->goNext();
        wizard->addAllFields();
        wizard->goNext();
        wizard->goNext();
    };
    m_dialogs.answerMessage(); // the designer is loaded (Edit)
    m_dialogs.answerMessage(); // and again (New)
    m_dialogs.answerMessage(MsgAnswer::No); // the new form is not saved
    // The expected order is main, designer (Edit), main, wizard, designer (New), main, which gives
    // three main-window passes.
    actOnModalWindows({onMain, onDesigner, onMain, onWizard, onDesigner, onMain});
    EXPECT_EQ(loop.run(), 3);
    ASSERT_EQ(designed.size(), 2);
    EXPECT_EQ(designed.first(), "Entry:1");
    // The unsaved new form has no name yet, so its entry starts with ':'.
    EXPECT_TRUE(designed.last().startsWith(":")) << designed.last().toStdString();
    EXPECT_GT(designed.last().mid(1).toInt(), 2) << "the wizard's title, labels and boxes";
}

} // namespace
