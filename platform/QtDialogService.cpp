/*
 * Implements the dialog service with Qt widgets. Each prompt owns its dialog through
 * dialogParent(): the active modal window, else the active window. Most dialogs are built by a
 * static create function, run modally with exec() and then read; the caller's out parameters
 * change only on accept, so Cancel leaves them as passed in. Message boxes map the service's icons
 * and button sets onto Qt's through buttonSet and escapeAnswer, which together decide the default
 * button, the Escape button and the answer of a box closed without a click. File filters in the
 * "|"-separated form become Qt name filters, and chosen names can get a default extension.
 */
#include "QtDialogService.h"

#include "PasswordDialog.h"
#include "QtWaitWindow.h"
#include "SelectionDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace {

// MsgIcon::None, like any value not listed, gives no icon.
QMessageBox::Icon qtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Stop: return QMessageBox::Critical;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Pairs a Qt standard button with the answer it stands for, so one table serves both building a
// box and reading its result.
struct ButtonSpec {
    QMessageBox::StandardButton button;
    MsgAnswer answer;
};

// The buttons of a set in the order that defaultButton counts them.
QList<ButtonSpec> buttonSet(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return {{QMessageBox::Ok, MsgAnswer::Ok}};
    case MsgButtons::OkCancel:
        return {{QMessageBox::Ok, MsgAnswer::Ok}, {QMessageBox::Cancel, MsgAnswer::Cancel}};
    case MsgButtons::YesNo:
        return {{QMessageBox::Yes, MsgAnswer::Yes}, {QMessageBox::No, MsgAnswer::No}};
    case MsgButtons::YesNoCancel:
        return {{QMessageBox::Yes, MsgAnswer::Yes}, {QMessageBox::No, MsgAnswer::No},
                {QMessageBox::Cancel, MsgAnswer::Cancel}};
    }
    // A value outside the enum gets a lone OK button.
    return {{QMessageBox::Ok, MsgAnswer::Ok}};
}

// What closing a box without a button means for each set.
MsgAnswer escapeAnswer(MsgButtons buttons)
{
    // A plain OK box closes as OK, Yes/No as No, and any set with Cancel as Cancel.
    switch (buttons) {
    case MsgButtons::Ok: return MsgAnswer::Ok;
    case MsgButtons::YesNo: return MsgAnswer::No;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel: break;
    }
    return MsgAnswer::Cancel;
}

} // namespace

