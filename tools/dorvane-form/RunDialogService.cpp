/*
 * Plays the console dialogs of the run command from a queue of --answer texts copied at
 * construction. Each box takes at most one answer from the front of the queue. A message box turns
 * its answer into a queued MsgAnswer and leaves the printing to ConsoleDialogService, while input
 * boxes and file choosers print their own line.
 */
#include "RunDialogService.h"

RunDialogService::RunDialogService(QTextStream &out, const QStringList &answers)
    : ConsoleDialogService(out)
    , m_out(out)
    , m_answers(answers)
{
}

bool RunDialogService::takeAnswer(QString &answer)
{
    // When no answer is left, it returns false and leaves the caller's string untouched.
    if (m_answers.isEmpty())
        return false;
    answer = m_answers.takeFirst();
    return true;
}

MsgAnswer RunDialogService::messageBox(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons,
                                       int defaultButton)
{
    QString answer;
    if (takeAnswer(answer)) {
        // Case and surrounding spaces are ignored, so " Yes " counts as yes; any word that is not
        // yes, no or cancel queues Ok.
        const QString word = answer.trimmed().toLower();
        if (word == QLatin1String("yes"))
            addAnswer(MsgAnswer::Yes);
        else if (word == QLatin1String("no"))
            addAnswer(MsgAnswer::No);
        else if (word == QLatin1String("cancel"))
            addAnswer(MsgAnswer::Cancel);
        else
            addAnswer(MsgAnswer::Ok);
    }
    // The console service prints the box and takes the queued answer when the box has it.
    return ConsoleDialogService::messageBox(text, title, icon, buttons, defaultButton);
}

bool RunDialogService::inputBox(const QString &title, const QString &prompt, QString &text)
{
    m_out << "[" << title << "] " << prompt << Qt::endl;
    // With no answer left, the box counts as cancelled and text keeps what it held.
    return takeAnswer(text);
}

bool RunDialogService::inputBoxWithChoice(const QString &title, const QString &prompt, QString &text,
                                          const QStringList &, QString &)
{
    return inputBox(title, prompt, text);
}

QString RunDialogService::openFileName(const QString &title, const QString &, const QString &, bool)
{
    m_out << "[" << title << "]" << Qt::endl;
    QString path;
    // An empty queue leaves path empty, which the caller receives as a cancelled choice; the
    // filter, extension and mustExist arguments are ignored.
    takeAnswer(path);
    return path;
}

QString RunDialogService::saveFileName(const QString &title, const QString &filter, const QString &defaultExt)
{
    // A save chooser behaves exactly like an open chooser and takes the next answer as its path.
    return openFileName(title, filter, defaultExt, false);
}
