/*
 * Attaches a designer to a form window, loads or receives a form definition, and builds the design
 * view: a control panel above a scroll area that holds a DesignSurface, plus the menus and the
 * command bar. The static entry points register open and passwordGate as FormWindow's hooks or run
 * a modal window. The file-scope flags g_prepared, g_passwordGiven and g_gateRefused carry state
 * from those entry points into the hooks that run inside window.open. Edit commands go to
 * whichever design was engaged last, the form's own or one shown in a subform's place. Saving,
 * closing and switching views first settle the property sheet and then deal with the inner
 * designs, innermost first.
 */
#include "FormDesigner.h"

#include "CDBConnection.h"
#include "ControlPanel.h"
#include "DesignActions.h"
#include "DesignModel.h"
#include "DesignSelection.h"
#include "DesignSource.h"
#include "DesignSurface.h"
#include "DialogService.h"
#include "FormScrollArea.h"
#include "FormSession.h"
#include "FormSourceList.h"
#include "FormStore.h"
#include "FormWindow.h"
#include "FormWizard.h"
#include "HelpBrowser.h"
#include "PasswordGuard.h"
#include "PropertySheet.h"
#include "Recordset.h"
#include "ResultsPage.h"
#include "ResultsWindow.h"
#include "SettingsKey.h"
#include "SubFormObject.h"
#include "SubformDesigner.h"
#include "SystemTables.h"
#include "VariableDialog.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>

// Shown by start after every successful load, once the view and menus exist.
const QString FormDesigner::kLoadedMessage = QStringLiteral(
    "The Form Designer is loaded. Use the green control panel to add/remove/modify objects on the form. To add an "
    "object, select a field from the first Combo Box in the control panel, then select the object type from the "
    "second, and then tap the Add button.");

namespace {

// Set by passwordGate when the password check fails, so that runWindow does not add its generic
// load error to the refusal; each run clears it before opening.
bool g_gateRefused = false;
// The password was given already for the window about to open (the wizard asked it).
bool g_passwordGiven = false;
// The definition the next designer opened makes a new form of (see openNew).
const FormDefinition *g_prepared = nullptr;
// The default design size: used when a form has none, as the client size when loading, and as the
// visible area before the scroll area exists.
constexpr int kNewFormWidth = 320;
constexpr int kNewFormHeight = 300;

// A modal message with a single OK button, shown through DialogService; the icon defaults to the
// exclamation mark.
void tell(const QString &text, const QString &title, MsgIcon icon = MsgIcon::Exclamation)
{
    DialogService::instance().messageBox(text, title, icon, MsgButtons::Ok);
}

// Only a stored value of exactly 1 counts as on; a missing value reads as the default 0, which
// means off.
bool storedSticky()
{
    SettingsKey key(QStringLiteral("FormView"));
    return key.readNumber(QStringLiteral("FrmStickyObj"), 0) == 1;
}

// Writes 1 or 0, the two values storedSticky tells apart.
void storeSticky(bool on)
{
    SettingsKey key(QStringLiteral("FormView"));
    key.writeNumber(QStringLiteral("FrmStickyObj"), on ? 1 : 0);
}

} // namespace

// Registers the static open and passwordGate as FormWindow's design hooks; uninstall clears both
// with null.
void FormDesigner::install()
{
    FormWindow::setDesignerOpener(&FormDesigner::open);
    FormWindow::setDesignerGate(&FormDesigner::passwordGate);
}

void FormDesigner::uninstall()
{
    FormWindow::setDesignerOpener(nullptr);
    FormWindow::setDesignerGate(nullptr);
}

// Skips the check while the wizard has already asked for the password, and records a refusal in
// g_gateRefused.
bool FormDesigner::passwordGate(FormWindow &window)
{
    if (g_passwordGiven)
        return true;
    g_gateRefused = !PasswordGuard::check(window.connection(), PasswordStore::Kind::FormDesigner);
    return !g_gateRefused;
}

// Returns true when the rename succeeds. If acceptNewName rejects the name, it returns false
// without a message from here; only a failed rename reports store.lastError().
bool FormDesigner::renameForm(CDBConnection &connection, const QString &oldName, const QString &newName)
{
    FormStore store(connection);
    // A change of case only keeps the name the form has.
    if (newName.compare(oldName, Qt::CaseInsensitive) != 0 && !store.acceptNewName(newName))
        return false;
    if (store.rename(oldName, newName))
        return true;
    tell(QStringLiteral("The form could not be renamed.\n%1").arg(store.lastError()), QStringLiteral("Error!"),
         MsgIcon::Stop);
    return false;
}

// Only a designer with a live view counts: tearDown clears m_view before its deferred delete, so a
// designer that is on its way out is skipped.
FormDesigner *FormDesigner::of(const FormWindow &window)
{
    for (FormDesigner *designer : window.findChildren<FormDesigner *>(QString(), Qt::FindDirectChildrenOnly))
        if (designer->m_view)
            return designer;
    return nullptr;
}

// The hook FormWindow calls to enter design mode. The designer is parented to the window, and it
// is deleted at once when start fails so that no half-built child stays behind.
bool FormDesigner::open(FormWindow &window, const QString &name)
{
    auto *designer = new FormDesigner(window);
    // A prepared definition waiting for this window makes a new form of it.
    if (designer->start(g_prepared ? QString() : name, g_prepared))
        return true;
    delete designer;
    return false;
}

// g_prepared points at the caller's definition only while window.open runs, so only a designer
// opened within that call makes a new form of it. The definition must outlive this call.
bool FormDesigner::openNew(FormWindow &window, const FormDefinition &prepared)
{
    g_prepared = &prepared;
    g_gateRefused = false;
    const bool opened = window.open(QString(), FormWindow::FormDesignMode);
    g_prepared = nullptr;
    return opened;
}

