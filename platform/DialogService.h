#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QColor;
class QFont;
class WaitWindow;

enum class MsgIcon { None, Stop, Exclamation, Information, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
// The answers keep the platform's button identifiers.
enum class MsgAnswer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };
// Set: a new password typed twice; Verify: the password typed once.
enum class PasswordMode { Set, Verify };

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

    // A Yes/No question whose Yes destroys data (a table, a record, a database, a query,
    // a form): No is the default button, so a stray Enter keeps everything. True on Yes.
    bool confirmDestructive(const QString &text, const QString &title, MsgIcon icon = MsgIcon::None)
    {
        return messageBox(text, title, icon, MsgButtons::YesNo, 1) == MsgAnswer::Yes;
    }

    // The one-line input box; text holds the default on entry and the answer on OK.
    virtual bool inputBox(const QString &title, const QString &prompt, QString &text) = 0;
    // The same with a text area of several lines, for long texts such as SQL; a service
    // without one uses the one-line box.
    virtual bool inputBoxMultiLine(const QString &title, const QString &prompt, QString &text)
    {
        return inputBox(title, prompt, text);
    }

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

    // The input box with a drop-down of choices beside the text (the filter's "and" and
    // "or"). choice holds the first choice on entry and the chosen one on OK; a service
    // without the drop-down keeps it as it is.
    virtual bool inputBoxWithChoice(const QString &title, const QString &prompt, QString &text,
                                    const QStringList &choices, QString &choice)
    {
        Q_UNUSED(choices);
        Q_UNUSED(choice);
        return inputBox(title, prompt, text);
    }

    // The password window: masked fields, in set mode two of them and an "Un-mask password"
    // box, in verify mode one and a "Remeber password for this session" box. On OK, entry
    // (and in set mode confirmation) hold the typed texts and remember the box; the caller
    // checks them and asks again when they do not do. False on Cancel.
    virtual bool passwordBox(const QString &title, const QString &prompt, PasswordMode mode,
                             QString &entry, QString &confirmation, bool &remember)
    {
        Q_UNUSED(title); Q_UNUSED(prompt); Q_UNUSED(mode);
        Q_UNUSED(entry); Q_UNUSED(confirmation); Q_UNUSED(remember);
        return false;
    }

    // A question answered by one of several named buttons, the first one the default and
    // the last one what Escape chooses (put the cautious choice last). Returns the index
    // of the chosen button, or -1 when the box was closed without one.
    // A service that cannot show such a box chooses nothing.
    virtual int choiceBox(const QString &text, const QString &title, MsgIcon icon,
                          const QStringList &choices)
    {
        Q_UNUSED(text); Q_UNUSED(title); Q_UNUSED(icon); Q_UNUSED(choices);
        return -1;
    }
    // Qt's colour chooser: colour holds the start colour on entry and the choice on OK.
    // False on Cancel (and in a service without one).
    virtual bool chooseColour(const QString &title, QColor &colour)
    {
        Q_UNUSED(title); Q_UNUSED(colour);
        return false;
    }
    // Qt's font chooser, the same way.
    virtual bool chooseFont(const QString &title, QFont &font)
    {
        Q_UNUSED(title); Q_UNUSED(font);
        return false;
    }

    // The service in use; never null once the program or a test has installed one.
    static DialogService &instance();
    static void setInstance(DialogService *service);
};
