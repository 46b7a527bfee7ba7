#pragma once

#include "FormRequest.h"
#include "StartupRequest.h"

#include <functional>

class DatabaseSession;

// The program's outer loop: one modal window after another, either a form running on
// its own or the main window, until a window ends with a result that ends the program.
class WindowLoop {
public:
    // Runs a form in a window of its own and returns that window's result (1 = OK).
    using FormRunner = std::function<int(const FormRequest &request, DatabaseSession &session)>;
    // Until a form runner is installed, a requested form opens the main window on its
    // Forms page.
    static void setFormRunner(FormRunner runner);

    WindowLoop(DatabaseSession &session, const StartupRequest &request);
    void setFormRequest(const FormRequest &request);

    // Runs until the end; returns how many main windows were shown.
    int run();
    const StartupRequest &request() const { return m_request; }

private:
    bool showForm();
    bool showMainWindow();

    DatabaseSession &m_session;
    StartupRequest m_request;
    FormRequest m_form;
    bool m_hasForm = false;
    int m_mainWindows = 0;
};
