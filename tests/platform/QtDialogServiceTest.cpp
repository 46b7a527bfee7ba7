/*
 * Tests the Qt side of the dialog service: message, choice, input, file, wait, selection and
 * password dialogs. Each dialog is checked in two ways. The static create functions build it
 * without showing it, so its set-up can be read directly. The service's blocking calls are driven
 * by onModal, which queues an action that runs once exec() has shown the dialog. Answers come back
 * as return values and through in-out reference arguments, which must stay as they were when the
 * user cancels. qtNameFilters and withDefaultExtension are checked as plain functions over tables
 * of cases.
 */
#include "PasswordDialog.h"
#include "QtDialogService.h"
#include "QtWaitWindow.h"
#include "SelectionDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QInputDialog>
#include <QPlainTextEdit>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Runs action on the modal dialog that the next exec() shows.
template <typename Dialog>
void onModal(std::function<void(Dialog *)> action)
{
    // A zero-delay single shot only runs once control returns to an event loop, here the one that
    // the next exec() starts, so by then the dialog is the active modal widget. Each call queues
    // one action, so each blocking call needs its own onModal just before it.
    QTimer::singleShot(0, qApp, [action] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *dialog = qobject_cast<Dialog *>(modal);
        if (!dialog) {
            ADD_FAILURE() << "no modal dialog of the expected kind is shown";
            if (auto *other = qobject_cast<QDialog *>(modal))
                other->reject(); // never leave the test waiting in exec()
            return;
        }
        action(dialog);
    });
}

QStringList listTexts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

void selectByText(QListWidget *list, const QString &text)
{
    // Clearing first leaves only the named item selected, since Add and Remove act on the
    // selection. The text must match exactly one item, or the assertion ends the helper early.
    list->clearSelection();
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    list->setCurrentItem(found.first());
    found.first()->setSelected(true);
}

} // namespace

TEST(QtDialogService, MessageBoxHasTheExactIconButtonsAndDefault)
{
    using SB = QMessageBox::StandardButton;
    struct Case {
        MsgIcon icon; MsgButtons buttons; int defaultButton;
        QMessageBox::Icon qtIcon; QMessageBox::StandardButtons qtButtons; SB qtDefault;
    };
    // The default is an index into the button set: OkCancel with 1 gives Cancel, YesNoCancel with
    // 2 gives Cancel, and 7, which is outside the set, falls back to the first button, Ok.
    const Case cases[] = {
        {MsgIcon::Stop, MsgButtons::Ok, 0, QMessageBox::Critical, SB::Ok, SB::Ok},
        {MsgIcon::Exclamation, MsgButtons::OkCancel, 1, QMessageBox::Warning, SB::Ok | SB::Cancel, SB::Cancel},
        {MsgIcon::Information, MsgButtons::YesNo, 0, QMessageBox::Information, SB::Yes | SB::No, SB::Yes},
        {MsgIcon::Question, MsgButtons::YesNoCancel, 2, QMessageBox::Question, SB::Yes | SB::No | SB::Cancel, SB::Cancel},
        {MsgIcon::None, MsgButtons::YesNo, 1, QMessageBox::NoIcon, SB::Yes | SB::No, SB::No},
        {MsgIcon::None, MsgButtons::OkCancel, 7, QMessageBox::NoIcon, SB::Ok | SB::Cancel, SB::Ok},
    };
    for (const Case &c : cases) {
        // Combines the button set and the default into one number so that a failing case can be
        // told apart.
        SCOPED_TRACE(int(c.buttons) * 10 + c.defaultButton);
        std::unique_ptr<QMessageBox> box(QtDialogService::createMessageBox(
            "DB does not exist!\n<b>not markup</b>", "Shortcut Error!", c.icon, c.buttons,
            c.defaultButton));
        EXPECT_EQ(box->windowTitle(), "Shortcut Error!");
        EXPECT_EQ(box->text(), "DB does not exist!\n<b>not markup</b>");
        // Plain text format makes the box show "<b>" as written instead of as bold.
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->icon(), c.qtIcon);
        EXPECT_EQ(box->standardButtons(), c.qtButtons);
        EXPECT_EQ(box->defaultButton(), box->button(c.qtDefault));
    }
}

