/*
 * A non-modal tool dialog that edits its own copy of a PropertyModel. load copies the model and
 * rebuilds one tab per property group, each row a label and an editor chosen by the row's
 * descriptor. Editors write into the copy through setValue. refreshEditor copies model values back
 * into the widgets, and m_refreshing stops those updates from coming back as edits. Apply checks
 * the model, emits applied and then accepts the values. Close, Escape and closing the window go
 * through settle, which asks to apply pending changes or reverts them. The Window menu only stores
 * a size that load reads next time.
 */
#include "PropertySheet.h"

#include "DialogService.h"
#include "FormSourceList.h"
#include "HelpBrowser.h"
#include "SettingsKey.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using T = PropertyTable;
// Settings group and key that storedSize and storeSize read and write.
const QString kGroup = QStringLiteral("FormView");
const QString kSizeSetting = QStringLiteral("PropWndSize");

// A 16x12 swatch with a dark grey outline; with the default one-pixel pen, drawRect(0, 0, 15, 11)
// covers exactly the pixmap's outer edge.
QIcon swatch(const QColor &colour)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    painter.drawRect(0, 0, 15, 11);
    return QIcon(pixmap);
}

// What an event row's button shows: the first line of the code.
QString codeSummary(const QString &code)
{
    // Whitespace-only code shows "(no code)". Otherwise the first line is shown trimmed, with "
    // ..." if any line follows. For example, "a = 1\nb = 2" shows "a = 1 ...". A trailing newline
    // also counts as a following line, so "x\n" shows "x ...".
    if (code.trimmed().isEmpty())
        return QStringLiteral("(no code)");
    const QStringList lines = code.split(QLatin1Char('\n'));
    QString first = lines.first().trimmed();
    if (lines.size() > 1)
        first += QStringLiteral(" ...");
    return first;
}

// The captions that say what the position rows count.
QString positionCaption(T::Id id)
{
    // Only the four position rows get a caption. Other Number rows, such as Max Height, get an
    // empty placeholder and tooltip.
    switch (id) {
    case T::Width: return QStringLiteral("Width (in pixels)");
    case T::Height: return QStringLiteral("Height (in pixels)");
    case T::Left: return QStringLiteral("Distance from left of form");
    case T::Top: return QStringLiteral("Distance from top of form");
    default: return QString();
    }
}

} // namespace

PropertySheet::PropertySheet(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PropertySheet"));
    // A tool window that is not modal, so the designer stays usable while the sheet is open.
    setWindowFlag(Qt::Tool);
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    auto *menuBar = new QMenuBar(this);
    // A non-native menu bar, so the menus stay inside the dialog on every platform.
    menuBar->setNativeMenuBar(false);
    layout->setMenuBar(menuBar);
    QMenu *window = menuBar->addMenu(QStringLiteral("Window"));
    // The action's data carries the command id. Triggering only stores the size and says so. The
    // open window is not resized; resizeToSetting applies the size on the next load.
    const auto sizeCommand = [this, window](const QString &text, int id, int size) {
        QAction *action = window->addAction(text);
        action->setData(id);
        connect(action, &QAction::triggered, this, [size] {
            storeSize(size);
            DialogService::instance().messageBox(
                QStringLiteral("Property window size will change next time properties for an object are loaded."),
                QStringLiteral("Note"), MsgIcon::Information);
        });
    };
    // Small stores 1 and Large stores 0, matching what storedSize returns.
    sizeCommand(QStringLiteral("Small Window"), CmdSmallWindow, 1);
    sizeCommand(QStringLiteral("Large Window"), CmdLargeWindow, 0);
    QMenu *help = menuBar->addMenu(QStringLiteral("Help"));
    connect(help->addAction(QStringLiteral("Help on Properties")), &QAction::triggered, this, [this] {
        // The help topic is chosen when the action fires, so it follows the subject loaded at that
        // moment.
        HelpBrowser::showHelp(isFormSubject() ? QStringLiteral("FORM_PROPERTIES") : QStringLiteral("DESIGNER_PROPS"),
                              this);
    });

    m_tabs = new QTabWidget(this);
    layout->addWidget(m_tabs, 1);
    auto *information = new QGroupBox(QStringLiteral("Property Information"), this);
    auto *infoLayout = new QVBoxLayout(information);
    m_help = new QLabel(information);
    m_help->setObjectName(QStringLiteral("PropertyInformation"));
    m_help->setWordWrap(true);
    m_help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for at least four lines of help before the layout shrinks the label.
    m_help->setMinimumHeight(m_help->fontMetrics().lineSpacing() * 4);
    m_help->setTextInteractionFlags(Qt::TextSelectableByMouse);
    infoLayout->addWidget(m_help);
    layout->addWidget(information);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Apply | QDialogButtonBox::Close, this);
    layout->addWidget(buttons);
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &PropertySheet::apply);
    // OK hides the sheet only when apply succeeds. A failed check leaves the sheet open with the
    // problem row selected.
    connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, [this] {
        if (apply())
            hide();
    });
    // close() raises closeEvent, which runs settle before the window may go.
    connect(buttons->button(QDialogButtonBox::Close), &QPushButton::clicked, this, &PropertySheet::close);
}

