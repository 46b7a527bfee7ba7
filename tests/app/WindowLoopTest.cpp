#include "AppFixture.h"
#include "DatabaseSession.h"
#include "MainWindow.h"
#include "WindowLoop.h"

#include <QLabel>

#include <functional>

namespace {

class WindowLoopTest : public AppFixture {
protected:
    void TearDown() override
    {
        MainWindow::setPageFactory(MainWindow::Dbase, nullptr);
        MainWindow::setPageFactory(MainWindow::Forms, nullptr);
        MainWindow::setPageFactory(MainWindow::Results, nullptr);
        WindowLoop::setFormRunner(nullptr);
        AppFixture::TearDown();
    }

    // Each main window closes itself, once shown, with the next of the given results,
    // and records the page it started on.
    void closeWindowsWith(QList<int> results)
    {
        m_results = results;
        auto factory = [this](MainWindow *window, QWidget *parent) -> QWidget * {
            m_pages << window->currentPage();
            // m_startPages stores any negative current page as -1, while m_pages keeps the raw
            // value.
            m_startPages << (window->currentPage() < 0 ? -1 : window->currentPage());
            const int result = m_results.isEmpty() ? 1 : m_results.takeFirst();
            QMetaObject::invokeMethod(
                window,
                [window, result] {
                    // Instead of closing with this result, the window is asked to run a form named
                    // Entry, which hands control to the loop's form runner.
                    if (result == MainWindow::ResultRunForm) {
                        FormRequest form;
                        form.formName = QStringLiteral("Entry");
                        window->runForm(form);
                    } else {
                        window->done(result);
                    }
                },
                Qt::QueuedConnection);
            return new QLabel(QStringLiteral("page"), parent);
        };
        MainWindow::setPageFactory(MainWindow::Dbase, factory);
        MainWindow::setPageFactory(MainWindow::Forms, factory);
    }

    DatabaseSession m_session;
    QList<int> m_results;
    QList<int> m_pages;
    QList<int> m_startPages;
};

TEST_F(WindowLoopTest, RecreatesOnThirteenAndEndsOnEleven)
{
    // Two recreate results and then 11 are consumed by three windows in turn, and run() is
    // expected to return 3.
    closeWindowsWith({MainWindow::ResultRecreate, MainWindow::ResultRecreate, 11});
    WindowLoop loop(m_session, StartupRequest());
    EXPECT_EQ(loop.run(), 3);
}

TEST_F(WindowLoopTest, FormRequestGoesToTheFormRunnerThenBackToMainWindow)
{
    QStringList forms;
    int formResult = 1;
    // The runner records each form name and returns formResult, so the test can choose how the
    // form ends.
    WindowLoop::setFormRunner([&](const FormRequest &request, DatabaseSession &) {
        forms << request.formName;
        return formResult;
    });
    // A form that ends with 1 leads to a second main window, which exits; that window is expected
    // to open on the Forms page.
    closeWindowsWith({MainWindow::ResultRunForm, MainWindow::ResultExit});
    WindowLoop loop(m_session, StartupRequest());
    EXPECT_EQ(loop.run(), 2);
    EXPECT_EQ(forms, QStringList{"Entry"});
    EXPECT_EQ(loop.request().startPage, MainWindow::Forms) << "after a form the main window shows the Forms page";

    // A form that does not end with OK ends the program.
    forms.clear();
    // With 2 as the form's result, the loop ends after the first window and run() returns 1.
    formResult = 2;
    closeWindowsWith({MainWindow::ResultRunForm});
    WindowLoop ending(m_session, StartupRequest());
    EXPECT_EQ(ending.run(), 1);
    EXPECT_EQ(forms, QStringList{"Entry"});
}

// TearDown left no form runner installed, so a pending form request only sets the window's page to
// Forms.
TEST_F(WindowLoopTest, WithoutFormWindowAFormRequestOpensTheFormsPage)
{
    closeWindowsWith({MainWindow::ResultExit});
    StartupRequest request;
    request.startPage = MainWindow::Forms;
    WindowLoop loop(m_session, request);
    FormRequest form;
    form.formName = QStringLiteral("Entry");
    loop.setFormRequest(form);
    EXPECT_EQ(loop.run(), 1);
    EXPECT_EQ(loop.request().startPage, MainWindow::Forms);
}

// A second launch's command line is handed to the running loop. Each page factory records the page
// index with the window's table and runs the next scripted step from the event loop. The expected
// list "0 ", "1 Orders", "3 " means three windows: the starting one, one on the Results page
// holding Orders, and one on the Forms page after the form has run.
TEST_F(WindowLoopTest, ASecondStartOpensItsTableOrFormInTheRunningLoop)
{
    const QString path = makeDatabase(
        QStringLiteral("shop.cdb"),
        {QStringLiteral("CREATE TABLE [Orders] ('ID' int)"),
         QStringLiteral("CREATE TABLE [dSysDorvaneFormsLst_DoNoEdit] ('FName' varchar(255),'Table' varchar(255),'FormCol' int,'Attrib' int)"),
         QStringLiteral("INSERT INTO [dSysDorvaneFormsLst_DoNoEdit] VALUES (\"Entry\", \"Table: Orders\", 0, 0)")});
    QStringList shown;   // each page made, with the table the window holds
    QList<std::function<void(MainWindow *)>> steps;
    auto factory = [&](int index) {
        return [&, index](MainWindow *window, QWidget *parent) -> QWidget * {
            shown << QStringLiteral("%1 %2").arg(index).arg(window->tableName());
            if (!steps.isEmpty()) {
                auto step = steps.takeFirst();
                QMetaObject::invokeMethod(window, [window, step] { step(window); }, Qt::QueuedConnection);
            }
            return new QLabel(QStringLiteral("page"), parent);
        };
    };
    for (int page : {int(MainWindow::Dbase), int(MainWindow::Results), int(MainWindow::Forms)})
        MainWindow::setPageFactory(page, factory(page));
    QStringList forms;
    WindowLoop::setFormRunner([&](const FormRequest &request, DatabaseSession &) {
        forms << request.formName;
        return 1;
    });

    WindowLoop loop(m_session, StartupRequest());
    steps << [&](MainWindow *) {
        // a database that is not there is reported and changes nothing
        m_dialogs.answerMessage();
        // A database that does not exist raises one shortcut error and leaves no pending request;
        // a bare path queues nothing either.
        loop.handOver(pathOf(QStringLiteral("gone.cdb")) + QStringLiteral(" /t Orders"));
        EXPECT_FALSE(loop.hasPendingRequest());
        // only a path: the running window just comes to the front
        loop.handOver(path);
        EXPECT_FALSE(loop.hasPendingRequest());
        loop.handOver(path + QStringLiteral(" /t Orders"));
    };
    steps << [&](MainWindow *window) {
        EXPECT_EQ(window->currentPage(), MainWindow::Results);
        EXPECT_EQ(window->databasePath(), path);
        loop.handOver(path + QStringLiteral(" /f Entry"));
    };
    steps << [&](MainWindow *window) { window->done(MainWindow::ResultExit); };
    EXPECT_EQ(loop.run(), 3);
    EXPECT_EQ(shown, (QStringList{"0 ", "1 Orders", "3 "}));
    EXPECT_EQ(forms, QStringList{"Entry"});
    EXPECT_EQ(m_dialogs.messages(), QStringList{"Shortcut Error!|DB does not exist!"});
    // The loop leaves this database open in the session, so it is closed here explicitly.
    m_session.closeAll();
}

} // namespace