TEST(QtDialogService, EnterAnswersTheDefaultButtonSoDestructivePromptsKeepTheData)
{
    QtDialogService service;
    onModal<QMessageBox>([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); });
    // Enter takes the default button, which for a destructive prompt answers false; only a click
    // on Yes confirms.
    EXPECT_FALSE(service.confirmDestructive("Are you sure you want to delete the current record?", "Delete record?"));
    onModal<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
    EXPECT_TRUE(service.confirmDestructive("Are you sure you want to delete the current record?", "Delete record?"));
    // an ordinary question keeps Yes as its default
    onModal<QMessageBox>([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); });
    EXPECT_EQ(service.messageBox("Save new query?", "Save New Query?", MsgIcon::None, MsgButtons::YesNo, 0),
              MsgAnswer::Yes);
}

TEST(QtDialogService, MessageBoxAnswersTheClickedButtonOrTheEscapeAnswer)
{
    struct Case { MsgButtons buttons; QMessageBox::StandardButton click; MsgAnswer answer; };
    // Escape gives the cancelling answer of each set: Cancel where the set has it, otherwise No,
    // and Ok when Ok is the only button.
    const Case cases[] = {
        {MsgButtons::Ok, QMessageBox::Ok, MsgAnswer::Ok},
        {MsgButtons::OkCancel, QMessageBox::Cancel, MsgAnswer::Cancel},
        {MsgButtons::YesNo, QMessageBox::No, MsgAnswer::No},
        {MsgButtons::YesNoCancel, QMessageBox::Yes, MsgAnswer::Yes},
        // NoButton: the user presses Escape.
        {MsgButtons::Ok, QMessageBox::NoButton, MsgAnswer::Ok},
        {MsgButtons::OkCancel, QMessageBox::NoButton, MsgAnswer::Cancel},
        {MsgButtons::YesNo, QMessageBox::NoButton, MsgAnswer::No},
        {MsgButtons::YesNoCancel, QMessageBox::NoButton, MsgAnswer::Cancel},
    };
    QtDialogService service;
    for (const Case &c : cases) {
        // The multiplier keeps the button set and the clicked button apart in the trace.
        SCOPED_TRACE(int(c.buttons) * 10000 + int(c.click));
        const QMessageBox::StandardButton click = c.click;
        onModal<QMessageBox>([click](QMessageBox *box) {
            if (click == QMessageBox::NoButton)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->button(click)->click();
        });
        EXPECT_EQ(service.messageBox("Overwrite shortcut?", "Shortcut already exists.",
                                     MsgIcon::Question, c.buttons, 0),
                  c.answer);
    }
}

TEST(QtDialogService, ChoiceBoxOffersItsChoicesInOrderAndAnswersTheIndex)
{
    const QStringList choices = {"Allow Once", "Always Allow", "Refuse"};
    std::unique_ptr<QMessageBox> box(
        QtDialogService::createChoiceBox("Start /bin/true?", "Permission", MsgIcon::Question, choices));
    EXPECT_EQ(box->windowTitle(), "Permission");
    EXPECT_EQ(box->text(), "Start /bin/true?");
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    QStringList shown;
    for (QAbstractButton *button : box->buttons())
        shown << button->text();
    EXPECT_EQ(shown, choices);
    EXPECT_EQ(box->defaultButton()->text(), "Allow Once");
    EXPECT_EQ(box->escapeButton()->text(), "Refuse");

    // The button clicked, or Escape, which takes the last choice.
    struct Case { int click; int answer; };
    // A click of -1 stands for Escape, which answers the index of the last choice, so 2 for three
    // choices.
    const Case cases[] = {{1, 1}, {0, 0}, {-1, 2}};
    QtDialogService service;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.click);
        const int click = c.click;
        onModal<QMessageBox>([click, &choices](QMessageBox *shownBox) {
            if (click < 0) {
                QTest::keyClick(shownBox, Qt::Key_Escape);
                return;
            }
            // Buttons are matched by their text, which is all the test knows about each choice.
            for (QAbstractButton *button : shownBox->buttons())
                if (button->text() == choices.at(click))
                    button->click();
        });
        EXPECT_EQ(service.choiceBox("Start?", "Permission", MsgIcon::Question, choices), c.answer);
    }
}

