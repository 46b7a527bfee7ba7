/*
 * Keeps the program answering while event code runs long. The poll, registered once with the
 * script interrupt, runs the event loop for up to 50 ms under a temporary application-wide filter
 * that drops input and only notes Ctrl+Break; after a break it asks whether to stop. A global
 * counter marks the span of each run of the loop, so other code can tell that events arriving then
 * are no user action.
 */
#include "CodeBreak.h"

#include "DialogService.h"
#include "ScriptInterrupt.h"

#include <QApplication>
#include <QKeyEvent>

namespace {
// A counter, not a flag, so that if one poll runs inside another, isPolling stays true until the
// outer one ends.
int g_polling = 0;
}

bool CodeBreak::isPolling()
{
    return g_polling > 0;
}

void CodeBreak::install()
{
    // Set only when no poll is present, so a poll installed elsewhere is kept.
    if (!ScriptInterrupt::hasPoll())
        ScriptInterrupt::setPoll(&CodeBreak::poll);
}

QString CodeBreak::question()
{
    return QStringLiteral("The event code is still running.\n\nStop it now? Changes it has not saved are not saved.");
}

QString CodeBreak::title()
{
    return QStringLiteral("Stop Code?");
}

bool CodeBreak::isBreakKey(const QKeyEvent *event)
{
    const int key = event->key();
    // Ctrl+Pause arrives as Break or as Pause, depending on the keyboard layer.
    return (event->modifiers() & Qt::ControlModifier)
           && (key == Qt::Key_Pause || key == Qt::Key_Cancel);
}

bool CodeBreak::poll()
{
    if (!qApp)
        return false;
    CodeBreak gate;
    qApp->installEventFilter(&gate);
    ++g_polling;
    // The filter is installed before the counter rises and removed after it falls, so no input
    // slips through while isPolling is true.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    --g_polling;
    qApp->removeEventFilter(&gate);
    if (!gate.m_breakPressed)
        return false;
    return DialogService::instance().messageBox(question(), title(), MsgIcon::Question, MsgButtons::YesNo)
           == MsgAnswer::Yes;
}

bool CodeBreak::eventFilter(QObject *watched, QEvent *event)
{
    Q_UNUSED(watched)
    switch (event->type()) {
    case QEvent::KeyPress:
        if (isBreakKey(static_cast<QKeyEvent *>(event)))
            m_breakPressed = true;
        // Every key press is dropped, the break key too; it is only noted for the question asked
        // after the loop.
        return true;
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::Close:
    case QEvent::ContextMenu:
        // The code runs on: input waits for it to end, and a window cannot be closed under it.
        return true;
    default:
        return false;
    }
}
