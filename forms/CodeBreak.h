#pragma once

#include <QObject>

class QKeyEvent;

// Keeps the program answering while event code runs long, and lets Ctrl+Break stop it.
// Installed as the event code's poll: the windows are painted, every other input waits
// out the run (it is dropped), and Ctrl+Break asks whether to stop the code.
class CodeBreak : public QObject {
    Q_OBJECT
public:
    // Installs the poll once for the program.
    static void install();
    // One poll: true when the user chose to stop the code.
    static bool poll();
    static bool isBreakKey(const QKeyEvent *event);
    // True while a poll lets the windows catch up: what arrives then is no user action.
    static bool isPolling();

    static QString question();
    static QString title();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_breakPressed = false;
};