// Clears g_gateRefused before opening, so that a refusal in an earlier run does not silence this
// run's load error.
int FormDesigner::run(CDBConnection &connection, const QString &name, QWidget *parent)
{
    return runWindow(connection, parent, [&name](FormWindow &window) {
        g_gateRefused = false;
        return window.open(name, FormWindow::FormDesignMode);
    });
}

int FormDesigner::runNew(CDBConnection &connection, const FormDefinition &prepared, QWidget *parent)
{
    return runWindow(connection, parent, [&prepared](FormWindow &window) { return openNew(window, prepared); });
}

// Asks for the password once up front. Cancelling either the password or the wizard returns
// ResultClose with no message. g_passwordGiven stays set only for the open, so passwordGate does
// not ask a second time.
int FormDesigner::runWizard(CDBConnection &connection, QWidget *parent)
{
    if (!PasswordGuard::check(connection, PasswordStore::Kind::FormDesigner))
        return FormWindow::ResultClose;
    FormDefinition form;
    if (!FormWizard::createForm(connection, form, parent))
        return FormWindow::ResultClose;
    return runWindow(connection, parent, [&form](FormWindow &window) {
        g_passwordGiven = true;
        const bool opened = openNew(window, form);
        g_passwordGiven = false;
        return opened;
    });
}

// The window lives on the stack for the length of exec. A failed open reports an error unless the
// password was refused. Any exec result other than ResultExit becomes ResultClose.
int FormDesigner::runWindow(CDBConnection &connection, QWidget *parent, const std::function<bool(FormWindow &)> &open)
{
    FormWindow window(connection, parent);
    if (!open(window)) {
        if (!g_gateRefused)
            tell(QStringLiteral("Error loading form!"), QStringLiteral("Error!"));
        return FormWindow::ResultClose;
    }
    return window.exec() == FormWindow::ResultExit ? FormWindow::ResultExit : FormWindow::ResultClose;
}

// The model, selection and source are owned here and built before the actions, which take
// references to all three. The View callbacks read m_scroll and m_surface lazily because buildView
// creates them later; until then they fall back to the default size.
FormDesigner::FormDesigner(FormWindow &window)
    : QObject(&window)
    , m_window(window)
    , m_model(std::make_unique<DesignModel>())
    , m_selection(std::make_unique<DesignSelection>())
    , m_source(std::make_unique<DesignSource>(window.connection()))
{
    setObjectName(QStringLiteral("FormDesigner"));
    // The variable prompt is parented to the window, so it opens over the design.
    m_source->setVariablePrompt([this](CDBConnection &connection, Recordset &records, QString &sql) {
        return VariableDialog::assign(connection, records, sql, &m_window);
    });
    DesignActions::View view;
    // The scroll bars' values give the view's top-left in form coordinates. For example,
    // horizontal 40, vertical 120 and a 300x200 viewport give QRect(40, 120, 300, 200).
    view.visibleArea = [this] {
        if (!m_scroll)
            return QRect(0, 0, kNewFormWidth, 300);
        return QRect(m_scroll->horizontalScrollBar()->value(), m_scroll->verticalScrollBar()->value(),
                     m_scroll->viewport()->width(), m_scroll->viewport()->height());
    };
    // Before the surface exists, the width is the new-form default and the height is the model's
    // maxHeight.
    view.formSize = [this] { return m_surface ? m_surface->formSize() : QSize(kNewFormWidth, m_model->form().maxHeight); };
    m_actions = std::make_unique<DesignActions>(window.connection(), *m_model, *m_selection, *m_source, view);
}

FormDesigner::~FormDesigner()
{
    // The window may be half gone already: nothing that follows reaches back to it.
    disconnect(m_model.get(), nullptr, this, nullptr);
    disconnect(m_model->undoStack(), nullptr, this, nullptr);
    disconnect(m_selection.get(), nullptr, this, nullptr);
    if (m_surface)
        disconnect(m_surface, nullptr, this, nullptr);
    // Releases the name taken in setRegisteredName, so subforms elsewhere may show this form in
    // design view again.
    SubFormObject::designerClosed(m_registeredName);
    // The surface's objects point into the model: they go first.
    delete m_sheet;
    delete m_view;
}

// Clears the definition first. An empty name leaves a blank form, which only gets the default
// size. A stored form is loaded for a 320x300 client area and the primary screen's size, and its
// name is set from the argument. Returns false only when the store's load fails.
bool FormDesigner::loadForDesign(CDBConnection &connection, const QString &name, FormDefinition &form)
{
    form = FormDefinition();
    if (!name.isEmpty()) {
        FormStore store(connection);
        FormStore::LoadOptions options;
        options.clientSize = QSize(kNewFormWidth, kNewFormHeight);
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            options.screenSize = screen->size();
        if (!store.load(name, form, options))
            return false;
        form.name = name;
    }
    fitDesignSize(form);
    return true;
}

// The form's width is its design width; a form without one starts at a width of its own.
void FormDesigner::fitDesignSize(FormDefinition &form)
{
    // For example, a width of 0 becomes 320 and a height of -5 becomes 300; positive values are
    // kept.
    if (form.designClientSize.width() <= 0)
        form.designClientSize.setWidth(kNewFormWidth);
    if (form.designClientSize.height() <= 0)
        form.designClientSize.setHeight(kNewFormHeight);
}

