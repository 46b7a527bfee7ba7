/*
 * Puts a ResultsPage in a dialog. The page's actions become the dialog's menu bar, and the page
 * fills the space above a Close button. The SQL runs only after the layout is built.
 */
#include "ResultsWindow.h"

#include "ResultsPage.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QMenuBar>
#include <QVBoxLayout>

ResultsWindow::ResultsWindow(CDBConnection &connection, const QString &sql,
                             const QString &tableName, QWidget *parent)
    : QDialog(parent)
    , m_page(new ResultsPage(connection, this))
{
    setWindowTitle(QStringLiteral("Results"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *menus = new QMenuBar(this);
    for (QAction *action : m_page->actions())
        menus->addAction(action);
    layout->setMenuBar(menus);
    layout->addWidget(m_page, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(640, 480);
    m_page->showSql(sql, tableName);
}

void ResultsWindow::showSql(CDBConnection &connection, const QString &sql, QWidget *parent)
{
    // The window lives on the stack: exec() blocks until the dialog closes, and the window is
    // destroyed when the call returns.
    ResultsWindow window(connection, sql, QString(), parent);
    window.exec();
}
