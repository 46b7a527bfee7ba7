/*
 * Registers the script functions for the wait window, the wait cursor, the on-screen keyboard and
 * sounds in a function table, each as a lambda that checks its arguments and writes an error text
 * on bad input. The wait window and the wait-cursor flag are members shared by these lambdas,
 * runFailed and the destructor, so a failed run or the end of this object destroys the window and
 * restores the cursor.
 */
#include "WaitAndSoundFunctions.h"

#include "DialogService.h"
#include "FormFunctionChecks.h"
#include "ScriptHost.h"
#include "WaitWindow.h"

#include <QApplication>
#include <QCursor>

WaitAndSoundFunctions::~WaitAndSoundFunctions()
{
    // Qt stacks override cursors, so a wait cursor set here with no matching restore would stay on
    // screen after this object is gone.
    setWaitCursor(false);
}

void WaitAndSoundFunctions::runFailed()
{
    // Resetting the unique_ptr destroys the wait window, so neither it nor the cursor outlives
    // code that failed.
    m_wait.reset();
    setWaitCursor(false);
}

void WaitAndSoundFunctions::setWaitCursor(bool on)
{
    // The flag pairs the calls: showing twice sets the override only once, and hiding when nothing
    // was shown restores nothing. Without a QApplication there is no cursor to change.
    if (on == m_waitCursor || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    m_waitCursor = on;
    if (on)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QApplication::restoreOverrideCursor();
}

void WaitAndSoundFunctions::addTo(FormFunctionTable &table)
{
    table.add(QStringLiteral("msgwaitshow"), [this](Interpreter &, const ScriptArgs &args, QString &,
                                                    QString &error) {
        bool show = false;
        // Blanks around the first argument are ignored before the 1-or-0 check; on failure the
        // window is left as it was.
        if (!FormFunctionChecks::flag(args.at(0).trimmed(), show)) {
            error = QStringLiteral("First parameter must be 1 or 0");
            return;
        }
        // 0 destroys the window; 1 changes the message of an open window instead of opening a
        // second one, or opens one with a fixed title.
        if (!show)
            m_wait.reset();
        else if (m_wait)
            m_wait->setText(args.at(1));
        else
            m_wait = DialogService::instance().showWait(QStringLiteral("Please wait..."), args.at(1));
    });
    table.add(QStringLiteral("showwaitcursor"), [this](Interpreter &, const ScriptArgs &args, QString &,
                                                       QString &error) {
        bool on = false;
        if (!FormFunctionChecks::flag(args.at(0).trimmed(), on)) {
            error = QStringLiteral("Parameter 1 should be equal to 1 or 0");
            return;
        }
        setWaitCursor(on);
    });
    table.add(QStringLiteral("showsip"), [](Interpreter &, const ScriptArgs &, QString &, QString &) {});
    table.add(QStringLiteral("_playsound"), [](Interpreter &, const ScriptArgs &args, QString &result, QString &) {
        // Option words are matched case-insensitively anywhere in the second argument, so
        // "Async,Loop" sets both; the result is "1" or "0" from what playSound reports.
        const QString options = args.at(1).toLower();
        const bool played = ScriptHost::instance().playSound(args.at(0).trimmed(),
                                                             options.contains(QLatin1String("async")),
                                                             options.contains(QLatin1String("loop")));
        result = played ? QStringLiteral("1") : QStringLiteral("0");
    });
}