PropertySheet::~PropertySheet() = default;

int PropertySheet::storedSize()
{
    SettingsKey key(kGroup);
    // Any stored value other than 1 reads as 0. For example, 5 or a missing key means the large
    // window.
    return key.readNumber(kSizeSetting, 0) == 1 ? 1 : 0;
}

void PropertySheet::storeSize(int size)
{
    SettingsKey key(kGroup);
    // Normalised the same way, so only 0 or 1 is ever written.
    key.writeNumber(kSizeSetting, size == 1 ? 1 : 0);
}

void PropertySheet::resizeToSetting()
{
    // Setting 1 gives 340x440; anything else gives 460x640.
    if (storedSize() == 1)
        resize(340, 440);
    else
        resize(460, 640);
}

void PropertySheet::load(const PropertyModel &model, const QVector<int> &ids)
{
    // The sheet keeps its own copy. Edits change this copy, and callers read it back through
    // model().
    m_model = model;
    m_ids = ids;
    // The map is emptied first because its editors are children of the pages deleted below.
    m_editors.clear();
    while (m_tabs->count() > 0) {
        QWidget *page = m_tabs->widget(0);
        // removeTab does not delete the page, so the loop deletes it.
        m_tabs->removeTab(0);
        delete page;
    }
    setWindowTitle(PropertyTable::title(m_model.subject()));
    // One form layout per group, made when a group first appears. Tab order therefore follows the
    // row order. For Form rows, MaxHeight makes General first, FormSource adds Data, and OnInit
    // adds Events.
    QHash<int, QFormLayout *> forms;
    for (Id id : m_model.rows()) {
        const T::Descriptor &d = T::descriptor(id);
        QFormLayout *form = forms.value(int(d.group));
        if (!form) {
            auto *scroll = new QScrollArea(m_tabs);
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            auto *page = new QWidget(scroll);
            form = new QFormLayout(page);
            form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
            scroll->setWidget(page);
            m_tabs->addTab(scroll, T::groupName(d.group));
            forms.insert(int(d.group), form);
        }
        QWidget *editor = makeEditor(id);
        // Editors are built without a parent and moved onto the group's page here.
        editor->setParent(form->parentWidget());
        auto *label = new QLabel(d.name, form->parentWidget());
        label->setBuddy(editor);
        form->addRow(label, editor);
        m_editors.insert(id, editor);
        // Refreshed only after the editor is in m_editors, because refreshEditor looks it up
        // there.
        refreshEditor(id);
    }
    resizeToSetting();
    // The first row's help shows at once, which also sets currentRow.
    if (!m_model.rows().isEmpty())
        showHelp(m_model.rows().first());
}

