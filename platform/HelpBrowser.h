#pragma once

#include <QTextBrowser>

// The help window: dorvane_help.htm from the program's folder, opened at an anchor.
// There is one window; asking for help again reuses it and scrolls to the new anchor.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    // anchor: one of the help file's section names; empty means "Main_Contents".
    // parent: the window asking; by default the modal window on show, so that the help
    // window is not blocked by it.
    static void showHelp(const QString &anchor, QWidget *parent = nullptr);

    // The open help window, or nullptr.
    static HelpBrowser *current();
    static QString helpFilePath();

private:
    explicit HelpBrowser(QWidget *parent);
    void openAt(const QString &anchor);
};
