#include "WindowLoop.h"

#include "MainWindow.h"

#include <QGuiApplication>
#include <QScreen>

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

bool WindowLoop::showMainWindow()
{
    MainWindow window(m_session, m_request);
    // The main window fills the screen, also where no window manager maximises it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    ++m_mainWindows;
    const int result = window.exec();
    m_request = window.state();
    if (result == MainWindow::ResultRunForm) {
        m_form = window.formRequest();
        m_hasForm = true;
        return true;
    }
    return result == MainWindow::ResultRecreate;
}