QWidget *PropertySheet::makeEditor(Id id)
{
    const T::Descriptor &d = T::descriptor(id);
    QWidget *editor = nullptr;
    switch (d.editor) {
    case T::Editor::Text:
    case T::Editor::Number: {
        // Text and Number rows store the typed string. textEdited fires only on user typing, so
        // setText in refreshEditor does not write back.
        auto *line = new QLineEdit;
        if (d.editor == T::Editor::Number) {
            // Whole pixels, written without group separators in every locale.
            auto *validator = new QIntValidator(0, 999999, line);
            validator->setLocale(QLocale::c());
            line->setValidator(validator);
            line->setPlaceholderText(positionCaption(id));
            line->setToolTip(positionCaption(id));
        }
        connect(line, &QLineEdit::textEdited, this, [this, id](const QString &text) { setValue(id, text); });
        editor = line;
        break;
    }
    case T::Editor::Check: {
        auto *box = new QCheckBox;
        // toggled also fires when refreshEditor calls setChecked, so the m_refreshing guard keeps
        // that out of the model.
        connect(box, &QCheckBox::toggled, this, [this, id](bool on) {
            if (!m_refreshing)
                setValue(id, on);
        });
        editor = box;
        break;
    }
    case T::Editor::List: {
        auto *box = new QComboBox;
        // activated fires only on a user choice, not when refreshEditor clears, refills or
        // selects.
        connect(box, qOverload<int>(&QComboBox::activated), this, [this, id](int index) { chooseFromList(id, index); });
        editor = box;
        break;
    }
    case T::Editor::Font:
    case T::Editor::Colour:
    case T::Editor::Code: {
        auto *button = new QPushButton;
        // Not auto-default, so Enter does not open a chooser.
        button->setAutoDefault(false);
        button->setStyleSheet(QStringLiteral("text-align: left; padding: 2px 6px;"));
        // The editor kind is captured now so one lambda serves all three button rows.
        connect(button, &QPushButton::clicked, this, [this, id, kind = d.editor] {
            if (kind == T::Editor::Font)
                chooseFont(id);
            else if (kind == T::Editor::Colour)
                chooseColour(id);
            else
                editCode(id);
        });
        editor = button;
        break;
    }
    case T::Editor::PicturePath: {
        // A container holding a line edit named "Path" and a browse button; refreshEditor finds
        // the line by that name.
        editor = new QWidget;
        auto *row = new QHBoxLayout(editor);
        row->setContentsMargins(0, 0, 0, 0);
        auto *line = new QLineEdit(editor);
        line->setObjectName(QStringLiteral("Path"));
        auto *browse = new QToolButton(editor);
        browse->setObjectName(QStringLiteral("Browse"));
        browse->setText(QStringLiteral("..."));
        row->addWidget(line, 1);
        row->addWidget(browse);
        connect(line, &QLineEdit::textEdited, this, [this, id](const QString &text) { setValue(id, text); });
        connect(browse, &QToolButton::clicked, this, &PropertySheet::choosePicture);
        // The inner line edit gets the focus itself, so it is filtered too. eventFilter walks up
        // to the container, which carries the row id.
        line->installEventFilter(this);
        break;
    }
    case T::Editor::SourceText: {
        editor = new QWidget;
        auto *column = new QVBoxLayout(editor);
        column->setContentsMargins(0, 0, 0, 0);
        auto *text = new QPlainTextEdit(editor);
        text->setObjectName(QStringLiteral("Text"));
        // Tab moves focus to the next row instead of inserting a tab character.
        text->setTabChangesFocus(true);
        text->setFixedHeight(text->fontMetrics().lineSpacing() * 5 + 10);
        auto *sql = new QPushButton(QStringLiteral("Set Custom SQL..."), editor);
        sql->setObjectName(QStringLiteral("SetCustomSql"));
        sql->setAutoDefault(false);
        column->addWidget(text);
        column->addWidget(sql, 0, Qt::AlignLeft);
        // textChanged also fires on setPlainText during a refresh, hence the guard.
        connect(text, &QPlainTextEdit::textChanged, this, [this, id, text] {
            if (!m_refreshing)
                setValue(id, text->toPlainText());
        });
        connect(sql, &QPushButton::clicked, this, [this, id] { setCustomSql(id); });
        text->installEventFilter(this);
        break;
    }
    }
    // The object name becomes the row's display name unless one is already set.
    editor->setObjectName(editor->objectName().isEmpty() ? d.name : editor->objectName());
    // eventFilter reads this dynamic property to find which row an event belongs to.
    editor->setProperty("propertyId", int(id));
    editor->installEventFilter(this);
    return editor;
}