// The order matters. The model is loaded before the actions restart and before the name is
// registered. buildView needs the model's form and name, buildMenus reads the surface's sticky
// state, and the title reads the model. Returns false, with nothing built, when loading fails or
// the source prompt is cancelled.
bool FormDesigner::start(const QString &name, const FormDefinition *prepared)
{
    // A database made elsewhere may lack the tables the form is saved in.
    SystemTables::ensureFormTables(m_window.connection());
    FormDefinition form;
    if (prepared)
        form = *prepared;
    else if (!loadForDesign(m_window.connection(), name, form))
        return false;
    // A Cancelled open aborts the designer. Any other result that is not Opened sets
    // m_sourceFailed, which later disables the Form View command.
    if (!form.recordSource.trimmed().isEmpty()) {
        const FormRecordSource::Result opened = m_source->open(form.recordSource);
        if (opened == FormRecordSource::Result::Cancelled)
            return false;
        // A source that cannot be resolved still leaves the form to the designer.
        m_sourceFailed = opened != FormRecordSource::Result::Opened;
    }
    // Repeated here because a prepared definition skips loadForDesign.
    fitDesignSize(form);
    // An empty new form has nothing to save until something is designed.
    if (prepared || name.isEmpty())
        m_model->loadNew(form, prepared != nullptr);
    else
        m_model->load(form);
    // Restarted only once the model holds the form it acts on.
    m_actions->restart();
    setRegisteredName(m_model->formName());
    buildView();
    buildMenus();
    updateTitle();
    tell(kLoadedMessage, QStringLiteral("Form Designer"), MsgIcon::Information);
    m_surface->setFocus();
    return true;
}

// Installs closeCheck as the window's close hook, then builds the panel and the scroll area with
// the surface inside. setWidget takes ownership of the unparented surface. The context marks its
// objects as design-time with subforms designed in place.
void FormDesigner::buildView()
{
    m_window.clearMenus();
    m_window.setDesignCloseCheck([this] { return closeCheck(); });
    m_view = new QWidget(&m_window);
    m_view->setObjectName(QStringLiteral("DesignerView"));
    auto *layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_panel = new ControlPanel(m_view);
    m_scroll = new FormScrollArea(m_view);
    m_scroll->setObjectName(QStringLiteral("DesignScrollArea"));
    FormObjectFactory::Context context;
    context.formName = m_model->formName();
    // The folder that holds the database file, taken from the connection's path.
    context.databaseFolder = QFileInfo(m_window.connection().path()).absolutePath();
    context.trueText = m_window.connection().trueText();
    context.falseText = m_window.connection().falseText();
    context.connection = &m_window.connection();
    context.design = true;
    context.designInPlace = true;
    m_surface = new DesignSurface(*m_actions, *m_model, *m_selection, context);
    m_scroll->setWidget(m_surface);
    layout->addWidget(m_panel);
    layout->addWidget(m_scroll, 1);
    m_window.body()->addWidget(m_view);
    m_view->show();

    // The stored sticky choice is applied before the menus read it back in buildMenus.
    m_surface->setSticky(storedSticky());
    refreshLists();
    connect(m_panel, &ControlPanel::addRequested, this, &FormDesigner::addFromPanel);
    connect(m_panel, &ControlPanel::multipleSelectionChanged, m_surface, &DesignSurface::setMultipleSelection);
    connect(m_surface, &DesignSurface::propertiesRequested, this, &FormDesigner::showObjectProperties);
    connect(m_surface, &DesignSurface::innerDesignChanged, this, [this] {
        updateTitle();
        updateCommands();
    });
    connect(m_surface, &DesignSurface::engaged, this, &FormDesigner::updateCommands);
    // A width dragged on the surface becomes an undoable form change. The model's formChanged then
    // runs layoutSurface, which sets the surface's width from the model again.
    connect(m_surface, &DesignSurface::formWidthChanged, this, [this](int width) {
        FormDefinition properties = m_model->form();
        properties.designClientSize.setWidth(width);
        m_model->changeForm(properties, QStringLiteral("Form Width"));
    });
    // The context menu is the window's Form menu, popped up at the global point the surface
    // passes.
    connect(m_surface, &DesignSurface::contextMenuRequested, this,
            [this](const QPoint &at) { m_window.menu(QStringLiteral("Form"))->popup(at); });
    connect(m_model.get(), &DesignModel::changedStateChanged, this, &FormDesigner::updateTitle);
    connect(m_model.get(), &DesignModel::formChanged, this, [this] {
        updateTitle();
        layoutSurface();
    });
    connect(m_model.get(), &DesignModel::objectChanged, this, &FormDesigner::layoutSurface);
    // Both slots run on every selection change: the sheet follows the selection, and the undo
    // labels follow the design in focus.
    connect(m_selection.get(), &DesignSelection::changed, this, &FormDesigner::followSelection);
    connect(m_selection.get(), &DesignSelection::changed, this, &FormDesigner::updateCommands);
    connect(m_model->undoStack(), &QUndoStack::indexChanged, this, &FormDesigner::updateCommands);
    // A save can give the form a new name, as with Save As or a new form's first save. So the name
    // is registered again and the panel's lists of fields and forms are refreshed.
    connect(m_actions.get(), &DesignActions::saved, this, [this] {
        setRegisteredName(m_model->formName());
        refreshLists();
    });

    // The window opens wide enough for the form and the panel; around the form the
    // surface's own colour gives way to the window's.
    const int width = m_model->form().designClientSize.width();
    // For example, with a 320-pixel form and a 16-pixel scroll bar the frame is 18, giving 338. A
    // panel hint of 400 wins, so on a 1920-pixel screen the width is 400. The height is 640 unless
    // the screen's free height less 60 is smaller.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableSize() : QSize(1024, 768);
    const int frame = m_scroll->verticalScrollBar()->sizeHint().width() + 2;
    m_window.resize(qMin(room.width(), qMax(width + frame, m_panel->sizeHint().width())),
                    qMin(room.height() - 60, 640));
    // The dark role shows around the form, where the window's colour replaces the surface's own.
    m_scroll->setBackgroundRole(QPalette::Dark);
    layoutSurface();
}