TEST(QtDialogService, InputBoxShowsPromptAndDefaultAndReturnsTheEntryOnOk)
{
    std::unique_ptr<QInputDialog> dialog(QtDialogService::createInputDialog(
        "Enter Shortcut Name:", "Enter the name of the shortcut to create:", "My Table"));
    EXPECT_EQ(dialog->windowTitle(), "Enter Shortcut Name:");
    EXPECT_EQ(dialog->labelText(), "Enter the name of the shortcut to create:");
    EXPECT_EQ(dialog->textValue(), "My Table");
    EXPECT_EQ(dialog->inputMode(), QInputDialog::TextInput);

    QtDialogService service;
    // The value of text is offered as the default, and on OK it is replaced by what was entered.
    QString text = "My Query";
    onModal<QInputDialog>([](QInputDialog *d) {
        EXPECT_EQ(d->textValue(), "My Query");
        d->setTextValue("Weekly sums");
        d->accept();
    });
    EXPECT_TRUE(service.inputBox("Name", "Enter a name:", text));
    EXPECT_EQ(text, "Weekly sums");

    onModal<QInputDialog>([](QInputDialog *d) {
        d->setTextValue("typed, then cancelled");
        d->reject();
    });
    EXPECT_FALSE(service.inputBox("Name", "Enter a name:", text));
    EXPECT_EQ(text, "Weekly sums") << "Cancel leaves the text alone";
}

TEST(QtDialogService, EntriesAreWideEnoughForTheirText)
{
    const QString sql = "SELECT [Name], [City], [Phone] FROM [Contacts] WHERE [City] = \"Oslo\" ORDER BY [Name] ASC";
    std::unique_ptr<QInputDialog> one(QtDialogService::createInputDialog("Filter", "\"Name\" must contain:", sql));
    auto *line = one->findChild<QLineEdit *>();
    ASSERT_NE(line, nullptr);
    // The line must be at least as wide as its default text, so a long SQL line is visible whole.
    EXPECT_GE(line->minimumWidth(), line->fontMetrics().horizontalAdvance(sql));
    // a short text still gets a comfortable line
    std::unique_ptr<QInputDialog> shortOne(QtDialogService::createInputDialog("Name", "Enter a name:", "x"));
    // Even a one-character default gets a line at least 200 pixels wide.
    EXPECT_GE(shortOne->findChild<QLineEdit *>()->minimumWidth(), 200);

    // the filter's value beside its "and"/"or"
    std::unique_ptr<QDialog> choice(QtDialogService::createChoiceInputDialog(
        "Filter", "\"Name\" must contain:", sql, {"and", "or"}, "and"));
    auto *value = choice->findChild<QLineEdit *>("text");
    EXPECT_GE(value->minimumWidth(), value->fontMetrics().horizontalAdvance(sql));

    // several lines for SQL, each line shown whole
    const QString lines = "SELECT *\nFROM [Contacts]\nWHERE [City] = \"Oslo\" AND [Phone] IS NOT NULL AND [Name] <> \"\"";
    std::unique_ptr<QInputDialog> multi(QtDialogService::createInputDialog("Show/Edit SQL Source",
        "Below is the SQL source of the table currently being shown.", lines, nullptr, true));
    auto *area = multi->findChild<QPlainTextEdit *>();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(multi->textValue(), lines);
    // Section 2 is the third and longest line, which the area must fit; the area must also be at
    // least four lines high.
    EXPECT_GE(area->minimumWidth(), area->fontMetrics().horizontalAdvance(lines.section('\n', 2, 2)));
    EXPECT_GE(area->minimumHeight(), area->fontMetrics().lineSpacing() * 4);
    QtDialogService service;
    QString text = lines;
    onModal<QInputDialog>([](QInputDialog *d) {
        d->setTextValue("SELECT [Name]\nFROM [Contacts]");
        d->accept();
    });
    EXPECT_TRUE(service.inputBoxMultiLine("Show/Edit SQL Source", "Below", text));
    EXPECT_EQ(text, "SELECT [Name]\nFROM [Contacts]");
}

TEST(QtWaitWindow, CancelButtonOnlyWhenCancellableAndItIsHeard)
{
    QtWaitWindow wait("Please wait...", "Looking for value \"x\" in column:\nall columns");
    // The window holds a cancel button from the start, hidden until setCancellable(true).
    auto *cancel = wait.window()->findChild<QPushButton *>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_FALSE(wait.cancelRequested());
    // Becoming cancellable also makes the window application-modal, as the checks below require.
    wait.setCancellable(true);
    EXPECT_TRUE(cancel->isVisible());
    EXPECT_EQ(wait.window()->windowModality(), Qt::ApplicationModal) << "nothing else takes input meanwhile";
    EXPECT_FALSE(wait.cancelRequested());
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_TRUE(wait.cancelRequested());
}

