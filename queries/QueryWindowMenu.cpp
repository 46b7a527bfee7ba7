/*
 * Builds a menu bar with a single File menu for a query dialog and sets it on the dialog's layout.
 * Each action is connected with the window as context object, so the connections end when the
 * window is destroyed.
 */
#include "QueryWindowMenu.h"

#include "DialogService.h"
#include "HelpBrowser.h"

#include <QDialog>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>

QMenuBar *QueryWindowMenu::install(QDialog *window, QLayout *layout, const QString &helpAnchor)
{
    auto *bar = new QMenuBar(window);
    QMenu *file = bar->addMenu(QStringLiteral("File"));
    QObject::connect(file->addAction(QStringLiteral("Help on Current Screen")), &QAction::triggered,
                     window, [window, helpAnchor] { HelpBrowser::showHelp(helpAnchor, window); });
    QObject::connect(file->addAction(QStringLiteral("Help Contents")), &QAction::triggered, window,
                     [window] { HelpBrowser::showHelp(QStringLiteral("Main_Contents"), window); });
    QObject::connect(file->addAction(QStringLiteral("About")), &QAction::triggered, window, [] {
        DialogService::instance().messageBox(QStringLiteral("Dorvane ver:3.1"),
                                             QStringLiteral("About"), MsgIcon::Information);
    });
    file->addSeparator();
    // Exit is wired to reject, so callers see the same result as Cancel.
    QObject::connect(file->addAction(QStringLiteral("Exit")), &QAction::triggered, window,
                     &QDialog::reject);
    // setMenuBar places the bar above the layout's other items.
    layout->setMenuBar(bar);
    return bar;
}