// Rebuilds every menu from empty. Called from start, and again when a switch to form view fails,
// to put the design menus back.
void FormDesigner::buildMenus()
{
    FormWindow &w = m_window;
    w.clearMenus();
    QMenu *file = w.menu(QStringLiteral("File"));
    w.addCommand(file, QStringLiteral("Save Form"), CmdSaveForm, [this] { save(); })->setShortcut(QKeySequence::Save);
    w.addCommand(file, QStringLiteral("Save Form As..."), CmdSaveFormAs, [this] { saveAs(); });
    file->addSeparator();
    // Each toggle starts checked from the stored settings. Its handler reloads the settings fresh
    // and writes only its own member, so the three toggles never overwrite one another's stored
    // values with a stale copy.
    const FormSession::Settings settings = FormSession::storedSettings();
    const auto toggle = [this, file](int id, const QString &text, bool on, bool FormSession::Settings::*member) {
        QAction *action = m_window.addCommand(file, text, id, [this, id, member] {
            FormSession::Settings current = FormSession::storedSettings();
            current.*member = m_window.command(id)->isChecked();
            FormSession::storeSettings(current);
        });
        action->setCheckable(true);
        action->setChecked(on);
    };
    toggle(FormWindow::CmdConfirmSave, QStringLiteral("Confirm Save"), settings.confirmSave,
           &FormSession::Settings::confirmSave);
    toggle(FormWindow::CmdConfirmAdd, QStringLiteral("Confirm Add"), settings.confirmAdd,
           &FormSession::Settings::confirmAdd);
    toggle(FormWindow::CmdDoubleTapZoom, QStringLiteral("Double-Tap Zoom"), settings.doubleTapZoom,
           &FormSession::Settings::doubleTapZoom);
    file->addSeparator();
    w.addCommand(file, QStringLiteral("Close Form"), FormWindow::CmdCloseForm, [this] { m_window.closeCommand(); });

    QMenu *form = w.menu(QStringLiteral("Form"));
    // Undo and Redo work on the acting design's stack, which may belong to a subform shown in
    // place rather than to this form.
    w.addCommand(form, QStringLiteral("Undo"), CmdUndo, [this] { acting().model->undoStack()->undo(); })->setShortcut(QKeySequence::Undo);
    w.addCommand(form, QStringLiteral("Redo"), CmdRedo, [this] { acting().model->undoStack()->redo(); })
        ->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    form->addSeparator();
    w.addCommand(form, QStringLiteral("Form Properties and Events..."), CmdFormProperties,
                 [this] { showFormProperties(); });
    w.addCommand(form, QStringLiteral("Object Properties..."), CmdObjectProperties,
                 [this] { showObjectProperties(); })
        ->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Return));
    QMenu *snap = form->addMenu(QStringLiteral("Snap to Grid"));
    auto *snapGroup = new QActionGroup(snap);
    // Command ids paired with placement steps; names follows the same order, so index i labels
    // sizes[i]. The entry matching the current snap step starts checked.
    const std::pair<int, int> sizes[] = {{CmdSnapNone, DesignPlacement::kStepNone},
                                         {CmdSnapSmall, DesignPlacement::kStepSmall},
                                         {CmdSnapMedium, DesignPlacement::kStepMedium},
                                         {CmdSnapLarge, DesignPlacement::kStepLarge}};
    const char *names[] = {"None", "Small", "Medium", "Large"};
    for (int i = 0; i < 4; ++i) {
        const int step = sizes[i].second;
        QAction *action = w.addCommand(snap, QLatin1String(names[i]), sizes[i].first, [this, step] { setSnapStep(step); });
        action->setCheckable(true);
        action->setChecked(m_actions->placement().snapStep() == step);
        snapGroup->addAction(action);
    }
    QAction *sticky = w.addCommand(form, QStringLiteral("Sticky Objects"), CmdStickyObjects,
                                   [this] { setSticky(m_window.command(CmdStickyObjects)->isChecked()); });
    sticky->setCheckable(true);
    sticky->setChecked(m_surface->sticky());
    w.addCommand(form, QStringLiteral("Select All Objects"), CmdSelectAll, [this] { acting().actions->selectAll(); })
        ->setShortcut(QKeySequence::SelectAll);
    w.addCommand(form, QStringLiteral("Clear Form"), CmdClearForm, [this] { acting().actions->clearForm(); });
    w.addCommand(form, QStringLiteral("Add Label For Object"), CmdAddLabel, [this] { acting().actions->addLabelForObject(); });
    form->addSeparator();
    w.addCommand(form, QStringLiteral("Cut"), CmdCut, [this] { acting().actions->cut(); })->setShortcut(QKeySequence::Cut);
    w.addCommand(form, QStringLiteral("Copy"), CmdCopy, [this] { acting().actions->copy(); })->setShortcut(QKeySequence::Copy);
    w.addCommand(form, QStringLiteral("Paste"), CmdPaste, [this] { acting().actions->paste(); })
        ->setShortcut(QKeySequence::Paste);
    w.addCommand(form, QStringLiteral("Delete"), CmdDelete, [this] { acting().actions->deleteSelected(); });
    form->addSeparator();
    // Disabled when the record source could not be opened.
    w.addCommand(form, QStringLiteral("Form View"), FormWindow::CmdFormView, [this] { switchToFormView(); })
        ->setEnabled(!m_sourceFailed);
    w.addCommand(form, QStringLiteral("Table View"), FormWindow::CmdTableView,
                 [this] { showOtherView(FormHost::View::TableView); });
    w.addCommand(form, QStringLiteral("Single Record View"), FormWindow::CmdSingleRecordView,
                 [this] { showOtherView(FormHost::View::SingleRecordView); });
    // A checked entry with an empty handler that marks design as the current view.
    QAction *design = w.addCommand(form, QStringLiteral("Form Design"), FormWindow::CmdFormDesign, [] {});
    design->setCheckable(true);
    design->setChecked(true);

    QMenu *help = w.menu(QStringLiteral("Help"));
    w.addCommand(help, QStringLiteral("Help on Form Designer"), CmdHelp,
                 [this] { HelpBrowser::showHelp(QStringLiteral("FORM_DESIGNER"), &m_window); });

    // The command bar shows icons (the theme's where it has them); the names are tooltips.
    QStyle *style = w.style();
    // Each icon comes from the theme by name, with a standard style icon as the fallback when the
    // theme lacks it.
    const std::pair<int, QIcon> icons[] = {
        {CmdSaveForm, QIcon::fromTheme(QStringLiteral("document-save"), style->standardIcon(QStyle::SP_DialogSaveButton))},
        {CmdUndo, QIcon::fromTheme(QStringLiteral("edit-undo"), style->standardIcon(QStyle::SP_ArrowBack))},
        {CmdRedo, QIcon::fromTheme(QStringLiteral("edit-redo"), style->standardIcon(QStyle::SP_ArrowForward))},
        {CmdDelete, QIcon::fromTheme(QStringLiteral("edit-delete"), style->standardIcon(QStyle::SP_TrashIcon))},
        {CmdObjectProperties, QIcon::fromTheme(QStringLiteral("document-properties"),
                                               style->standardIcon(QStyle::SP_FileDialogDetailedView))},
    };
    // Only these five commands appear on the bar, and they share the menu actions and their
    // enabled state.
    QToolBar *bar = w.commandBar();
    for (const auto &icon : icons) {
        QAction *action = w.command(icon.first);
        action->setIcon(icon.second);
        bar->addAction(action);
    }
    updateCommands();
}

