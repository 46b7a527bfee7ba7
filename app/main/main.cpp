/*
 * Starts the desktop program. It first offers its command line to a copy that is already running
 * and exits if that copy takes it; otherwise it listens for later starts and shows a splash while
 * the database session and start-up run. It then enters the window loop until that returns.
 * Requests from later starts that arrive before the loop exists wait in early, and only the newest
 * of them is passed on. The dialog service is set before any start-up work and cleared only after
 * the session has closed.
 */
#include "CDBConnection.h"
#include "CommandLine.h"
#include "DatabaseSession.h"
#include "PageSetup.h"
#include "QtDialogService.h"
#include "SingleInstance.h"
#include "SplashWindow.h"
#include "Startup.h"
#include "TrackingAllocator.h"
#include "WindowLoop.h"

#include <QApplication>

int main(int argc, char **argv)
{
    TrackingAllocator::reportAtExit();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Marrowfen"));
    QApplication::setApplicationName(QStringLiteral("Dorvane"));
    // Quitting is left to the window loop, so destroying the splash window does not end the
    // application before the loop starts.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(SplashWindow::icon());

    // The arguments after the program name are joined with spaces. The same text is parsed twice:
    // with an absolute path for the hand-over, and plainly for start-up.
    const QString commandText = QApplication::arguments().mid(1).join(QLatin1Char(' '));
    SingleInstance instance;
    // When the running copy accepts the request, this process exits with -1 and opens nothing.
    if (instance.handOver(CommandLine(commandText).withAbsolutePath()))
        return -1;
    instance.listen();
    // The running instance comes to the front and opens the table, query or form that the
    // second start names (a desktop shortcut must not do nothing). Requests that come
    // during start-up wait for the window loop.
    WindowLoop *running = nullptr;
    QStringList early;
    QObject::connect(&instance, &SingleInstance::activationRequested, &app,
                     [&running, &early](const QString &line) {
                         SingleInstance::raiseActiveWindow();
                         if (running)
                             running->handOver(line);
                         else
                             early << line;
                     });

    QtDialogService dialogs;
    DialogService::setInstance(&dialogs);

    auto splash = std::make_unique<SplashWindow>();
    splash->show();
    QApplication::processEvents();

    DatabaseSession session;
    PageSetup::install(session);
    Startup::storeProgramsPath();
    Startup startup(session.connection());
    startup.run(CommandLine(commandText));
    splash.reset();
    Startup::applyBooleanTexts(session.connection());

    WindowLoop loop(session, startup.request());
    if (startup.hasFormRequest())
        loop.setFormRequest(startup.formRequest());
    // running is set only once the loop exists; until now the lambda appended requests to early.
    running = &loop;
    if (!early.isEmpty())
        loop.handOver(early.last());
    loop.run();
    // The connection is still live after run returns, so running is cleared to stop the lambda
    // calling into a destroyed loop.
    running = nullptr;

    session.closeAll();
    DialogService::setInstance(nullptr);
    return 0;
}
