#pragma once

#include "DialogService.h"

#include <QFileDialog>

class QDialog;
class QInputDialog;
class QMessageBox;
class QWidget;

// The dialog service of the program: Qt's message box, input dialog and file dialogs,
// the wait window and the two-list selection dialog. The create functions build each
// dialog without running it, so its look can be checked.
class QtDialogService : public DialogService {
public:
    MsgAnswer messageBox(const QString &text, const QString &title, MsgIcon icon,
                         MsgButtons buttons, int defaultButton) override;
    bool inputBox(const QString &title, const QString &prompt, QString &text) override;
    bool inputBoxMultiLine(const QString &title, const QString &prompt, QString &text) override;
    QString openFileName(const QString &title, const QString &filter,
                         const QString &defaultExt, bool mustExist) override;
    QString saveFileName(const QString &title, const QString &filter,
                         const QString &defaultExt) override;
    std::unique_ptr<WaitWindow> showWait(const QString &caption, const QString &text) override;
    bool selectItems(const QString &title, const QStringList &available,
                     QStringList &selected) override;
    bool selectItemsWithPrompt(const QString &title, const QString &prompt,
                               const QStringList &available, QStringList &selected) override;
    bool inputBoxWithChoice(const QString &title, const QString &prompt, QString &text,
                            const QStringList &choices, QString &choice) override;
    bool passwordBox(const QString &title, const QString &prompt, PasswordMode mode,
                     QString &entry, QString &confirmation, bool &remember) override;
    int choiceBox(const QString &text, const QString &title, MsgIcon icon,
                  const QStringList &choices) override;
    bool chooseColour(const QString &title, QColor &colour) override;
    bool chooseFont(const QString &title, QFont &font) override;

    static QMessageBox *createMessageBox(const QString &text, const QString &title,
                                         MsgIcon icon, MsgButtons buttons, int defaultButton,
                                         QWidget *parent = nullptr);
    // A box with one button per choice in order, the first the default, the last the one
    // Escape presses.
    static QMessageBox *createChoiceBox(const QString &text, const QString &title, MsgIcon icon,
                                        const QStringList &choices, QWidget *parent = nullptr);
    // The answer of a finished box: the clicked button, or the escape answer of its set.
    static MsgAnswer answerOf(const QMessageBox &box, MsgButtons buttons);
    // A dialog with the prompt, a line edit (object name "text") and a combo box of the
    // choices (object name "choice") beside it.
    static QDialog *createChoiceInputDialog(const QString &title, const QString &prompt,
                                            const QString &text, const QStringList &choices,
                                            const QString &choice, QWidget *parent = nullptr);
    // The input dialog, wide enough for its text (within the screen); multiLine gives it
    // a text area of several lines.
    static QInputDialog *createInputDialog(const QString &title, const QString &prompt,
                                           const QString &text, QWidget *parent = nullptr,
                                           bool multiLine = false);
    // The width a line edit needs to show the text whole, within sensible limits.
    static int fittingWidth(const QFontMetrics &metrics, const QString &text);
    static QFileDialog *createFileDialog(const QString &title, const QString &filter,
                                         const QString &defaultExt,
                                         QFileDialog::AcceptMode mode, bool mustExist,
                                         QWidget *parent = nullptr);

    // "CSV Files (*.csv)|*.csv|All Files (*.*)|*.*||" as Qt's name filters.
    static QStringList qtNameFilters(const QString &filter);
    // path with "." + defaultExt appended when its file name has no extension.
    static QString withDefaultExtension(const QString &path, const QString &defaultExt);
    // The window dialogs belong to: the modal window on show, else the active one.
    static QWidget *dialogParent();

private:
    QString runFileDialog(QFileDialog *dialog, const QString &defaultExt);
};