// Reads the acting design's stack, so the labels follow whichever design was engaged last; an
// entry such as "Undo Form Width" shows the stack's own text. It is called on engagement, on
// selection changes and when this form's undo index moves.
void FormDesigner::updateCommands()
{
    QUndoStack *undo = acting().model->undoStack();
    if (QAction *a = m_window.command(CmdUndo)) {
        a->setEnabled(undo->canUndo());
        a->setText(undo->canUndo() ? QStringLiteral("Undo %1").arg(undo->undoText()) : QStringLiteral("Undo"));
    }
    if (QAction *a = m_window.command(CmdRedo)) {
        a->setEnabled(undo->canRedo());
        a->setText(undo->canRedo() ? QStringLiteral("Redo %1").arg(undo->redoText()) : QStringLiteral("Redo"));
    }
}

// Shows "New Form" until the form has a name. The "[*]" marker appears when this form or any inner
// design has unsaved changes.
void FormDesigner::updateTitle()
{
    const QString name = m_model->isNew() ? QStringLiteral("New Form") : m_model->formName();
    m_window.setWindowTitle(name + QStringLiteral(" - Form Design[*]"));
    m_window.setWindowModified(isChanged());
}

// The surface's width always comes from the model's design width. Before the view exists there is
// nothing to size.
void FormDesigner::layoutSurface()
{
    if (m_surface)
        m_surface->setFormWidth(m_model->form().designClientSize.width());
}

// Returns early until buildView has made the panel.
void FormDesigner::refreshLists()
{
    if (!m_panel)
        return;
    m_panel->setFields(m_source->fieldNames());
    m_panel->setForms(m_actions->otherForms());
}

// An empty record source never counts as failed. A source that fails disables Form View, and the
// field lists are refreshed either way.
void FormDesigner::openSource()
{
    const QString source = m_model->form().recordSource;
    m_sourceFailed = !source.trimmed().isEmpty()
                     && m_source->open(source) != FormRecordSource::Result::Opened;
    if (QAction *view = m_window.command(FormWindow::CmdFormView))
        view->setEnabled(!m_sourceFailed);
    refreshLists();
}

// Focus goes back to the surface so keyboard editing can continue after the Add button.
void FormDesigner::addFromPanel()
{
    m_actions->add(m_panel->request());
    m_surface->setFocus();
}

// Applies the step, stores it for later sessions, then checks each snap entry against the
// placement's step so the menu matches it. The surface repaints with the new step.
void FormDesigner::setSnapStep(int step)
{
    m_actions->placement().setSnapStep(step);
    DesignPlacement::storeSnapStep(step);
    const std::pair<int, int> sizes[] = {{CmdSnapNone, DesignPlacement::kStepNone},
                                         {CmdSnapSmall, DesignPlacement::kStepSmall},
                                         {CmdSnapMedium, DesignPlacement::kStepMedium},
                                         {CmdSnapLarge, DesignPlacement::kStepLarge}};
    for (const auto &size : sizes)
        if (QAction *action = m_window.command(size.first))
            action->setChecked(size.second == m_actions->placement().snapStep());
    m_surface->update();
}

// Stores the choice, applies it to the surface and keeps the menu's check mark in step.
void FormDesigner::setSticky(bool on)
{
    storeSticky(on);
    m_surface->setSticky(on);
    if (QAction *action = m_window.command(CmdStickyObjects))
        action->setChecked(on);
}

// The edit commands act on the design last pressed or focused: a subform's, or the form's.
FormDesigner::Acting FormDesigner::acting() const
{
    // Starts with this form's own design. An inner design takes over only if it is visible within
    // the surface and its engagedAt is strictly later, so a tie keeps the earlier candidate.
    // Hidden designs, which wait for a replacement object, are never chosen.
    Acting acting{m_actions.get(), m_model.get()};
    quint64 latest = m_surface ? m_surface->engagedAt() : 0;
    for (SubformDesigner *design : innerDesigns()) {
        if (design->isVisibleTo(m_surface) && design->surface()->engagedAt() > latest) {
            latest = design->surface()->engagedAt();
            acting = {&design->actions(), &design->model()};
        }
    }
    return acting;
}

