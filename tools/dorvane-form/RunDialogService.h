#pragma once

#include "ConsoleDialogService.h"

#include <QStringList>

// The dialog service of dorvane-form run: every message box prints as "[caption] text",
// input boxes and file choosers print their title and prompt; each takes the next
// --answer in order. A message box takes yes, no, ok or cancel (any other text, or no
// answer left, gives its first button); an input box takes the text typed; a file
// chooser takes the path ("" cancels). With no answer left, input boxes and choosers
// are cancelled.
class RunDialogService : public ConsoleDialogService {
public:
    RunDialogService(QTextStream &out, const QStringList &answers);

    MsgAnswer messageBox(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons,
                         int defaultButton) override;
    bool inputBox(const QString &title, const QString &prompt, QString &text) override;
    bool inputBoxWithChoice(const QString &title, const QString &prompt, QString &text, const QStringList &choices,
                            QString &choice) override;
    QString openFileName(const QString &title, const QString &filter, const QString &defaultExt,
                         bool mustExist) override;
    QString saveFileName(const QString &title, const QString &filter, const QString &defaultExt) override;

private:
    bool takeAnswer(QString &answer);

    QTextStream &m_out;
    QStringList m_answers;
};