TEST(QtDialogService, FileFiltersBecomeQtNameFilters)
{
    struct Case { const char *filter; QStringList expected; };
    // Input is description|pattern pairs ended by "||". Semicolon lists of patterns become space
    // lists, "*.*" becomes "*", and an empty or bare "||" input gives All Files (*). Example:
    // "Text|*.txt;*.csv||" gives "Text (*.txt *.csv)", and "Odd|" has no pattern, so it gets
    // "(*)".
    const Case cases[] = {
        {"Database file (*.cdb)|*.cdb||", {"Database file (*.cdb)"}},
        {"DOR Query Files (*.dqr)|*.dqr||", {"DOR Query Files (*.dqr)"}},
        {"CSV Files (*.csv)|*.csv|All Files (*.*)|*.*||", {"CSV Files (*.csv)", "All Files (*)"}},
        {"Text|*.txt;*.csv||", {"Text (*.txt *.csv)"}},
        {"Pictures (*.bmp; *.jpg)|*.bmp; *.jpg||", {"Pictures (*.bmp *.jpg)"}},
        {"", {"All Files (*)"}},
        {"||", {"All Files (*)"}},
        {"Odd|", {"Odd (*)"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QtDialogService::qtNameFilters(c.filter), c.expected) << c.filter;
}

TEST(QtDialogService, DefaultExtensionIsAppendedOnlyWhenTheNameHasNone)
{
    struct Case { const char *path; const char *ext; const char *expected; };
    // The extension is added only when the last part of the path has no suffix, whether or not the
    // extension starts with a dot. "/tmp/new." gains "cdb" after its dot, the dot in "dir.d" does
    // not count, and an empty extension or empty path changes nothing.
    const Case cases[] = {
        {"/tmp/new", "cdb", "/tmp/new.cdb"},
        {"/tmp/new", ".cdb", "/tmp/new.cdb"},
        {"/tmp/new.", "cdb", "/tmp/new.cdb"},
        {"/tmp/new.cdb", "cdb", "/tmp/new.cdb"},
        {"/tmp/new.txt", "csv", "/tmp/new.txt"},
        {"/tmp/dir.d/new", "csv", "/tmp/dir.d/new.csv"},
        {"/tmp/new", "", "/tmp/new"},
        {"", "cdb", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QtDialogService::withDefaultExtension(c.path, c.ext), c.expected) << c.path;
}

TEST(QtDialogService, FileDialogsAreSetUpForOpenAndSave)
{
    std::unique_ptr<QFileDialog> open(QtDialogService::createFileDialog(
        "Import", "CSV Files (*.csv)|*.csv||", "csv", QFileDialog::AcceptOpen, true));
    EXPECT_EQ(open->windowTitle(), "Import");
    EXPECT_EQ(open->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(open->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(open->nameFilters(), QStringList{"CSV Files (*.csv)"});

    std::unique_ptr<QFileDialog> save(QtDialogService::createFileDialog(
        "DOR - Create New", "Database file (*.cdb)|*.cdb||", ".cdb", QFileDialog::AcceptSave,
        false));
    EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(save->fileMode(), QFileDialog::AnyFile);
    EXPECT_EQ(save->defaultSuffix(), "cdb");
}

TEST(QtDialogService, SaveDialogReturnsTheChosenPathWithItsExtension)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path();
    QtDialogService service;
    onModal<QFileDialog>([folder](QFileDialog *d) {
        d->setDirectory(folder);
        // Only the base name is chosen; the service adds ".cdb" to the path it returns.
        d->selectFile(folder + "/inventory");
        static_cast<QDialog *>(d)->accept(); // the file dialog's own accept reads the name
    });
    EXPECT_EQ(service.saveFileName("DOR - Create New", "Database file (*.cdb)|*.cdb||", "cdb"),
              folder + "/inventory.cdb");

    onModal<QFileDialog>([](QFileDialog *d) { d->reject(); });
    // A rejected dialog answers with an empty path.
    EXPECT_EQ(service.openFileName("Import", "CSV Files (*.csv)|*.csv||", "csv", true), "");
}

TEST(QtDialogService, WaitWindowShowsAndUpdatesItsTextAndClosesWithItsOwner)
{
    QtDialogService service;
    // QPointer becomes null when the window is deleted, which shows whether the window ended with
    // the WaitWindow.
    QPointer<QWidget> window;
    {
        std::unique_ptr<WaitWindow> wait = service.showWait("Please wait...", "Exporting data");
        auto *qtWait = dynamic_cast<QtWaitWindow *>(wait.get());
        ASSERT_NE(qtWait, nullptr);
        window = qtWait->window();
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible());
        // A wait window that is not cancellable is not modal.
        EXPECT_FALSE(window->isModal());
        EXPECT_EQ(window->windowTitle(), "Please wait...");
        auto *label = window->findChild<QLabel *>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), "Exporting data");

        wait->setText("Exporting data\n45.0% complete.");
        wait->setCaption("Please Wait");
        EXPECT_EQ(label->text(), "Exporting data\n45.0% complete.");
        EXPECT_EQ(wait->text(), "Exporting data\n45.0% complete.");
        EXPECT_EQ(window->windowTitle(), "Please Wait");
    }
    EXPECT_TRUE(window.isNull()) << "the window ends with its owner";
}

TEST(QtDialogService, SelectionDialogMovesItemsBetweenTheLists)
{
    // The starting selection lists c twice and names an item that is not offered; only one c is
    // kept.
    SelectionDialog dialog("Export", "Select the queries to export.", {"a", "b", "c", "d"},
                           {"c", "zz-not-available", "c"});
    QListWidget *available = dialog.availableList();
    QListWidget *selected = dialog.selectedList();
    EXPECT_EQ(listTexts(selected), QStringList{"c"}) << "unknown and repeated items dropped";
    EXPECT_EQ(listTexts(available), (QStringList{"a", "b", "d"}));
    // Add stays disabled until an item in the available list is selected.
    EXPECT_FALSE(dialog.addButton()->isEnabled()) << "nothing picked yet";

    selectByText(available, "d");
    QTest::mouseClick(dialog.addButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.selected(), (QStringList{"c", "d"}));

    // Add goes after the chosen item that is selected.
    selectByText(selected, "c");
    selectByText(available, "a");
    QTest::mouseClick(dialog.addButton(), Qt::LeftButton);
    // a went in after the selected c, so it sits before d.
    EXPECT_EQ(dialog.selected(), (QStringList{"c", "a", "d"}));
    EXPECT_EQ(listTexts(available), QStringList{"b"});

    selectByText(selected, "a");
    QTest::mouseClick(dialog.removeButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.selected(), (QStringList{"c", "d"}));
    // A removed item goes back to its place in the source order, before b.
    EXPECT_EQ(listTexts(available), (QStringList{"a", "b"})) << "back in its own place";

    QTest::mouseClick(dialog.addAllButton(), Qt::LeftButton);
    // Add All keeps the source order and leaves nothing available, which disables the button.
    EXPECT_EQ(dialog.selected(), (QStringList{"a", "b", "c", "d"})) << "source order";
    EXPECT_EQ(available->count(), 0);
    EXPECT_FALSE(dialog.addAllButton()->isEnabled());

    QTest::mouseClick(dialog.removeAllButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.selected().isEmpty());
    EXPECT_EQ(listTexts(available), (QStringList{"a", "b", "c", "d"}));
}

TEST(QtDialogService, SelectionAnswerComesBackOnOkOnly)
{
    QtDialogService service;
    // The entries in chosen start out as the selection, and only OK replaces them; the rejected
    // call below keeps the earlier answer even though Remove All was pressed.
    QStringList chosen{"Orders"};
    onModal<SelectionDialog>([](SelectionDialog *d) {
        EXPECT_EQ(d->windowTitle(), "Export");
        EXPECT_NE(d->findChild<QLabel *>(), nullptr);
        d->addAllButton()->click();
        d->accept();
    });
    EXPECT_TRUE(service.selectItemsWithPrompt("Export", "Select the queries to export.",
                                              {"Orders", "Sums"}, chosen));
    EXPECT_EQ(chosen, (QStringList{"Orders", "Sums"}));

    onModal<SelectionDialog>([](SelectionDialog *d) {
        d->removeAllButton()->click();
        d->reject();
    });
    EXPECT_FALSE(service.selectItems("Export", {"Orders", "Sums"}, chosen));
    EXPECT_EQ(chosen, (QStringList{"Orders", "Sums"}));
}

TEST(QtDialogService, InputWithChoiceReturnsTextAndChoice)
{
    std::unique_ptr<QDialog> dialog(QtDialogService::createChoiceInputDialog(
        "Filter", "\"Price\" must be greater than:", "10", {"and", "or"}, "or"));
    EXPECT_EQ(dialog->windowTitle(), "Filter");
    // The dialog's children are found by object name: "text" for the value and "choice" for the
    // combo box, which starts on the given choice.
    EXPECT_EQ(dialog->findChild<QLineEdit *>("text")->text(), "10");
    EXPECT_EQ(dialog->findChild<QComboBox *>("choice")->currentText(), "or");

    QtDialogService service;
    QString text = "10";
    QString choice = "and";
    onModal<QDialog>([](QDialog *d) {
        d->findChild<QLineEdit *>("text")->setText("25");
        d->findChild<QComboBox *>("choice")->setCurrentText("or");
        d->accept();
    });
    EXPECT_TRUE(service.inputBoxWithChoice("Filter", "Value:", text, {"and", "or"}, choice));
    EXPECT_EQ(text, "25");
    EXPECT_EQ(choice, "or");

    // Rejecting the dialog leaves both text and choice as they were.
    onModal<QDialog>([](QDialog *d) { d->reject(); });
    EXPECT_FALSE(service.inputBoxWithChoice("Filter", "Value:", text, {"and", "or"}, choice));
    EXPECT_EQ(text, "25");
}

TEST(QtDialogService, PasswordWindowMasksAndReturnsWhatWasTyped)
{
    PasswordDialog set("Password", "Enter a password in the first field below.", PasswordMode::Set);
    ASSERT_NE(set.confirmationField(), nullptr);
    EXPECT_EQ(set.entryField()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(set.entryField()->styleSheet().contains("lineedit-password-character: 42"))
        << "masked with *";
    EXPECT_EQ(set.optionBox()->text(), "Un-mask password");
    // Checking the option box unmasks both fields, and clearing it masks them again.
    set.optionBox()->setChecked(true);
    EXPECT_EQ(set.entryField()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(set.confirmationField()->echoMode(), QLineEdit::Normal);
    set.optionBox()->setChecked(false);
    EXPECT_EQ(set.confirmationField()->echoMode(), QLineEdit::Password);

    PasswordDialog verify("Password", "Enter the password.", PasswordMode::Verify);
    // Verify mode has no confirmation field, and its option box offers to remember the password
    // instead.
    EXPECT_EQ(verify.confirmationField(), nullptr);
    EXPECT_EQ(verify.optionBox()->text(), "Remeber password for this session");

    QtDialogService service;
    QString entry, confirmation;
    bool remember = false;
    onModal<PasswordDialog>([](PasswordDialog *d) {
        QTest::keyClicks(d->entryField(), "abc");
        QTest::keyClicks(d->confirmationField(), "abd");
        d->accept();
    });
    // passwordBox still answers true when the two entries differ, as here, and returns both
    // entries as typed.
    EXPECT_TRUE(service.passwordBox("Password", "Set it.", PasswordMode::Set, entry, confirmation, remember));
    EXPECT_EQ(entry, "abc");
    EXPECT_EQ(confirmation, "abd");
    EXPECT_FALSE(remember);

    remember = true;
    onModal<PasswordDialog>([](PasswordDialog *d) {
        EXPECT_TRUE(d->optionBox()->isChecked()) << "the box starts as the caller had it";
        QTest::keyClicks(d->entryField(), "secret");
        d->optionBox()->setChecked(false);
        d->accept();
    });
    // Verify mode answers an empty confirmation, and remember takes the box's final state, not its
    // starting one.
    EXPECT_TRUE(service.passwordBox("Password", "Enter the password.", PasswordMode::Verify, entry,
                                    confirmation, remember));
    EXPECT_EQ(entry, "secret");
    EXPECT_EQ(confirmation, "");
    EXPECT_FALSE(remember);

    onModal<PasswordDialog>([](PasswordDialog *d) { d->reject(); });
    // A rejected dialog answers false.
    EXPECT_FALSE(service.passwordBox("Password", "Enter the password.", PasswordMode::Verify,
                                     entry, confirmation, remember));
}