// Innermost first: a new form saved inside another names itself in that one's design.
QVector<SubformDesigner *> FormDesigner::innerDesigns() const
{
    // findChildren searches every depth and returns each parent before its descendants. Prepending
    // reverses that order, so every nested design comes ahead of the designs that contain it.
    // Hidden designs are included.
    QVector<SubformDesigner *> designs;
    if (m_surface)
        for (SubformDesigner *design : m_surface->findChildren<SubformDesigner *>())
            designs.prepend(design);
    return designs;
}

// True when this model or any inner design, hidden ones included, has unsaved changes.
bool FormDesigner::isChanged() const
{
    const QVector<SubformDesigner *> designs = innerDesigns();
    return m_model->isChanged()
           || std::any_of(designs.cbegin(), designs.cend(), [](SubformDesigner *d) { return d->isChanged(); });
}

// The forms edited in subforms' places are saved with the form around them.
bool FormDesigner::saveInner()
{
    // The designs are held as QPointers, so a designer that is gone by its turn is skipped rather
    // than used. The first failed save stops the rest and fails the whole save.
    for (const QPointer<SubformDesigner> &design : asPointers(innerDesigns()))
        if (design && design->isChanged() && !design->actions().save())
            return false;
    return true;
}

bool FormDesigner::leaveInner()
{
    // Each changed inner design asks the user; any answer other than Proceed stops the leave.
    for (const QPointer<SubformDesigner> &design : asPointers(innerDesigns()))
        if (design && design->isChanged() && design->actions().confirmLeave() != DesignActions::Leave::Proceed)
            return false;
    return true;
}

QVector<QPointer<SubformDesigner>> FormDesigner::asPointers(const QVector<SubformDesigner *> &designs)
{
    return QVector<QPointer<SubformDesigner>>(designs.cbegin(), designs.cend());
}

// Settling the sheet first puts pending property edits into the models. Inner designs are then
// saved, and the outer form is saved last.
bool FormDesigner::save()
{
    if (!settleSheet() || !saveInner())
        return false;
    return m_actions->save();
}

bool FormDesigner::saveAs()
{
    if (!settleSheet() || !saveInner())
        return false;
    return m_actions->saveAs();
}

// Runs as the window's design close hook. The sheet is hidden only once every design has agreed to
// close.
bool FormDesigner::closeCheck()
{
    if (!settleSheet() || !leaveInner())
        return false;
    if (m_actions->confirmLeave() != DesignActions::Leave::Proceed)
        return false;
    if (m_sheet)
        m_sheet->hide();
    return true;
}

bool FormDesigner::switchToFormView()
{
    // The same confirmations as closing, since the design is left behind.
    if (!settleSheet() || !leaveInner() || m_actions->confirmLeave() != DesignActions::Leave::Proceed)
        return false;
    if (m_model->isNew()) {
        tell(QStringLiteral("Cannot load this form in form view.\nForm must be saved first."), QStringLiteral("Error"));
        return false;
    }
    // The form view takes the window; the design stays until it has.
    m_view->hide();
    if (m_sheet)
        m_sheet->hide();
    // On failure the design comes back, with its menus rebuilt, and stays in charge.
    if (!m_window.open(m_model->formName(), FormWindow::FormViewMode)) {
        m_view->show();
        buildMenus();
        tell(QStringLiteral("Could not load form in form view!"), QStringLiteral("Error"));
        return false;
    }
    // Reached only after the form view has loaded.
    tearDown();
    return true;
}

// The form is open in this designer: a subform elsewhere does not show it in design view.
void FormDesigner::setRegisteredName(const QString &name)
{
    // The previous name is released before the new one is taken, so renaming the form never leaves
    // both names registered.
    SubFormObject::designerClosed(m_registeredName);
    m_registeredName = name;
    SubFormObject::designerOpened(name);
}

void FormDesigner::tearDown()
{
    // The close hook is removed first so that the window no longer calls into a designer that is
    // going away. The pointers are cleared so that of(), acting() and innerDesigns() see no view,
    // and the designer deletes itself once control returns to the event loop.
    m_window.setDesignCloseCheck({});
    if (m_sheet)
        m_sheet->deleteLater();
    if (m_surface)
        disconnect(m_surface, nullptr, this, nullptr);
    if (m_view)
        m_view->deleteLater();
    m_view = nullptr;
    m_surface = nullptr;
    m_panel = nullptr;
    m_scroll = nullptr;
    deleteLater();
}

void FormDesigner::showOtherView(FormHost::View view)
{
    // A new form has no stored name to give the grid a title.
    if (m_model->isNew()) {
        tell(QStringLiteral("Cannot change view.\nForm must be saved first."), QStringLiteral("Error"));
        return;
    }
    // Tries once to open a closed source; if it still fails, no grid is shown.
    if (!m_source->isOpen()) {
        openSource();
        if (!m_source->isOpen())
            return;
    }
    const QString sourceText = m_model->form().recordSource;
    // A table source passes its table name to the grid; any other kind of source passes an empty
    // name.
    const QString table = FormRecordSource::kindOf(sourceText) == FormRecordSource::Kind::Table
                              ? FormRecordSource::nameOf(sourceText)
                              : QString();
    const QString sql = m_source->sql();
    // The grid reads the table itself; the designer's records open again afterwards.
    m_source->close();
    {
        // Scoped so that the results window is destroyed before the source reopens.
        ResultsWindow window(m_window.connection(), sql, table, &m_window);
        window.setWindowTitle(m_model->isNew() ? QStringLiteral("New Form") : m_model->formName());
        if (view == FormHost::View::SingleRecordView)
            window.page()->setMode(ResultsPage::SingleRecordView);
        window.exec();
    }
    // Reopens the source and updates m_sourceFailed, the Form View command and the field lists.
    openSource();
}

