#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class WaitWindow;

enum class MsgIcon { None, Stop, Exclamation, Information, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
// The answers keep the platform's button identifiers.
enum class MsgAnswer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

// Every prompt of the program goes through this one service: the program installs the
// Qt implementation, tests install a scripted one that checks each prompt and answers it.
class DialogService {
public:
    virtual ~DialogService() = default;

    // defaultButton: 0 = the first button of the set, 1 = the second, 2 = the third.
    virtual MsgAnswer messageBox(const QString &text, const QString &title,
                                 MsgIcon icon = MsgIcon::None,
                                 MsgButtons buttons = MsgButtons::Ok,
                                 int defaultButton = 0) = 0;

    // The one-line input box; text holds the default on entry and the answer on OK.
    virtual bool inputBox(const QString &title, const QString &prompt, QString &text) = 0;

    // filter is written "Name (*.ext)|*.ext||"; an empty result means Cancel.
    virtual QString openFileName(const QString &title, const QString &filter,
                                 const QString &defaultExt, bool mustExist = true) = 0;
    virtual QString saveFileName(const QString &title, const QString &filter,
                                 const QString &defaultExt) = 0;

    // The "Please wait..." window; it closes when the returned object ends.
    virtual std::unique_ptr<WaitWindow> showWait(const QString &caption, const QString &text) = 0;

    // The two-list selection dialog (Available/Selected). selected holds the initial
    // choice on entry and the answer on OK.
    virtual bool selectItems(const QString &title, const QStringList &available,
                             QStringList &selected) = 0;
    // The same with a line of text above the lists ("Select the queries to export.").
    virtual bool selectItemsWithPrompt(const QString &title, const QString &prompt,
                                       const QStringList &available, QStringList &selected)
    {
        Q_UNUSED(prompt);
        return selectItems(title, available, selected);
    }

    // The service in use; never null once the program or a test has installed one.
    static DialogService &instance();
    static void setInstance(DialogService *service);
};