void PropertySheet::refreshEditor(Id id)
{
    QWidget *editor = m_editors.value(id);
    if (!editor)
        return;
    // Every widget update below happens with the guard set, so signals they raise are not taken as
    // edits.
    m_refreshing = true;
    const QVariant value = m_model.value(id);
    const T::Descriptor &d = T::descriptor(id);
    switch (d.editor) {
    case T::Editor::Text:
    case T::Editor::Number:
        // Equal text is not set again, since setText would reset the cursor and clear the undo
        // history.
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            if (line->text() != value.toString())
                line->setText(value.toString());
        break;
    case T::Editor::Check:
        if (auto *box = qobject_cast<QCheckBox *>(editor))
            box->setChecked(value.toBool());
        break;
    case T::Editor::List:
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            // The list is rebuilt on every refresh because choices can depend on other values,
            // such as columns following the source.
            box->clear();
            box->addItems(m_model.choices(id));
            int index = -1;
            // Bound field and form source are matched by text; findText gives -1 when the text is
            // missing, which shows no selection. Column lists show the first entry for a negative
            // number; for example, -1 selects index 0. Other lists store the index itself.
            if (id == T::BoundField || id == T::FormSource)
                index = box->findText(value.toString());
            else if (id == T::VisibleColumn || id == T::ValueColumn)
                index = qMax(0, value.toInt());
            else
                index = value.toInt();
            box->setCurrentIndex(index);
        }
        break;
    case T::Editor::Font:
        if (auto *button = qobject_cast<QPushButton *>(editor))
            button->setText(value.isValid() ? PropertyModel::fontText(value.value<FormObjectDef::Font>())
                                            : QStringLiteral("not set"));
        break;
    case T::Editor::Colour:
        if (auto *button = qobject_cast<QPushButton *>(editor)) {
            if (value.isValid()) {
                // The stored integer is turned into a colour. The button shows a swatch and the
                // colour's name, and an invalid value shows "not set".
                const QColor colour = FormObjectDef::colour(value.toInt());
                button->setIcon(swatch(colour));
                button->setText(colour.name());
            } else {
                button->setIcon(QIcon());
                button->setText(QStringLiteral("not set"));
            }
        }
        break;
    case T::Editor::Code:
        if (auto *button = qobject_cast<QPushButton *>(editor))
            button->setText(codeSummary(value.toString()));
        break;
    case T::Editor::PicturePath:
        if (auto *line = editor->findChild<QLineEdit *>(QStringLiteral("Path")))
            line->setText(value.toString());
        break;
    case T::Editor::SourceText:
        if (auto *text = editor->findChild<QPlainTextEdit *>(QStringLiteral("Text")))
            if (text->toPlainText() != value.toString())
                text->setPlainText(value.toString());
        // The custom SQL button shows only when Source Type is 0, the "SQL Result" choice. A
        // missing Source Type also reads as 0.
        if (auto *sql = editor->findChild<QPushButton *>(QStringLiteral("SetCustomSql")))
            sql->setVisible(m_model.value(T::SourceType).toInt() == 0);
        break;
    }
    m_refreshing = false;
}

void PropertySheet::setValue(Id id, const QVariant &value)
{
    // The model is updated first, because the follower refreshes below read from it.
    m_model.setValue(id, value);
    if (id == T::SourceType || id == T::Source) {
        // The column lists follow the source; the source's editor follows its type.
        for (Id follower : {T::VisibleColumn, T::ValueColumn})
            refreshEditor(follower);
        if (id == T::SourceType)
            refreshEditor(T::Source);
    }
}

void PropertySheet::chooseFromList(Id id, int index)
{
    auto *box = qobject_cast<QComboBox *>(m_editors.value(id));
    // Without a combo box the text is empty.
    const QString text = box ? box->itemText(index) : QString();
    if (id == T::FormSource) {
        // Choosing an SQL entry opens the custom SQL prompt instead of storing the entry's text.
        if (FormSourceList::isSqlEntry(text)) {
            setCustomSql(id);
            return;
        }
        setValue(id, text);
        return;
    }
    if (id == T::BoundField) {
        setValue(id, text);
        // The value is stored before the warning, so a wrongly typed field is still kept.
        const QString warning = m_model.boundFieldWarning(text);
        if (!warning.isEmpty())
            DialogService::instance().messageBox(warning, QStringLiteral("Error!"), MsgIcon::Exclamation);
        return;
    }
    // Fixed lists and column lists store the chosen index.
    setValue(id, index);
}

void PropertySheet::setCustomSql(Id id)
{
    QString statement = m_model.value(id).toString();
    if (id == T::FormSource)
        statement = FormSourceList::isSqlEntry(statement) && statement != FormSourceList::kCustomSqlEntry
                        ? statement.mid(7)
                        : QString();
    const bool ok = DialogService::instance().inputBox(QStringLiteral("Set Custom SQL"),
                                                       QStringLiteral("Enter the SQL statement:"), statement);
    // A cancelled or blank prompt leaves the value as it was.
    if (ok && !statement.trimmed().isEmpty())
        setValue(id, id == T::FormSource ? FormSourceList::sqlEntry(statement.trimmed()) : statement.trimmed());
    // Always refreshed, so a combo left on the SQL entry by the user's choice goes back to the
    // stored value.
    refreshEditor(id);
}

