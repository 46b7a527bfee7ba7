/*
 * Builds and runs the event-code editing dialog, with pick lists and a help pane on the left and a
 * CodeEdit with a call-tip label on the right. The static edit() makes the dialog, runs it through
 * the installed Runner or exec(), and copies the code back only on Accepted. Code arrives with CR
 * LF line ends and is shown with LF; code() turns it back to CR LF, and isChanged() compares in
 * the LF form. The chosen category fills the item list from CodePickLists, and the current item
 * drives the help pane and, for tables, the field list. m_fieldPicked decides whether Insert puts
 * in the field or the table.
 */
#include "CodeEditorDialog.h"

#include "CodeEdit.h"
#include "CodeEditorFont.h"
#include "DialogService.h"
#include "FunctionCatalogue.h"
#include "HelpBrowser.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>

namespace {
// Process-wide hook shared by every edit() call; while it is empty, edit() falls back to exec().
CodeEditorDialog::Runner g_runner;
// Passed to HelpBrowser both by the Help button and by choosing the "(Help)" category.
const QString kHelpAnchor = QStringLiteral("FRMEVENTCODEBUILDER");

// The catalogue the editor lists: the given one, or the program's, reporting a missing file.
const FunctionCatalogue *catalogueFor(const CodeEditorDialog::Context &context)
{
    // A catalogue the caller gives but that has not loaded counts as none, so the constructor
    // reports it instead of falling back to the shared one.
    if (context.catalogue)
        return context.catalogue->isLoaded() ? context.catalogue : nullptr;
    // With no catalogue given, the shared one is used only when loadShared() reports success; both
    // failure paths return null, and the constructor then shows an error but still builds the
    // dialog.
    if (FunctionCatalogue::loadShared())
        return &FunctionCatalogue::shared();
    return nullptr;
}
} // namespace

void CodeEditorDialog::setRunner(Runner runner)
{
    // Replaces any earlier runner; installing an empty function brings back exec().
    g_runner = std::move(runner);
}