QWidget *QtDialogService::dialogParent()
{
    // The modal window comes first, because a dialog owned by a window behind it would be blocked;
    // with neither window the result is null and the dialog has no owner.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

QMessageBox *QtDialogService::createMessageBox(const QString &text, const QString &title,
                                               MsgIcon icon, MsgButtons buttons,
                                               int defaultButton, QWidget *parent)
{
    // The caller owns the returned box; messageBox holds it in a unique_ptr.
    auto *box = new QMessageBox(parent);
    box->setWindowTitle(title);
    box->setText(text);
    // Plain text keeps a "<" in the message from being read as markup.
    box->setTextFormat(Qt::PlainText);
    box->setIcon(qtIcon(icon));
    const QList<ButtonSpec> set = buttonSet(buttons);
    for (const ButtonSpec &spec : set)
        box->addButton(spec.button);
    // An out-of-range defaultButton falls back to the first button; e.g. 2 on a Yes/No set of size
    // 2 fails the bound and selects Yes.
    const int index = defaultButton >= 0 && defaultButton < set.size() ? defaultButton : 0;
    box->setDefaultButton(set[index].button);
    // Only the button whose answer equals the set's escape answer becomes the Escape button:
    // Cancel for YesNoCancel, No for YesNo.
    for (const ButtonSpec &spec : set)
        if (spec.answer == escapeAnswer(buttons))
            box->setEscapeButton(spec.button);
    return box;
}

MsgAnswer QtDialogService::answerOf(const QMessageBox &box, MsgButtons buttons)
{
    // clickedButton is null when the box closed without a click; the null check also keeps an
    // absent standard button (also null) from matching, and the escape answer is returned instead.
    const QAbstractButton *clicked = box.clickedButton();
    for (const ButtonSpec &spec : buttonSet(buttons))
        if (clicked && clicked == box.button(spec.button))
            return spec.answer;
    return escapeAnswer(buttons);
}

MsgAnswer QtDialogService::messageBox(const QString &text, const QString &title, MsgIcon icon,
                                      MsgButtons buttons, int defaultButton)
{
    std::unique_ptr<QMessageBox> box(
        createMessageBox(text, title, icon, buttons, defaultButton, dialogParent()));
    // exec blocks until the box closes; the box is deleted only after answerOf has read it.
    box->exec();
    return answerOf(*box, buttons);
}

QMessageBox *QtDialogService::createChoiceBox(const QString &text, const QString &title, MsgIcon icon,
                                              const QStringList &choices, QWidget *parent)
{
    auto *box = new QMessageBox(parent);
    box->setWindowTitle(title);
    box->setText(text);
    box->setTextFormat(Qt::PlainText);
    box->setIcon(qtIcon(icon));
    for (int i = 0; i < choices.size(); ++i) {
        // Each button stores its index in a dynamic property that choiceBox reads back.
        QPushButton *button = box->addButton(choices.at(i), QMessageBox::ActionRole);
        button->setProperty("choice", i);
        // Only the first button becomes the default, while the Escape button is set on every pass
        // so the last one wins; an empty list leaves the box with neither.
        if (!box->defaultButton())
            box->setDefaultButton(button);
        // Escape takes the last choice, the cautious one by convention.
        box->setEscapeButton(button);
    }
    return box;
}

int QtDialogService::choiceBox(const QString &text, const QString &title, MsgIcon icon,
                               const QStringList &choices)
{
    std::unique_ptr<QMessageBox> box(createChoiceBox(text, title, icon, choices, dialogParent()));
    box->exec();
    const QAbstractButton *clicked = box->clickedButton();
    // -1 when no choice button was clicked, as with an empty choices list.
    return clicked && clicked->property("choice").isValid() ? clicked->property("choice").toInt() : -1;
}

int QtDialogService::fittingWidth(const QFontMetrics &metrics, const QString &text)
{
    // Room for the text and a little more to type, at least a comfortable line; no
    // wider than most of the screen.
    int widest = 0;
    // Each line of a multi-line text is measured on its own and the widest one counts.
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    // 1000 pixels is the limit when there is no primary screen; otherwise four fifths of its
    // available width, but at least 300.
    int limit = 1000;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        limit = qMax(300, screen->availableGeometry().width() * 4 / 5);
    // The text plus six characters, held between 40 characters and the limit; e.g. average width 8
    // and a 100-pixel text give 148, raised to 320.
    return qBound(metrics.averageCharWidth() * 40, widest + metrics.averageCharWidth() * 6, limit);
}

QInputDialog *QtDialogService::createInputDialog(const QString &title, const QString &prompt,
                                                 const QString &text, QWidget *parent, bool multiLine)
{
    // The caller owns the dialog; inputBox and inputBoxMultiLine hold it in a unique_ptr.
    auto *dialog = new QInputDialog(parent);
    dialog->setInputMode(QInputDialog::TextInput);
    if (multiLine)
        dialog->setOption(QInputDialog::UsePlainTextEditForTextInput);
    dialog->setWindowTitle(title);
    dialog->setLabelText(prompt);
    dialog->setTextValue(text);
    // The entry shows the whole text, not a slice of it.
    if (QWidget *entry = multiLine ? static_cast<QWidget *>(dialog->findChild<QPlainTextEdit *>())
                                   : static_cast<QWidget *>(dialog->findChild<QLineEdit *>())) {
        entry->setMinimumWidth(fittingWidth(entry->fontMetrics(), text));
        // The text area gets room for eight lines.
        if (multiLine)
            entry->setMinimumHeight(entry->fontMetrics().lineSpacing() * 8);
    }
    return dialog;
}

bool QtDialogService::inputBox(const QString &title, const QString &prompt, QString &text)
{
    std::unique_ptr<QInputDialog> dialog(createInputDialog(title, prompt, text, dialogParent()));
    // On Cancel, text keeps the default the caller passed in.
    if (dialog->exec() != QDialog::Accepted)
        return false;
    text = dialog->textValue();
    return true;
}

bool QtDialogService::inputBoxMultiLine(const QString &title, const QString &prompt, QString &text)
{
    std::unique_ptr<QInputDialog> dialog(createInputDialog(title, prompt, text, dialogParent(), true));
    if (dialog->exec() != QDialog::Accepted)
        return false;
    text = dialog->textValue();
    return true;
}

QStringList QtDialogService::qtNameFilters(const QString &filter)
{
    // Pairs of description and pattern list, separated by "|", ended by "||".
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    // Fields are read in pairs; an odd last field is ignored. "CSV Files (*.csv)|*.csv|All Files
    // (*.*)|*.*||" gives "CSV Files (*.csv)" and "All Files (*)", and the empty pair from "||"
    // ends the loop.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        const QString patternText = parts[i + 1].trimmed();
        if (description.isEmpty() && patternText.isEmpty())
            break;
        QStringList patterns;
        // Several patterns are separated by ";"; Qt wants them separated by spaces, so they are
        // joined that way below.
        for (const QString &p : patternText.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString pattern = p.trimmed();
            // "*.*" means every file; on this platform many names have no dot.
            patterns << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
        }
        // A pair without any pattern matches every file.
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        // Qt reads the patterns from the last parenthesised part: give it ours.
        const int open = description.lastIndexOf(QLatin1Char('('));
        // The description's own parenthesised list is dropped in favour of the converted patterns;
        // open > 0 keeps a description that begins with "(" whole.
        if (open > 0 && description.endsWith(QLatin1Char(')')))
            description = description.left(open).trimmed();
        result << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' '))
                      + QLatin1Char(')');
    }
    // An empty or malformed filter still gives Qt one filter that shows every file.
    if (result.isEmpty())
        result << QStringLiteral("All Files (*)");
    return result;
}