void PropertySheet::chooseFont(Id id)
{
    const QVariant value = m_model.value(id);
    // An unset font starts from a default Font applied to the sheet's own font.
    QFont font = (value.isValid() ? value.value<FormObjectDef::Font>() : FormObjectDef::Font()).appliedTo(this->font());
    // Cancelling the chooser leaves the value and the button unchanged.
    if (!DialogService::instance().chooseFont(QStringLiteral("Font"), font))
        return;
    setValue(id, QVariant::fromValue(FormObjectDef::Font::of(font)));
    refreshEditor(id);
}

void PropertySheet::chooseColour(Id id)
{
    const QVariant value = m_model.value(id);
    // An unset colour starts the chooser at white.
    QColor colour = value.isValid() ? FormObjectDef::colour(value.toInt()) : QColor(Qt::white);
    if (!DialogService::instance().chooseColour(T::descriptor(id).name, colour))
        return;
    setValue(id, FormObjectDef::storedColour(colour));
    refreshEditor(id);
}

void PropertySheet::editCode(Id id)
{
    // The code context is optional; without one, or with an empty title, the row's name is the
    // title.
    CodeEditorDialog::Context context = m_codeContext ? m_codeContext(id) : CodeEditorDialog::Context();
    if (context.title.isEmpty())
        context.title = T::descriptor(id).name;
    QString code = m_model.value(id).toString();
    if (!CodeEditorDialog::edit(this, context, code))
        return;
    setValue(id, code);
    refreshEditor(id);
}

void PropertySheet::choosePicture()
{
    const QString file = DialogService::instance().openFileName(QStringLiteral("Select Picture"),
                                                                PropertyTable::kPictureFilter, QString(), true);
    // An empty file name means the dialog was cancelled, and the path stays as it was.
    if (file.isEmpty())
        return;
    setValue(T::PicturePath, file);
    refreshEditor(T::PicturePath);
}

void PropertySheet::showHelp(Id id)
{
    // The row is recorded as current even when its help text is empty.
    m_current = id;
    m_help->setText(PropertyTable::help(id, m_model.subject()));
}

void PropertySheet::selectRow(Id id)
{
    QWidget *editor = m_editors.value(id);
    if (!editor)
        return;
    // Shows the tab whose page contains the editor.
    for (int i = 0; i < m_tabs->count(); ++i)
        if (m_tabs->widget(i)->isAncestorOf(editor))
            m_tabs->setCurrentIndex(i);
    editor->setFocus(Qt::OtherFocusReason);
    // Called directly so the help follows even if setFocus sends no focus event.
    showHelp(id);
}

bool PropertySheet::eventFilter(QObject *watched, QEvent *event)
{
    // A row's help shows when its editor gets the focus or the pointer.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress) {
        // Walks up from the widget that got the event to the first one carrying a row id.
        for (QObject *o = watched; o; o = o->parent()) {
            const QVariant id = o->property("propertyId");
            if (id.isValid()) {
                showHelp(static_cast<Id>(id.toInt()));
                break;
            }
        }
    }
    // The event is never consumed, so editors still receive it.
    return QDialog::eventFilter(watched, event);
}

bool PropertySheet::apply()
{
    PropertyModel::Problem problem;
    if (!m_model.validate(problem)) {
        // A problem with empty text selects its row without a message box.
        if (!problem.text.isEmpty())
            DialogService::instance().messageBox(problem.text, problem.title, MsgIcon::Exclamation);
        selectRow(problem.row);
        return false;
    }
    // Emitted before accept. The receivers read the model while it still marks which rows changed,
    // and only those rows are applied.
    emit applied();
    // The applied values become the unchanged ones, so isChanged is false until the next edit.
    m_model.accept();
    for (Id id : m_model.rows())
        refreshEditor(id);
    return true;
}

bool PropertySheet::settle()
{
    // Nothing changed: the sheet may move on without asking.
    if (!m_model.isChanged())
        return true;
    const MsgAnswer answer = DialogService::instance().messageBox(
        QStringLiteral("Changes have been made to object's properties. Apply changes to object's properties?"),
        QStringLiteral("Apply?"), MsgIcon::Question, MsgButtons::YesNo);
    // Yes returns apply's result, so a failed check keeps the sheet open.
    if (answer == MsgAnswer::Yes)
        return apply();
    // No: the values go back to what the object has.
    m_model.revert();
    for (Id id : m_model.rows())
        refreshEditor(id);
    return true;
}

void PropertySheet::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open when applying failed.
    if (settle())
        event->accept();
    else
        event->ignore();
}

void PropertySheet::reject()
{
    // Escape goes through the same question; the dialog stays open when applying failed.
    if (settle())
        QDialog::reject();
}
