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
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(SplashWindow::icon());

    const QString commandText = QApplication::arguments().mid(1).join(QLatin1Char(' '));
    SingleInstance instance;
    if (instance.handOver(commandText))
        return -1;
    instance.listen();
    // The running instance only comes to the front; it does not act on the other's request.
    QObject::connect(&instance, &SingleInstance::activationRequested, &app,
                     [] { SingleInstance::raiseActiveWindow(); });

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
    loop.run();

    session.closeAll();
    DialogService::setInstance(nullptr);
    return 0;
}