QString QtDialogService::withDefaultExtension(const QString &path, const QString &defaultExt)
{
    // Leading dots are stripped, so ".csv", "csv" and "..csv" all mean csv.
    QString ext = defaultExt.trimmed();
    while (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    // An empty path (Cancel), an empty extension or a path ending in a slash comes back unchanged.
    if (path.isEmpty() || ext.isEmpty() || path.endsWith(QLatin1Char('/')))
        return path;
    // A name with any suffix keeps it, even one other than defaultExt: "report.txt" stays as it is
    // when the extension is csv.
    if (!QFileInfo(path).suffix().isEmpty())
        return path;
    // "report." becomes "report.csv", and "report" becomes "report.csv" as well.
    return path.endsWith(QLatin1Char('.')) ? path + ext : path + QLatin1Char('.') + ext;
}

QFileDialog *QtDialogService::createFileDialog(const QString &title, const QString &filter,
                                               const QString &defaultExt,
                                               QFileDialog::AcceptMode mode, bool mustExist,
                                               QWidget *parent)
{
    auto *dialog = new QFileDialog(parent, title);
    dialog->setAcceptMode(mode);
    // Only an open dialog with mustExist demands an existing file; save dialogs and the other open
    // dialogs accept new names.
    dialog->setFileMode(mode == QFileDialog::AcceptOpen && mustExist ? QFileDialog::ExistingFile
                                                                     : QFileDialog::AnyFile);
    dialog->setNameFilters(qtNameFilters(filter));
    // Dots are stripped as in withDefaultExtension, so the dialog's suffix and the appended
    // extension agree.
    QString ext = defaultExt.trimmed();
    while (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    dialog->setDefaultSuffix(ext);
    return dialog;
}

QString QtDialogService::runFileDialog(QFileDialog *dialog, const QString &defaultExt)
{
    // runFileDialog takes ownership, so the dialog is deleted on every return path.
    std::unique_ptr<QFileDialog> owner(dialog);
    if (dialog->exec() != QDialog::Accepted)
        return QString();
    const QStringList files = dialog->selectedFiles();
    // Only the first selected file is returned; an empty selection counts as Cancel.
    return files.isEmpty() ? QString() : withDefaultExtension(files.first(), defaultExt);
}

QString QtDialogService::openFileName(const QString &title, const QString &filter,
                                      const QString &defaultExt, bool mustExist)
{
    // A file that must exist is returned as chosen; only a new name gets the extension.
    return runFileDialog(createFileDialog(title, filter, defaultExt, QFileDialog::AcceptOpen,
                                          mustExist, dialogParent()),
                         mustExist ? QString() : defaultExt);
}

QString QtDialogService::saveFileName(const QString &title, const QString &filter,
                                      const QString &defaultExt)
{
    return runFileDialog(createFileDialog(title, filter, defaultExt, QFileDialog::AcceptSave,
                                          false, dialogParent()),
                         defaultExt);
}

std::unique_ptr<WaitWindow> QtDialogService::showWait(const QString &caption, const QString &text)
{
    // The caller owns the window through the returned pointer; its owner window is chosen like any
    // other dialog's.
    return std::make_unique<QtWaitWindow>(caption, text, dialogParent());
}

bool QtDialogService::selectItems(const QString &title, const QStringList &available,
                                  QStringList &selected)
{
    // The plain selection is the prompted one with an empty prompt, so both use the same dialog.
    return selectItemsWithPrompt(title, QString(), available, selected);
}

bool QtDialogService::selectItemsWithPrompt(const QString &title, const QString &prompt,
                                            const QStringList &available, QStringList &selected)
{
    // The dialog lives on the stack, and selected changes only on OK.
    SelectionDialog dialog(title, prompt, available, selected, dialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    selected = dialog.selected();
    return true;
}

QDialog *QtDialogService::createChoiceInputDialog(const QString &title, const QString &prompt,
                                                  const QString &text, const QStringList &choices,
                                                  const QString &choice, QWidget *parent)
{
    auto *dialog = new QDialog(parent);
    dialog->setWindowTitle(title);
    auto *edit = new QLineEdit(text, dialog);
    // inputBoxWithChoice finds the two fields again by these object names.
    edit->setObjectName(QStringLiteral("text"));
    edit->setMinimumWidth(fittingWidth(edit->fontMetrics(), text));
    auto *combo = new QComboBox(dialog);
    combo->setObjectName(QStringLiteral("choice"));
    combo->addItems(choices);
    // A choice missing from the list leaves the combo box on its first item.
    if (choices.contains(choice))
        combo->setCurrentText(choice);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    auto *grid = new QGridLayout(dialog);
    grid->addWidget(new QLabel(prompt, dialog), 0, 0, 1, 2);
    grid->addWidget(edit, 1, 0);
    grid->addWidget(combo, 1, 1);
    grid->addWidget(buttons, 2, 0, 1, 2);
    // The default text is selected, so typing replaces it.
    edit->selectAll();
    edit->setFocus();
    return dialog;
}

bool QtDialogService::inputBoxWithChoice(const QString &title, const QString &prompt,
                                         QString &text, const QStringList &choices,
                                         QString &choice)
{
    std::unique_ptr<QDialog> dialog(
        createChoiceInputDialog(title, prompt, text, choices, choice, dialogParent()));
    if (dialog->exec() != QDialog::Accepted)
        return false;
    // The combo box is read only when there are choices; otherwise choice keeps its value on
    // entry.
    text = dialog->findChild<QLineEdit *>(QStringLiteral("text"))->text();
    if (!choices.isEmpty())
        choice = dialog->findChild<QComboBox *>(QStringLiteral("choice"))->currentText();
    return true;
}

bool QtDialogService::passwordBox(const QString &title, const QString &prompt, PasswordMode mode,
                                  QString &entry, QString &confirmation, bool &remember)
{
    PasswordDialog dialog(title, prompt, mode, dialogParent());
    // remember is passed in first, so verify mode starts with the caller's setting; set mode
    // ignores it and reports false.
    dialog.setRemember(remember);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    entry = dialog.entry();
    confirmation = dialog.confirmation();
    remember = dialog.remember();
    return true;
}

bool QtDialogService::chooseColour(const QString &title, QColor &colour)
{
    const QColor chosen = QColorDialog::getColor(colour, dialogParent(), title);
    // An invalid colour means Cancel and leaves colour unchanged.
    if (!chosen.isValid())
        return false;
    colour = chosen;
    return true;
}

bool QtDialogService::chooseFont(const QString &title, QFont &font)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, dialogParent(), title);
    // font changes only when the dialog reports OK.
    if (ok)
        font = chosen;
    return ok;
}
