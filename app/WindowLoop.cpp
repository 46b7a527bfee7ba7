#include "WindowLoop.h"

#include "CommandLine.h"
#include "DatabaseFile.h"
#include "DialogService.h"
#include "DatabaseSession.h"
#include "MainWindow.h"
#include "Startup.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace {
WindowLoop::FormRunner g_formRunner;
}

void WindowLoop::setFormRunner(FormRunner runner)
{
    g_formRunner = std::move(runner);
}

WindowLoop::WindowLoop(DatabaseSession &session, const StartupRequest &request)
    : m_session(session)
    , m_request(request)
{
}

void WindowLoop::setFormRequest(const FormRequest &request)
{
    m_form = request;
    m_hasForm = true;
}

int WindowLoop::run()
{
    bool showingForm = m_hasForm;
    for (;;) {
        if (showingForm) {
            if (!showForm())
                break;
            showingForm = false;
            continue;
        }
        if (!showMainWindow())
            break;
        showingForm = m_hasForm;
    }
    return m_mainWindows;
}

bool WindowLoop::showForm()
{
    const FormRequest form = m_form;
    m_hasForm = false;
    m_request.startPage = MainWindow::Forms;
    if (!g_formRunner)
        return true;
    return g_formRunner(form, m_session) == 1;
}

void WindowLoop::handOver(const QString &commandLine)
{
    const CommandLine line(commandLine);
    if (line.mode() == CommandLine::NoMode)
        return;
    // A database that is not there is reported without closing the one in use.
    if (line.hasDatabase() && !DatabaseFile::isUsable(line.databasePath())) {
        DialogService::instance().messageBox(QStringLiteral("DB does not exist!"), QStringLiteral("Shortcut Error!"),
                                             MsgIcon::Exclamation);
        return;
    }
    m_pendingLine = commandLine;
    m_hasPending = true;
    closeForPending();
}

void WindowLoop::closeForPending()
{
    if (!m_hasPending || !m_window)
        return;
    // A dialog of the window's own (a query editor, a message) is finished first: the
    // request waits for it rather than pulling the window away from under it.
    const QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != m_window) {
        QTimer::singleShot(250, qApp, [this] { closeForPending(); });
        return;
    }
    m_window->done(MainWindow::ResultRecreate);
}

void WindowLoop::applyPending()
{
    const QString line = m_pendingLine;
    m_hasPending = false;
    m_pendingLine.clear();
    m_session.closeAll();
    Startup startup(m_session.connection());
    startup.run(CommandLine(line));
    m_request = startup.request();
    if (startup.hasFormRequest()) {
        m_form = startup.formRequest();
        m_hasForm = true;
    }
}

bool WindowLoop::showMainWindow()
{
    if (m_hasPending) {
        applyPending();
        if (m_hasForm)
            return true;
    }
    MainWindow window(m_session, m_request);
    m_window = &window;
    // The main window fills the screen, also where no window manager maximises it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    ++m_mainWindows;
    const int result = window.exec();
    m_window = nullptr;
    m_request = window.state();
    if (m_hasPending)
        return true; // the next round opens what the second start asked for
    if (result == MainWindow::ResultRunForm) {
        m_form = window.formRequest();
        m_hasForm = true;
        return true;
    }
    return result == MainWindow::ResultRecreate;
}
