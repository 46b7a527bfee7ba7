/*
 * Shows the program's single help window. showHelp checks that the file exists, picks an owner
 * window, then creates or re-parents the one browser held in a guarded pointer; openAt loads the
 * file only when needed and scrolls to the anchor. The window deletes itself on close, which also
 * empties the guarded pointer.
 */
#include "HelpBrowser.h"

#include "DialogService.h"
#include "QtDialogService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QScrollBar>
#include <QUrl>

namespace {
// QPointer clears itself when the window is deleted, so a closed help window is created anew on
// the next request.
QPointer<HelpBrowser> g_window;
}

HelpBrowser::HelpBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Dorvane Help"));
    setOpenExternalLinks(true);
    resize(520, 600);
}

HelpBrowser *HelpBrowser::current()
{
    return g_window.data();
}

QString HelpBrowser::helpFilePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("dorvane_help.htm"));
}

void HelpBrowser::showHelp(const QString &anchor, QWidget *parent)
{
    const QString path = helpFilePath();
    if (!QFileInfo(path).isFile()) {
        DialogService::instance().messageBox(
            QStringLiteral("The help file could not be found:\n%1").arg(QDir::toNativeSeparators(path)),
            QStringLiteral("Help"), MsgIcon::Exclamation, MsgButtons::Ok, 0);
        return;
    }
    if (!parent)
        parent = QtDialogService::dialogParent();
    // A window cannot own itself; a request made from the help window keeps the help window's
    // current owner.
    if (parent && parent->window() == g_window.data())
        parent = g_window->parentWidget();
    if (!g_window) {
        g_window = new HelpBrowser(parent);
    } else if (g_window->parentWidget() != parent) {
        // A window owned by a window below the current modal one would be blocked by it.
        const QRect geometry = g_window->geometry();
        // setParent with flags replaces them, so Qt::Window is kept explicitly, and the saved
        // geometry is put back so the window does not jump.
        g_window->setParent(parent, g_window->windowFlags() | Qt::Window);
        g_window->setGeometry(geometry);
    }
    g_window->openAt(anchor);
}

void HelpBrowser::openAt(const QString &anchor)
{
    const QUrl file = QUrl::fromLocalFile(helpFilePath());
    // The source is compared without its fragment, so a new anchor in the same file scrolls
    // without reloading the document.
    if (source().adjusted(QUrl::RemoveFragment) != file)
        setSource(file);
    show();
    raise();
    activateWindow();
    if (anchor.isEmpty() || anchor == QLatin1String("Main_Contents"))
        verticalScrollBar()->setValue(0); // the contents start with the page's title
    else
        scrollToAnchor(anchor);
}