bool CodeEditorDialog::edit(QWidget *parent, const Context &context, QString &code)
{
    // The dialog lives on the stack and is destroyed when edit() returns, so its code is read
    // before that.
    CodeEditorDialog dialog(context, code, parent);
    // A runner's return value is judged like exec()'s, so it must return QDialog::Accepted for the
    // edit to count.
    const int result = g_runner ? g_runner(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return false;
    // code() has already restored CR LF line ends, so the caller gets the stored form back.
    code = dialog.code();
    return true;
}

CodeEditorDialog::CodeEditorDialog(const Context &context, const QString &code, QWidget *parent)
    : QDialog(parent)
    , m_original(code)
{
    // m_original (set in the initialiser list) keeps the code's stored line ends; isChanged()
    // normalises a copy of it on each call.
    setObjectName(QStringLiteral("CodeEditorDialog"));
    setWindowTitle(context.title.isEmpty() ? QStringLiteral("Event Code") : context.title);
    const FunctionCatalogue *catalogue = catalogueFor(context);
    // The dialog is built even without a catalogue; CodePickLists then offers no functions.
    if (!catalogue)
        DialogService::instance().messageBox(QStringLiteral("ERROR! Cannot open Dorvane file 'funct.lan'"),
                                             QStringLiteral("ERROR!"), MsgIcon::Stop);
    // CodePickLists keeps the connection and catalogue as raw pointers and copies the object list,
    // so the first two must outlive the dialog.
    m_lists = std::make_unique<CodePickLists>(context.connection, catalogue, context.objects);

    auto *pick = new QWidget(this);
    auto *pickLayout = new QVBoxLayout(pick);
    pickLayout->setContentsMargins(0, 0, 0, 0);
    m_category = new QComboBox(pick);
    m_category->setObjectName(QStringLiteral("Category"));
    // The row order must match CodePickLists::Category, because every handler casts currentIndex()
    // straight to a Category.
    m_category->addItems(CodePickLists::categoryNames());
    m_items = new QListWidget(pick);
    m_items->setObjectName(QStringLiteral("Items"));
    m_fields = new QListWidget(pick);
    m_fields->setObjectName(QStringLiteral("Fields"));
    m_help = new QPlainTextEdit(pick);
    m_help->setObjectName(QStringLiteral("HelpPane"));
    m_help->setReadOnly(true);
    auto *insert = new QPushButton(QStringLiteral("Insert"), pick);
    insert->setObjectName(QStringLiteral("Insert"));
    // Keeps the button from becoming the default button when it has focus, so Enter goes on
    // meaning OK rather than Insert.
    insert->setAutoDefault(false);
    pickLayout->addWidget(m_category);
    // Stretch factors 3, 2 and 3 share spare height among the items, the fields and the help pane.
    pickLayout->addWidget(m_items, 3);
    pickLayout->addWidget(m_fields, 2);
    pickLayout->addWidget(new QLabel(QStringLiteral("Help:"), pick));
    pickLayout->addWidget(m_help, 3);
    pickLayout->addWidget(insert);

    auto *editing = new QWidget(this);
    auto *editLayout = new QVBoxLayout(editing);
    editLayout->setContentsMargins(0, 0, 0, 0);
    m_editor = new CodeEdit(CodeHighlighter::Language::EventCode, editing, catalogue);
    m_editor->setObjectName(QStringLiteral("Code"));
    m_editor->setFont(CodeEditorFont::stored());
    QString shown = code;
    // Shown with LF only, so the editor's text matches the form isChanged() compares against.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_editor->setPlainText(shown);
    m_callTip = new QLabel(editing);
    m_callTip->setObjectName(QStringLiteral("CallTip"));
    m_callTip->setWordWrap(true);
    // Plain text, so help containing "<" is never taken as markup.
    m_callTip->setTextFormat(Qt::PlainText);
    // Three lines are reserved, so the editor above does not shift when a tip appears, wraps or
    // goes away.
    m_callTip->setMinimumHeight(m_callTip->fontMetrics().lineSpacing() * 3);
    m_callTip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_callTip->setFrameShape(QFrame::StyledPanel);
    editLayout->addWidget(m_editor, 1);
    editLayout->addWidget(m_callTip);

    auto *split = new QSplitter(this);
    split->addWidget(pick);
    split->addWidget(editing);
    // The pick side keeps stretch 0, so extra width goes to the editing side.
    split->setStretchFactor(1, 3);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton *font = buttons->addButton(QStringLiteral("Font..."), QDialogButtonBox::ActionRole);
    QPushButton *help = buttons->addButton(QDialogButtonBox::Help);
    // The same treatment as Insert, so Enter does not fall to these buttons.
    for (QPushButton *b : {font, help})
        b->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    layout->addWidget(buttons);

    // OK accepts at once with no check; Cancel goes through the overridden reject(), which may ask
    // first.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CodeEditorDialog::reject);
    connect(font, &QPushButton::clicked, this, &CodeEditorDialog::chooseFont);
    connect(help, &QPushButton::clicked, this, [this] { HelpBrowser::showHelp(kHelpAnchor, this); });
    connect(insert, &QPushButton::clicked, this, &CodeEditorDialog::insertPicked);
    // qOverload picks the int form of the overloaded currentIndexChanged signal.
    connect(m_category, qOverload<int>(&QComboBox::currentIndexChanged), this, &CodeEditorDialog::chooseCategory);
    // The row number is dropped; showItemHelp() reads the current item itself, and a cleared list
    // passes through its null case.
    connect(m_items, &QListWidget::currentRowChanged, this, &CodeEditorDialog::showItemHelp);
    connect(m_fields, &QListWidget::currentRowChanged, this, &CodeEditorDialog::showFieldHelp);
    // A double-click has already made that item current, which is what insertPicked() reads.
    connect(m_items, &QListWidget::itemDoubleClicked, this, &CodeEditorDialog::insertPicked);
    connect(m_fields, &QListWidget::itemDoubleClicked, this, &CodeEditorDialog::insertPicked);
    // Each new call tip goes straight into the label, replacing the last one.
    connect(m_editor, &CodeEdit::callTipChanged, m_callTip, &QLabel::setText);

    // addItems set index 0 before the signal was connected, so the Tables list is filled here;
    // since the index already matches, chooseCategory() does the work directly.
    chooseCategory(0);
    // Full screen on the device; most of the screen here.
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Used when there is no primary screen.
    const QSize room = screen ? screen->availableSize() : QSize(1024, 768);
    // For example, an available area of 1366x768 gives 1000x700, and 800x600 gives 800x600.
    resize(qMin(room.width(), 1000), qMin(room.height(), 700));
    m_editor->setFocus();
}

CodeEditorDialog::~CodeEditorDialog() = default;

QString CodeEditorDialog::code() const
{
    // Stored code separates its lines with carriage return and line feed.
    QString text = m_editor->toPlainText();
    // For example, "a\nb" becomes "a\r\nb".
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

bool CodeEditorDialog::isChanged() const
{
    // The copy leaves m_original in its stored form.
    QString original = m_original;
    original.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Only the text counts; a font change alone does not make the code changed.
    return m_editor->toPlainText() != original;
}

void CodeEditorDialog::chooseCategory(int category)
{
    // Called with an index the combo does not show, this sets the combo and returns; the signal
    // calls back with a matching index and the body then runs once.
    if (m_category->currentIndex() != category) {
        m_category->setCurrentIndex(category); // comes back here through the signal
        return;
    }
    m_items->clear();
    m_fields->clear();
    m_help->clear();
    const auto which = static_cast<CodePickLists::Category>(category);
    // Only tables have fields, so the field list is hidden for every other category.
    m_fields->setVisible(which == CodePickLists::Tables);
    // The Help entry opens the help browser and leaves all three panes empty while the combo stays
    // on it.
    if (which == CodePickLists::Help) {
        HelpBrowser::showHelp(kHelpAnchor, this);
        return;
    }
    // Each refill starts from the lists emptied above, so items from the last category never
    // linger.
    m_items->addItems(m_lists->items(which));
}

void CodeEditorDialog::showItemHelp()
{
    const auto which = static_cast<CodePickLists::Category>(m_category->currentIndex());
    QListWidgetItem *item = m_items->currentItem();
    // A newly picked item resets the field choice, so Insert uses the item until a field is picked
    // again.
    m_fieldPicked = false;
    m_fields->clear();
    // No item is current after the list is cleared, and then the help is emptied too.
    if (!item) {
        m_help->clear();
        return;
    }
    m_help->setPlainText(m_lists->help(which, item->text()));
    // The field list is refilled for the newly picked table.
    if (which == CodePickLists::Tables)
        m_fields->addItems(m_lists->fields(item->text()));
}

void CodeEditorDialog::showFieldHelp()
{
    QListWidgetItem *table = m_items->currentItem();
    QListWidgetItem *field = m_fields->currentItem();
    // The help changes only when both a table and a field are current; clearing the field keeps
    // whatever help is shown.
    m_fieldPicked = field != nullptr;
    if (table && field)
        m_help->setPlainText(m_lists->fieldHelp(table->text(), field->text()));
}

void CodeEditorDialog::insertPicked()
{
    const auto which = static_cast<CodePickLists::Category>(m_category->currentIndex());
    QString text;
    // A field picked after its table goes in rather than the table.
    if (which == CodePickLists::Tables && m_fieldPicked && m_fields->currentItem())
        text = CodePickLists::fieldInsertText(m_fields->currentItem()->text());
    else if (m_items->currentItem())
        text = CodePickLists::insertText(which, m_items->currentItem()->text());
    // Nothing current in either list gives empty text, and nothing is inserted.
    if (text.isEmpty())
        return;
    // Inserts at the caret, replacing any selected text.
    m_editor->textCursor().insertText(text);
    // Focus goes back to the editor so typing can go on.
    m_editor->setFocus();
}

void CodeEditorDialog::chooseFont()
{
    // The dialog starts from the editor's current font.
    QFont font = m_editor->font();
    // If the choice is cancelled, both the editor font and the setting stay as they are.
    if (!DialogService::instance().chooseFont(QStringLiteral("Code Editor Font"), font))
        return;
    m_editor->setFont(font);
    // Saved, so the next editor opened reads it back through CodeEditorFont::stored().
    CodeEditorFont::store(font);
}

void CodeEditorDialog::reject()
{
    // Asks only when the text differs from the original, and stays open on any answer but Yes;
    // Escape and the window's close reach here too, since QDialog routes them through reject().
    if (isChanged()
        && DialogService::instance().messageBox(
               QStringLiteral("Close code editor and discarding any changes made to event code?"),
               QStringLiteral("Discard changes?"), MsgIcon::Question, MsgButtons::YesNo)
               != MsgAnswer::Yes)
        return;
    // Reached with no changes, or after the user answers Yes.
    QDialog::reject();
}
