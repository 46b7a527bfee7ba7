#pragma once

#include "FormRequest.h"
#include "StartupRequest.h"

#include <QString>

#include <functional>

class DatabaseSession;
class MainWindow;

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

    // The command line of a second start. When it names a table, query or form, the main
    // window closes (once no dialog of its own is open) and the loop starts over on that
    // request as a start-up would: the database opened, the target checked, its page or
    // form shown. A request that arrives while a form runs on its own waits for the next
    // main window. A command line without a target changes nothing.
    void handOver(const QString &commandLine);
    bool hasPendingRequest() const { return m_hasPending; }

private:
    bool showForm();
    bool showMainWindow();
    void closeForPending();
    void applyPending();

    DatabaseSession &m_session;
    StartupRequest m_request;
    FormRequest m_form;
    bool m_hasForm = false;
    int m_mainWindows = 0;
    MainWindow *m_window = nullptr;
    QString m_pendingLine;
    bool m_hasPending = false;
};
