/*
 * Adds the database commands to another page's File menu. Each command only switches to the Dbase
 * page and then triggers that page's action with the same id. The recent entries are loaded from
 * storage every time the menu is filled, so they show what the Dbase page last saved.
 */
#include "DatabaseFileMenu.h"

#include "DbasePage.h"
#include "MainWindow.h"
#include "RecentList.h"

#include <QAction>
#include <QMenu>

namespace {

// The switch destroys the page whose menu was used, so both steps run after its handler.
void forward(MainWindow *window, int id)
{
    window->postShowPage(MainWindow::Dbase);
    QMetaObject::invokeMethod(
        window,
        [window, id] {
            // If the current page is not a DbasePage after the switch, or its action is missing or
            // disabled, nothing happens.
            if (auto *dbase = qobject_cast<DbasePage *>(window->page())) {
                if (QAction *command = dbase->command(id); command && command->isEnabled())
                    command->trigger();
            }
        },
        Qt::QueuedConnection);
}

} // namespace

void DatabaseFileMenu::fill(QMenu *menu, MainWindow *window)
{
    // New actions are inserted before the menu's existing first action, so they keep their order
    // above it. For an empty menu, first is nullptr and they are appended.
    QAction *first = menu->actions().value(0, nullptr);
    const auto add = [menu, window, first](const QString &text, int id) {
        auto *action = new QAction(text, menu);
        action->setData(id);
        QObject::connect(action, &QAction::triggered, window, [window, id] { forward(window, id); });
        menu->insertAction(first, action);
        return action;
    };
    const auto separator = [menu, first] { menu->insertSeparator(first); };
    add(QStringLiteral("Create New Database"), DbasePage::CmdCreateDatabase);
    add(QStringLiteral("Open Existing Database"), DbasePage::CmdOpenDatabase);
    // Delete, Import and Close are enabled only while a database is open, the same rule
    // DbasePage::updateDatabaseState applies to its own menu.
    add(QStringLiteral("Delete Database"), DbasePage::CmdDeleteDatabase)->setEnabled(window->isDatabaseOpen());
    separator();
    RecentList recent;
    recent.load();
    for (int i = 0; i < RecentList::kSize; ++i) {
        // Ids CmdRecentFirst + i match the Dbase page's recent actions, so command(id) there finds
        // the same slot.
        QAction *entry = add(recent.menuText(i), DbasePage::CmdRecentFirst + i);
        entry->setEnabled(!recent.path(i).isEmpty());
        entry->setToolTip(recent.path(i));
    }
    separator();
    add(QStringLiteral("Import Table from CSV"), DbasePage::CmdImportCsv)->setEnabled(window->isDatabaseOpen());
    add(QStringLiteral("Close Database"), DbasePage::CmdCloseDatabase)->setEnabled(window->isDatabaseOpen());
    // A closing separator is needed only when existing items follow.
    if (first)
        separator();
}