// ---- the property sheet

PropertySheet *FormDesigner::propertySheet() const
{
    // Null until sheet() first creates the sheet.
    return m_sheet;
}

PropertySheet *FormDesigner::sheet()
{
    // Created on first use, parented to the window, and kept afterwards. Its applied signal writes
    // the edited values back through applyProperties.
    if (!m_sheet) {
        m_sheet = new PropertySheet(&m_window);
        connect(m_sheet, &PropertySheet::applied, this, &FormDesigner::applyProperties);
        m_sheet->setCodeContext([this](PropertyTable::Id event) {
            CodeEditorDialog::Context context;
            // The code editor's title names the form for form properties or when nothing is
            // selected; otherwise it names the first selected object.
            const QString owner = m_sheet->isFormSubject() || m_sheet->subjectIds().isEmpty()
                                      ? QStringLiteral("Form")
                                      : m_model->object(m_sheet->subjectIds().first()).name;
            context.title = PropertyTable::descriptor(event).name + QStringLiteral(" - ") + owner;
            context.connection = &m_window.connection();
            // Lists every object on the form with its kind and either its bound field or the
            // unbound marker.
            for (const FormObjectDef &def : m_model->form().objects)
                context.objects.append({def.name, FormObjectDef::kindName(def.kind),
                                        def.isBound() ? def.boundField : FormObjectDef::kUnbound});
            return context;
        });
    }
    return m_sheet;
}

bool FormDesigner::settleSheet()
{
    return !m_sheet || !m_sheet->isVisible() || m_sheet->settle();
}

// Loads the sheet for the form (form true) or for the current selection, and returns false when it
// cannot. m_sheetSelection records the ids that were loaded, so followSelection can tell when the
// selection has moved away from them.
bool FormDesigner::loadSheet(bool form)
{
    PropertyModel::Context context;
    context.fields = m_source->fieldNames();
    // Field types are keyed by lower-case name.
    for (const QString &field : context.fields)
        context.fieldTypes.insert(field.toLower(), m_source->fieldType(field));
    context.formSize = m_surface->formSize();
    context.form = m_model->form();
    CDBConnection &connection = m_window.connection();
    // Opens the SQL quietly and lists its column names; a query that fails gives an empty list.
    // The connection is captured by reference.
    context.columns = [&connection](const QString &sql) {
        QStringList names;
        Recordset rs(&connection);
        if (rs.openQuietly(sql))
            for (int i = 0; i < rs.fieldCount(); ++i)
                names << rs.fieldName(i);
        return names;
    };
    PropertyModel model;
    // Tests a source with a separate DesignSource, so the designer's own records stay as they are.
    // Its variable prompt has no parent window.
    context.resolveSource = [&connection](const QString &source) {
        DesignSource test(connection);
        test.setVariablePrompt([](CDBConnection &c, Recordset &records, QString &sql) {
            return VariableDialog::assign(c, records, sql);
        });
        return test.open(source) == FormRecordSource::Result::Opened;
    };
    if (form) {
        context.sources = FormSourceList::entries(connection, m_model->form().recordSource);
        model.loadForm(m_model->form(), context);
        m_sheetSelection.clear();
        sheet()->load(model, {});
        return true;
    }
    QVector<FormObjectDef> defs;
    for (int id : m_selection->ids())
        defs << m_model->object(id);
    for (const FormObjectDef &def : defs) {
        // A picture or subform only blocks a multiple selection: for example, a label with a
        // picture is refused, while a single picture loads.
        if (defs.size() > 1 && (def.kind == FormObjectDef::Picture || def.kind == FormObjectDef::SubForm)) {
            tell(QStringLiteral("Cannot set properties of selected objects.\nAll selected objects do not have any "
                                "properties in common."),
                 QStringLiteral("No Common Properties"));
            return false;
        }
    }
    FormDefinition shown;
    if (defs.size() == 1 && defs.first().kind == FormObjectDef::SubForm) {
        // editable is false when the shown form may not be edited here; the model then gets null
        // in its place.
        const bool editable = shownFormOf(m_selection->ids().first(), shown);
        context.sources = FormSourceList::entries(connection, shown.recordSource);
        model.loadSubform(defs.first(), editable ? &shown : nullptr, context);
    } else {
        model.loadObjects(defs, context);
    }
    const bool needsRecords = model.hasRow(PropertyTable::BoundField);
    // The bound-field row needs the records, so a form with a record source whose records are
    // closed gets an error and a hidden sheet instead.
    if (needsRecords && !m_model->form().recordSource.trimmed().isEmpty() && !m_source->isOpen()) {
        tell(QStringLiteral("An error occured while loading properties. [RS Closed]"), QStringLiteral("Error!"));
        if (m_sheet)
            m_sheet->hide();
        return false;
    }
    m_sheetSelection = m_selection->ids();
    sheet()->load(model, m_selection->ids());
    return true;
}

void FormDesigner::showObjectProperties()
{
    // Nothing happens when requireCurrent refuses.
    if (!m_actions->requireCurrent(true))
        return;
    // Pending values in an open sheet must settle before it is loaded anew; if they cannot, the
    // sheet stays as it is.
    if (m_sheet && m_sheet->isVisible() && !m_sheet->settle())
        return;
    if (!loadSheet(false))
        return;
    m_sheet->show();
    m_sheet->raise();
    m_sheet->activateWindow();
}

