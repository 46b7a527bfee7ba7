#pragma once

#include "DialogService.h"

#include <QList>
#include <QTextStream>

// The dialog service of the command-line tools: every message box is printed as
// "[caption] text" and answered from the answers given on the command line, in order;
// when they run out, a box takes its first button. Other dialogs are printed and cancelled.
// Wait windows are printed too unless showWaits is off.
class ConsoleDialogService : public DialogService {
public:
    explicit ConsoleDialogService(QTextStream &out, bool showWaits = true);

    void addAnswer(MsgAnswer answer) { m_answers.append(answer); }

    MsgAnswer messageBox(const QString &text, const QString &title, MsgIcon icon,
                         MsgButtons buttons, int defaultButton) override;
    bool inputBox(const QString &title, const QString &prompt, QString &text) override;
    QString openFileName(const QString &title, const QString &filter,
                         const QString &defaultExt, bool mustExist) override;
    QString saveFileName(const QString &title, const QString &filter,
                         const QString &defaultExt) override;
    std::unique_ptr<WaitWindow> showWait(const QString &caption, const QString &text) override;
    bool selectItems(const QString &title, const QStringList &available,
                     QStringList &selected) override;

private:
    QTextStream &m_out;
    bool m_showWaits;
    QList<MsgAnswer> m_answers;
};
