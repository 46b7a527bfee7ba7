#pragma once

#include "DialogService.h"
#include "WaitWindow.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

// The dialog service of the tests: it records every prompt and answers from a queue of
// expected answers, in order. A prompt with no answer queued for it, or of another kind
// than the next queued answer, fails the running test.
class ScriptedDialogService : public DialogService {
public:
    enum class Kind { Message, Input, OpenFile, SaveFile, Selection, Wait, Password, Choice, Colour,
                      Font };

    struct Prompt {
        Kind kind = Kind::Message;
        QString title;
        QString text;           // message text, input or selection prompt, or wait text
        MsgIcon icon = MsgIcon::None;
        MsgButtons buttons = MsgButtons::Ok;
        QString filter;         // file dialogs
        QStringList items;      // selection: the available items; input: the default text;
                                // choice box: the choices
        QStringList waitTexts;  // wait windows: every text shown, in order
        QStringList choices = {};                       // input with a choice: the choices
        PasswordMode passwordMode = PasswordMode::Verify; // password windows
        int defaultButton = 0;                            // message boxes: 0 first, 1 second...
        bool cancellable = false;                         // wait windows with a Cancel button
        bool closed = false;                              // wait windows: closed again
    };

    // Installs itself as the service; the previous one comes back on destruction.
    ScriptedDialogService();
    ~ScriptedDialogService() override;

    // Queue the answers the next prompts get, in order.
    void answerMessage(MsgAnswer answer = MsgAnswer::Ok);
    void answerInput(const QString &text);       // OK with this text
    void cancelInput();
    void answerFile(const QString &path);        // "" = Cancel; for open and save dialogs
    void answerSelection(const QStringList &selected);
    void cancelSelection();
    // For an input box with a choice: OK with this text and this choice.
    void answerInputWithChoice(const QString &text, const QString &choice);
    // For the password window: OK with these texts and this state of its check box.
    void answerPassword(const QString &entry, const QString &confirmation = QString(),
                        bool remember = false);
    void cancelPassword();
    // The next cancellable wait window reports Cancel once its text has been changed this
    // many times (0: at its first question).
    void cancelWaitAfter(int textChanges);
    // For a choice box: the index of the button pressed (-1: closed without a choice).
    void answerChoice(int index);
    // For the colour and font choosers: OK with this choice, or Cancel.
    void answerColour(const QColor &colour);
    void cancelColour();
    void answerFont(const QFont &font);
    void cancelFont();

    const QList<Prompt> &prompts() const { return m_prompts; }
    // Message-box prompts only, in order, as "title|text".
    QStringList messages() const;
    int pendingAnswers() const { return int(m_answers.size()); }
    void clear();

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
    // Recorded like selectItems, with the prompt as the prompt's text.
    bool selectItemsWithPrompt(const QString &title, const QString &prompt,
                               const QStringList &available, QStringList &selected) override;
    // Recorded as an input box, with its choices.
    bool inputBoxWithChoice(const QString &title, const QString &prompt, QString &text,
                            const QStringList &choices, QString &choice) override;
    bool passwordBox(const QString &title, const QString &prompt, PasswordMode mode,
                     QString &entry, QString &confirmation, bool &remember) override;
    int choiceBox(const QString &text, const QString &title, MsgIcon icon,
                  const QStringList &choices) override;
    // Recorded with the title; items holds the start colour's name or the start font.
    bool chooseColour(const QString &title, QColor &colour) override;
    bool chooseFont(const QString &title, QFont &font) override;

private:
    struct Answer {
        explicit Answer(Kind k) : kind(k) {}
        Kind kind;
        MsgAnswer message = MsgAnswer::Ok;
        bool accepted = true;
        QString text;
        QStringList list;
        QString choice;       // input with a choice; empty keeps the caller's
        QString confirmation; // password
        bool remember = false;
        int choiceIndex = -1; // choice box
        QColor colour;        // colour chooser
        QFont font;           // font chooser
    };
    bool takeAnswer(Kind kind, const Prompt &prompt, Answer &answer);
    static QString describe(const Prompt &prompt);

    QList<Prompt> m_prompts;
    QList<Answer> m_answers;
    int m_cancelWaitAfter = -1;
    DialogService *m_previous = nullptr;
};