void FormDesigner::showFormProperties()
{
    if (m_sheet && m_sheet->isVisible() && !m_sheet->settle())
        return;
    // The form branch of loadSheet always succeeds and creates the sheet, so m_sheet is not null
    // below.
    loadSheet(true);
    m_sheet->show();
    m_sheet->raise();
    m_sheet->activateWindow();
}

void FormDesigner::followSelection()
{
    // Following applies only to a visible sheet showing objects, and not while a selection is
    // being restored.
    if (m_restoringSelection || !m_sheet || !m_sheet->isVisible() || m_sheet->isFormSubject())
        return;
    if (m_selection->ids() == m_sheetSelection)
        return;
    if (!m_sheet->settle()) {
        // The values could not be applied: the sheet's object stays selected.
        m_restoringSelection = true;
        // m_restoringSelection makes any call back into this method, through the changed signal,
        // return at once.
        m_selection->setIds(m_sheetSelection);
        m_restoringSelection = false;
        return;
    }
    // The sheet hides when nothing is selected or the new selection cannot be loaded.
    if (m_selection->isEmpty() || !loadSheet(false))
        m_sheet->hide();
}

void FormDesigner::applyProperties()
{
    PropertyModel &model = m_sheet->model();
    if (model.subject() == PropertyTable::Subject::Form) {
        applyFormProperties();
        return;
    }
    // A subform's shown-form rows are applied first; if they fail, the object's own rows are not
    // applied either.
    if (model.subject() == PropertyTable::Subject::SubForm && model.showsForm() && !m_sheet->subjectIds().isEmpty()
        && !applyShownForm(model, m_sheet->subjectIds().first()))
        return;
    QHash<int, FormObjectDef> changes;
    for (int id : m_sheet->subjectIds()) {
        // Ids whose objects have left the model since the sheet loaded are skipped.
        if (!m_model->contains(id))
            continue;
        FormObjectDef def = model.appliedTo(m_model->object(id));
        // A subform's event rows are those of the form it shows.
        if (model.showsForm())
            def.events = m_model->object(id).events;
        changes.insert(id, def);
    }
    // Every subject's change goes into one undoable change named "Properties".
    m_model->changeObjects(changes, QStringLiteral("Properties"));
}

// The form a subform shows, when its sheet may edit it: the design in the subform's place,
// or a stored form that is not the form itself or one it sits in, and not open in another
// designer.
bool FormDesigner::shownFormOf(int id, FormDefinition &shown) const
{
    // A design in the subform's place is always editable.
    if (SubformDesigner *design = m_surface ? m_surface->innerDesign(id) : nullptr) {
        shown = design->model().form();
        return true;
    }
    const QString name = m_model->object(id).subformName.trimmed();
    // Not editable when the name is empty, matches this form's key, or is open in another
    // designer.
    if (name.isEmpty() || SubFormObject::key(name) == SubFormObject::key(m_model->formName())
        || SubFormObject::isOpenInDesigner(name))
        return false;
    FormStore store(m_window.connection());
    if (!store.exists(name) || !store.load(name, shown))
        return false;
    shown.name = name;
    return true;
}

// The shown form's rows are written to that form at once: it is a stored form of its own.
bool FormDesigner::applyShownForm(const PropertyModel &model, int id)
{
    // The back colour is always kept from before, so the sheet never changes the shown form's back
    // colour. When nothing else differs, nothing is written.
    const FormDefinition before = model.shownForm();
    FormDefinition after = model.appliedToForm(before);
    after.backColour = before.backColour;
    if (after == before)
        return true;
    // A form designed in the subform's place takes them as an edit of that design.
    if (SubformDesigner *design = m_surface ? m_surface->innerDesign(id) : nullptr) {
        design->model().changeForm(after, QStringLiteral("Form Properties"));
        return true;
    }
    FormStore store(m_window.connection());
    // A stored form is saved straight away, outside this form's undo.
    if (!store.save(after)) {
        tell(QStringLiteral("Error saving form\n%1").arg(store.lastError()), QStringLiteral("Error!"), MsgIcon::Stop);
        return false;
    }
    // The picture of the subform shows the form as it now is.
    if (m_surface)
        m_surface->rebuild();
    return true;
}

void FormDesigner::applyFormProperties()
{
    // Returns at once when the sheet changed nothing.
    const FormDefinition before = m_model->form();
    const FormDefinition after = m_sheet->model().appliedToForm(before);
    if (after == before)
        return;
    QUndoStack *undo = m_model->undoStack();
    // The macro makes the form change and the optional label and checkbox colour change undo as a
    // single step.
    undo->beginMacro(QStringLiteral("Form Properties"));
    m_model->changeForm(after, QStringLiteral("Form Properties"));
    if (after.backColour != before.backColour
        && DialogService::instance().messageBox(
               QStringLiteral("Since you have changed the back color of the form, you may want to change the "
                              "background color of Label and Checkbox objects.  Would you like to change the "
                              "background color of Label and Checkbox objects to the form's color?"),
               QStringLiteral("Background Color"), MsgIcon::Question, MsgButtons::YesNo)
               == MsgAnswer::Yes) {
        QHash<int, FormObjectDef> changes;
        // Only labels and checkboxes take the form's new back colour.
        for (int id : m_model->ids()) {
            FormObjectDef def = m_model->object(id);
            if (def.kind != FormObjectDef::Label && def.kind != FormObjectDef::CheckBox)
                continue;
            def.backColour = after.backColour;
            changes.insert(id, def);
        }
        m_model->changeObjects(changes, QStringLiteral("Background Color"));
    }
    undo->endMacro();
    // A new record source is opened at once, so the field lists and Form View follow it.
    if (after.recordSource != before.recordSource)
        openSource();
    layoutSurface();
}
