/*
 * A dialog that shows one form at a time: it builds the menus, command bar, record position bar
 * and scrolling surface, creates the form's objects from its definition and hands them to a
 * FormSession. User input reaches the session through an application-wide event filter and the
 * focus-change signal, limited to widgets on this window's own surface; the session calls back
 * through the FormHost methods to move the position bar, close, load another form or switch views.
 * openFormView keeps a fixed order: tear down the old form, open the session, build view, menus,
 * objects, access and layout, then start the session. A window can also be embedded inside another
 * FormWindow as a subform, and design mode is handed to an externally set opener.
 */
#include "FormWindow.h"

#include "CDBConnection.h"
#include "CodeBreak.h"
#include "DateZoomDialog.h"
#include "DialogService.h"
#include "FieldTypes.h"
#include "FormCommands.h"
#include "FormObject.h"
#include "FormObjectFactory.h"
#include "FormScrollArea.h"
#include "FormSession.h"
#include "PictureObject.h"
#include "RecordPositionBar.h"
#include "Recordset.h"
#include "ResultsPage.h"
#include "ResultsWindow.h"
#include "ScriptInterrupt.h"
#include "SubFormObject.h"
#include "TextZoomDialog.h"
#include "ValueConverter.h"
#include "VariableDialog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QStyleHints>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Shared by every window: an empty opener makes design mode report that it is unavailable, and an
// empty gate lets every request through.
FormWindow::DesignerOpener g_designerOpener;
FormWindow::DesignerGate g_designerGate;

void tell(const QString &text, const QString &title, MsgIcon icon = MsgIcon::Exclamation)
{
    DialogService::instance().messageBox(text, title, icon, MsgButtons::Ok);
}

const QString kSelectTitle = QStringLiteral("Select Correct Object");

} // namespace

void FormWindow::setDesignerOpener(DesignerOpener opener)
{
    g_designerOpener = std::move(opener);
}

void FormWindow::setDesignerGate(DesignerGate gate)
{
    g_designerGate = std::move(gate);
}

// The filter is installed on the application, so every widget's events pass through each window's
// eventFilter; isOnSurface later narrows them to this window's surface.
FormWindow::FormWindow(CDBConnection &connection, QWidget *parent)
    : QDialog(parent)
    , m_connection(connection)
{
    setObjectName(QStringLiteral("FormWindow"));
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_menuBar = new QMenuBar(this);
    m_menuBar->setNativeMenuBar(false);
    layout->setMenuBar(m_menuBar);
    m_commandBar = new QToolBar(this);
    m_commandBar->setObjectName(QStringLiteral("CommandBar"));
    m_commandBar->setIconSize(QSize(16, 16));
    layout->addWidget(m_commandBar);
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    layout->addLayout(m_body, 1);
    CodeBreak::install();
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &FormWindow::onFocusChanged);
}

FormWindow::~FormWindow()
{
    qApp->removeEventFilter(this);
    // Widgets of the mode still inside the window go after this destructor; the focus they
    // give up must not reach it.
    disconnect(qApp, nullptr, this, nullptr);
    m_running = false;
    // The objects go before the session that points at them.
    tearDownFormView();
}

// Any exec result other than ResultExit, including a plain rejection, is reported as ResultClose.
int FormWindow::run(CDBConnection &connection, const QString &name, bool fromShortcut, QWidget *parent)
{
    FormWindow window(connection, parent);
    window.setOpenedFromShortcut(fromShortcut);
    // Up (modal, as exec makes it) before the form opens, so what its opening code says
    // is shown over the form.
    window.setModal(true);
    window.show();
    // A form that cannot open sends the user back to the main window.
    if (!window.open(name))
        return ResultClose;
    return window.exec() == ResultExit ? ResultExit : ResultClose;
}

// Qt::Widget turns the dialog into a child widget inside the outer form; the containers reach each
// created object through the factory context, and buildMenus removes the shortcuts of an embedded
// window.
void FormWindow::setEmbedded(const QStringList &containers)
{
    m_embedded = true;
    m_containers = containers;
    setWindowFlags(Qt::Widget);
    setSizeGripEnabled(false);
    m_menuBar->hide();
    m_commandBar->hide();
}

// Design mode needs the opener, and the gate may veto; m_mode changes only after the opener
// succeeds, so a failure leaves the window as it was.
bool FormWindow::open(const QString &name, Mode mode, const QString &accessOverride)
{
    if (mode == FormDesignMode) {
        if (!g_designerOpener) {
            tell(QStringLiteral("The form designer is not available yet in this version of Dorvane."),
                 QStringLiteral("Form Design"), MsgIcon::Information);
            return false;
        }
        if (g_designerGate && !g_designerGate(*this))
            return false;
        if (!g_designerOpener(*this, name))
            return false;
        m_mode = FormDesignMode;
        return true;
    }
    return openFormView(name, accessOverride);
}

// sql overrides the form's own record SQL when not empty. On a failed open the session is dropped
// and false returned with nothing built; on success m_shown records what is shown so
// loadPendingForm can bring it back if a later form fails. The session starts only after objects
// and layout exist and m_running is set, so code run at start sees a complete form that accepts
// input.
bool FormWindow::openFormView(const QString &name, const QString &accessOverride, const QString &sql)
{
    tearDownFormView();
    // Without the function catalogue the form still opens; its code then fails at each call.
    Interpreter::checkCatalogue();
    m_session = std::make_unique<FormSession>(m_connection);
    m_session->setHost(this);
    m_session->setSqlOverride(sql);
    m_session->setVariablePrompt([this](CDBConnection &connection, Recordset &records, QString &sql) {
        return VariableDialog::assign(connection, records, sql, this);
    });
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->size() : QSize(1024, 768);
    if (m_session->open(name, accessOverride, true, QSize(240, 300), screenSize) != FormSession::OpenResult::Opened) {
        m_session.reset();
        tell(QStringLiteral("Error loading form!"), QStringLiteral("Error!"));
        return false;
    }
    m_mode = FormViewMode;
    m_shown = {name, sql, accessOverride};
    buildFormView();
    buildMenus();
    buildObjects();
    applyAccess();
    layoutSurface();
    m_running = true;
    m_session->start();
    return true;
}

// Objects are deleted explicitly and then detached, so the session never holds their dangling
// pointers; the nulled widget pointers make layoutSurface and the bar handlers return early until
// a new form is built.
void FormWindow::tearDownFormView()
{
    m_running = false;
    m_focusObject = nullptr;
    m_lastTap = nullptr;
    if (m_view) {
        delete m_view;
        m_view = nullptr;
        m_surface = nullptr;
        m_scroll = nullptr;
        m_bar = nullptr;
    }
    if (m_session) {
        for (FormObject *object : m_session->objects())
            delete object;
        m_session->attachObjects({});
    }
    m_session.reset();
}

// The [*] in the title is Qt's placeholder that setWindowModified fills with the modified marker.
void FormWindow::buildFormView()
{
    const FormDefinition &form = m_session->definition();
    setWindowTitle(form.name + QStringLiteral("[*]"));
    m_view = new QWidget(this);
    auto *layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new RecordPositionBar(m_view);
    m_scroll = new FormScrollArea(m_view);
    m_surface = new QWidget;
    m_surface->setObjectName(QStringLiteral("FormSurface"));
    m_surface->setFocusPolicy(Qt::StrongFocus);
    QPalette palette = m_surface->palette();
    palette.setColor(QPalette::Window, FormObjectDef::colour(form.backColour));
    m_surface->setPalette(palette);
    m_surface->setAutoFillBackground(true);
    m_scroll->setWidget(m_surface);
    if (form.positionBar == FormDefinition::BarAtTop)
        layout->addWidget(m_bar);
    layout->addWidget(m_scroll, 1);
    if (form.positionBar == FormDefinition::BarAtBottom)
        layout->addWidget(m_bar);
    m_bar->setVisible(form.positionBar != FormDefinition::BarHidden);
    m_body->addWidget(m_view);

    connect(m_scroll, &FormScrollArea::resized, this, &FormWindow::layoutSurface);
    // The bar counts records from 1, the session from 0: entering 5 shows index 4.
    connect(m_bar, &RecordPositionBar::goToRequested, this, [this](int number) {
        if (m_session)
            m_session->showRecord(number - 1);
    });
    connect(m_bar, &RecordPositionBar::commandRequested, this, [this](RecordPositionBar::Command command) {
        if (!m_session)
            return;
        switch (command) {
        case RecordPositionBar::First: m_session->moveFirst(); break;
        case RecordPositionBar::Previous: m_session->movePrevious(); break;
        case RecordPositionBar::Next: m_session->moveNext(); break;
        case RecordPositionBar::Last: m_session->moveLast(); break;
        case RecordPositionBar::NewRecord: m_session->newRecord(); break;
        case RecordPositionBar::Zoom: zoomCurrentObject(); break;
        }
    });

    // The design size is the form's client size when it was saved; wider screens stretch
    // the form (when it says so) or leave room beside it.
    m_designWidth = form.designClientSize.width() > 0 ? form.designClientSize.width() : 240;
    const QSize available = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableSize()
                                                             : QSize(1024, 768);
    // With no design height and 900 pixels of content, the height is min(920, 700) = 700; the
    // window then gets 90 more for its bars, but stays 60 below the available screen height, and
    // is at least 260 wide (240 becomes 260).
    const int height = qMax(form.designClientSize.height(), qMin(form.contentHeight + 20, 700));
    if (!m_embedded) {
        resize(qMin(available.width(), qMax(m_designWidth, 260)), qMin(available.height() - 60, height + 90));
        keepOnScreen();
    }
}

// The window is up (and centred at its first, small size) before the form sets its size:
// the first time it is sized it is centred again, and never left hanging off the screen.
void FormWindow::keepOnScreen()
{
    // Until the first placement the window is centred whatever its position; after that only a
    // frame leaving the available area moves it back. qMax keeps the top-left corner on screen
    // when the frame is larger than the area.
    if (!isVisible() || !screen())
        return;
    const QRect area = screen()->availableGeometry();
    QRect frame = frameGeometry();
    if (m_placed && area.contains(frame))
        return;
    m_placed = true;
    frame.moveCenter(area.center());
    move(qMax(frame.left(), area.left()), qMax(frame.top(), area.top()));
}

QMenu *FormWindow::menu(const QString &title)
{
    // Menus are created on first request and cached by title, so the toggles below land in the
    // same File menu.
    if (QMenu *found = m_menus.value(title))
        return found;
    QMenu *created = m_menuBar->addMenu(title);
    m_menus.insert(title, created);
    return created;
}

// The id stored as action data and in m_commands is how command(id) finds the action later, for
// enabling, hiding and the command bar.
QAction *FormWindow::addCommand(QMenu *menu, const QString &text, int id, std::function<void()> run)
{
    QAction *action = menu->addAction(text);
    action->setData(id);
    connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    m_commands.insert(id, action);
    return action;
}

void FormWindow::clearMenus()
{
    // Clearing the bar removes the actions only; the menus themselves are deleted through
    // deleteLater.
    m_menuBar->clear();
    // A menu's own command may be what clears the menus.
    for (QMenu *menu : qAsConst(m_menus))
        menu->deleteLater();
    m_menus.clear();
    m_commands.clear();
    m_commandBar->clear();
}

void FormWindow::buildMenus()
{
    clearMenus();
    QMenu *file = menu(QStringLiteral("File"));
    addCommand(file, QStringLiteral("Save Record"), CmdSaveRecord, [this] {
        // The record saved is the one of the form the keyboard is in (a subform's).
        FormWindow *inner = innerWindowWithFocus();
        if (FormSession *session = inner ? inner->session() : m_session.get())
            session->saveRecord();
    })->setShortcut(QKeySequence::Save);
    file->addSeparator();
    const FormSession::Settings settings = m_session->settings();
    // Each toggle reads the session's current settings when triggered, changes just the one member
    // the pointer names, and both applies and stores them, so the other toggles' values are kept.
    const auto toggle = [this](int id, const QString &text, bool on, bool FormSession::Settings::*member) {
        QAction *action = addCommand(menu(QStringLiteral("File")), text, id, [this, id, member] {
            FormSession::Settings current = m_session->settings();
            current.*member = command(id)->isChecked();
            m_session->setSettings(current);
            FormSession::storeSettings(current);
        });
        action->setCheckable(true);
        action->setChecked(on);
    };
    toggle(CmdConfirmSave, QStringLiteral("Confirm Save"), settings.confirmSave, &FormSession::Settings::confirmSave);
    toggle(CmdConfirmAdd, QStringLiteral("Confirm Add"), settings.confirmAdd, &FormSession::Settings::confirmAdd);
    toggle(CmdDoubleTapZoom, QStringLiteral("Double-Tap Zoom"), settings.doubleTapZoom,
           &FormSession::Settings::doubleTapZoom);
    file->addSeparator();
    addCommand(file, QStringLiteral("Close Form"), CmdCloseForm, [this] { closeCommand(); });
    addCommand(file, QStringLiteral("Exit"), CmdExit, [this] { exitCommand(); });

    QMenu *form = menu(QStringLiteral("Form"));
    addCommand(form, QStringLiteral("Cut"), CmdCut, [this] { editCommand(CmdCut); });
    addCommand(form, QStringLiteral("Copy"), CmdCopy, [this] { editCommand(CmdCopy); });
    addCommand(form, QStringLiteral("Paste"), CmdPaste, [this] { editCommand(CmdPaste); });
    addCommand(form, QStringLiteral("Clear"), CmdClear, [this] { editCommand(CmdClear); });
    form->addSeparator();
    addCommand(form, QStringLiteral("New Record"), CmdNewRecord, [this] { m_session->newRecord(); });
    addCommand(form, QStringLiteral("Duplicate Record"), CmdDuplicateRecord, [this] { m_session->duplicateRecord(); });
    addCommand(form, QStringLiteral("Delete Record"), CmdDeleteRecord, [this] { m_session->deleteRecord(true); });
    form->addSeparator();
    QAction *formView = addCommand(form, QStringLiteral("Form View"), CmdFormView, [this] { switchView(View::FormView); });
    formView->setCheckable(true);
    formView->setChecked(true);
    addCommand(form, QStringLiteral("Form Design"), CmdFormDesign, [this] { switchView(View::FormDesign); });
    addCommand(form, QStringLiteral("Table View"), CmdTableView, [this] { switchView(View::TableView); });
    addCommand(form, QStringLiteral("Single Record View"), CmdSingleRecordView,
               [this] { switchView(View::SingleRecordView); });

    FormCommands::install(*this);

    // The command bar reuses the same actions, so enabling or hiding one in applyAccess or
    // positionChanged affects the menu and bar together.
    m_commandBar->addAction(command(CmdSaveRecord));
    m_commandBar->addAction(command(CmdNewRecord));
    m_commandBar->addAction(command(CmdDeleteRecord));
    // A subform's keys would be ambiguous with the outer form's: the outer form has them.
    if (m_embedded)
        for (QAction *action : std::as_const(m_commands))
            action->setShortcuts({});
}

void FormWindow::buildObjects()
{
    FormObjectFactory::Context context;
    context.formName = m_session->formName();
    context.databaseFolder = QFileInfo(m_connection.path()).absolutePath();
    context.trueText = m_connection.trueText();
    context.falseText = m_connection.falseText();
    context.connection = &m_connection;
    context.containers = m_containers;
    QVector<FormObject *> objects;
    for (const FormObjectDef &def : m_session->definition().objects) {
        // Definitions the factory cannot turn into an object are skipped; their problems are not
        // reported here.
        FormObject *object = FormObjectFactory::create(def, m_surface, context, this);
        if (!object)
            continue;
        // Edits and clicks reach the session only while acceptsInput holds, so signals during
        // setup, teardown or design mode are dropped.
        connect(object, &FormObject::edited, this, [this](FormObject *changed) {
            if (acceptsInput())
                m_session->objectEdited(changed);
        });
        connect(object, &FormObject::clicked, this, [this](FormObject *tapped) {
            if (acceptsInput())
                m_session->objectTapped(tapped);
        });
        objects << object;
    }
    // attachObjects returns a text of problems; non-empty text is shown once for the whole form.
    const QString problems = m_session->attachObjects(objects);
    if (!problems.isEmpty())
        tell(problems, QStringLiteral("Form Objects"));
}

void FormWindow::applyAccess()
{
    const FormDefinition &form = m_session->definition();
    // Full access allows new and duplicate records; read-only blocks save and delete; any other
    // access type allows save and delete but no new records. The close and design commands are
    // hidden only for forms opened from a shortcut.
    const bool full = form.accessType == FormDefinition::FullAccess;
    const bool readOnly = form.accessType == FormDefinition::ReadOnly;
    m_bar->setNewRecordButtonVisible(full);
    command(CmdNewRecord)->setEnabled(full);
    command(CmdDuplicateRecord)->setEnabled(full);
    command(CmdDeleteRecord)->setEnabled(!readOnly);
    command(CmdSaveRecord)->setEnabled(!readOnly);
    if (m_fromShortcut) {
        command(CmdCloseForm)->setVisible(form.allowClose);
        command(CmdFormDesign)->setVisible(form.showFormDesign);
    }
}

// Called on every resize of the scroll area. With horizontal stretching each object's width grows
// by the change in viewport width and m_designWidth becomes the new width: from 240 to 300 a
// 100-wide object becomes 160, and a later viewport of 280 makes it 140. Taller content gets 15
// spare pixels; shorter content lets the surface fill the viewport. Without stretching the surface
// is at least as wide as the rightmost object edge, so a horizontal scroll bar appears.
void FormWindow::layoutSurface()
{
    if (!m_scroll || !m_surface || !m_session)
        return;
    const QSize visible = m_scroll->viewport()->size();
    const FormDefinition &form = m_session->definition();
    if (form.stretch == FormDefinition::StretchHorizontally && visible.width() != m_designWidth) {
        // Right edges follow the window's width; left edges stay.
        const int delta = visible.width() - m_designWidth;
        for (FormObject *object : m_session->objects()) {
            QRect r = object->rect();
            r.setWidth(qMax(1, r.width() + delta));
            object->setRect(r);
        }
        m_designWidth = visible.width();
    }
    int right = 0;
    for (FormObject *object : m_session->objects())
        right = qMax(right, object->rect().right() + 1);
    const int content = form.contentHeight;
    const int height = content > visible.height() ? content + 15 : visible.height();
    const int width = form.stretch == FormDefinition::StretchHorizontally ? visible.width()
                                                                          : qMax(visible.width(), right);
    m_surface->resize(width, height);
}

FormObject *FormWindow::object(const QString &name) const
{
    return m_session ? m_session->object(name) : nullptr;
}

// ---- what the user does

bool FormWindow::isOnSurface(const QWidget *widget) const
{
    if (!m_surface || !widget || !(widget == m_surface || m_surface->isAncestorOf(widget)))
        return false;
    // The widgets of a subform belong to its own window.
    for (const QWidget *w = widget; w && w != m_surface; w = w->parentWidget())
        if (qobject_cast<const FormWindow *>(w))
            return false;
    return true;
}

FormWindow *FormWindow::outermost()
{
    // Every enclosing FormWindow replaces the previous one, so the result is the farthest out; a
    // window with none returns itself.
    FormWindow *top = this;
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *window = qobject_cast<FormWindow *>(w))
            top = window;
    return top;
}

FormWindow *FormWindow::innerWindowWithFocus() const
{
    FormWindow *found = nullptr;
    // Walking up from the focus widget, the first FormWindow met is the nearest one around it; the
    // result is null when focus is directly in this window or outside it.
    for (QWidget *w = QApplication::focusWidget(); w && w != this; w = w->parentWidget())
        if (auto *window = qobject_cast<FormWindow *>(w); window && !found && isAncestorOf(window))
            found = window;
    return found;
}

bool FormWindow::acceptsInput() const
{
    return m_running && m_session && m_mode == FormViewMode && !CodeBreak::isPolling();
}

bool FormWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses, mouse presses and double-clicks are examined; returning true consumes the
    // event, false lets the widget have it.
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
        return QDialog::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!acceptsInput() || !isOnSurface(widget))
        return QDialog::eventFilter(watched, event);
    if (type == QEvent::KeyPress)
        return widget == QApplication::focusWidget() && handleKey(static_cast<QKeyEvent *>(event));
    return handleMouse(widget, static_cast<QMouseEvent *>(event), type == QEvent::MouseButtonDblClick);
}

bool FormWindow::handleKey(QKeyEvent *event)
{
    // Shift and keypad modifiers are ignored; any other modifier such as Ctrl or Alt leaves the
    // key to the widget and its shortcuts.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (modifiers != Qt::NoModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Up: return m_session->cursorKey(FormSession::Key::Up);
    case Qt::Key_Down: return m_session->cursorKey(FormSession::Key::Down);
    case Qt::Key_Left: return m_session->cursorKey(FormSession::Key::Left);
    case Qt::Key_Right: return m_session->cursorKey(FormSession::Key::Right);
    case Qt::Key_Tab:
        focusNextObject(!(event->modifiers() & Qt::ShiftModifier));
        return true;
    case Qt::Key_Backtab:
        focusNextObject(false);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return m_session->activateKey();
    case Qt::Key_Space:
        // Space that the session does not take as activation falls through and is passed on as a
        // typed character.
        if (m_session->activateKey())
            return true;
        break;
    default:
        break;
    }
    const QString text = event->text();
    // Only the first printable character of the event's text goes to the session.
    if (text.isEmpty() || !text.at(0).isPrint())
        return false;
    return m_session->characterTyped(text.left(1));
}

// Always returns false so the widget still receives the press; the session only observes it.
bool FormWindow::handleMouse(QWidget *receiver, QMouseEvent *event, bool doubleClick)
{
    // A press that a widget leaves goes on to its parents: it is one tap. The double-click
    // that follows the second press of a double-tap was handled with that press.
    if (event->timestamp() == m_lastPressTime && m_lastPressTime != 0)
        return false;
    m_lastPressTime = event->timestamp();
    if (event->button() != Qt::LeftButton)
        return false;
    FormObject *object = FormObject::of(receiver);
    // Buttons and check boxes report their own clicks (mouse or keyboard).
    if (!object || object->kind() == FormObjectDef::Button || object->kind() == FormObjectDef::CheckBox)
        return false;
    const ulong interval = ulong(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    // Two presses on the same object within the double-click interval count as a double tap: with
    // a 400 ms interval, presses at 1000 and 1300 ms give a second tap, and clearing m_lastTap
    // makes a third at 1500 start over.
    const bool second = object->takesDoubleTaps()
                        && (doubleClick || (object == m_lastTap && event->timestamp() - m_lastTapTime <= interval));
    m_lastTap = second ? nullptr : object;
    m_lastTapTime = event->timestamp();
    // The position is taken before the session runs the tap code, which may delete the object; the
    // guard lets the picture gesture check that it still exists.
    const QPoint pos = object->widget()->mapFrom(receiver, event->position().toPoint());
    QPointer<FormObject> guard(object);
    if (second)
        m_session->objectDoubleTapped(object);
    else
        m_session->objectTapped(object);
    if (guard && m_session && object->kind() == FormObjectDef::Picture)
        pictureGesture(object, pos, second);
    return false;
}

void FormWindow::onFocusChanged(QWidget *old, QWidget *now)
{
    Q_UNUSED(old)
    if (!acceptsInput() || !now || now->window() != window())
        return;
    // Focus going to another window (a message box) and back changes nothing in the form.
    FormObject *to = isOnSurface(now) ? FormObject::of(now) : nullptr;
    if (to == m_focusObject)
        return;
    FormObject *from = m_focusObject;
    m_focusObject = to;
    m_session->focusMoved(from, to);
}

void FormWindow::focusNextObject(bool forward)
{
    // Starts from the object last focused, or from the session's current object when none has
    // been.
    focusNextFrom(m_focusObject ? m_focusObject.data() : m_session->currentObject(), forward);
}

// Tab goes through a subform's objects in its place among the objects; past a subform's
// last (or first) object it goes on in the outer form.
void FormWindow::focusNextFrom(FormObject *current, bool forward)
{
    const QVector<FormObject *> &objects = m_session->objects();
    const int count = int(objects.size());
    int at = int(objects.indexOf(current));
    // An object not in the list starts the search just outside it, at the first object going
    // forward or the last going back.
    if (at < 0)
        at = forward ? -1 : count;
    // At most count steps are tried, so a form where nothing takes focus ends the loop; with no
    // objects the loop never runs.
    for (int step = 1; step <= count; ++step) {
        int i = forward ? at + step : at - step;
        if (i < 0 || i >= count) {
            FormObject *subform = m_embedded ? FormObject::of(parentWidget()) : nullptr;
            if (auto *outer = subform ? qobject_cast<FormWindow *>(subform->parent()) : nullptr;
                outer && outer->m_session) {
                outer->focusNextFrom(subform, forward);
                return;
            }
            // Outside a subform, the index wraps: with 5 objects, 5 becomes 0 and -1 becomes (-1 %
            // 5 + 5) % 5 = 4.
            i = (i % count + count) % count;
        }
        if (focusObjectOrInside(objects.at(i), forward))
            return;
    }
}

bool FormWindow::focusObjectOrInside(FormObject *object, bool forward)
{
    // A visible subform is entered through its inner window, from its first object going forward
    // or its last going back; a hidden or empty one is skipped.
    if (auto *subform = qobject_cast<SubFormObject *>(object)) {
        FormWindow *inner = subform->innerWindow();
        if (!inner || !inner->m_session || !subform->widget()->isVisibleTo(m_surface))
            return false;
        const QVector<FormObject *> &objects = inner->m_session->objects();
        for (int k = 0; k < objects.size(); ++k)
            if (inner->focusObjectOrInside(objects.at(forward ? k : objects.size() - 1 - k), forward))
                return true;
        return false;
    }
    if (!object->canTakeFocus())
        return false;
    // The current object is set before focusing, so the focus change that follows finds the
    // session already on it.
    m_session->setCurrentObject(object);
    object->widget()->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void FormWindow::pictureGesture(FormObject *object, const QPoint &pos, bool doubleTap)
{
    auto *picture = qobject_cast<PictureObject *>(object);
    // Only the gesture the picture object recognises for setting its path opens the file chooser;
    // an empty choice changes nothing.
    if (!picture || !picture->isSetPathGesture(doubleTap, pos))
        return;
    const QString file = DialogService::instance().openFileName(QStringLiteral("Select Picture"),
                                                                PictureObject::fileFilter(), QString(), true);
    if (file.isEmpty())
        return;
    QString problem;
    // An unreadable image is reported and leaves the picture and the record unchanged.
    if (PictureObject::readImage(file, &problem).isNull()) {
        tell(problem, QStringLiteral("Picture"));
        return;
    }
    picture->showPath(file);
    m_session->markChanged();
}

// ---- commands

FormObject *FormWindow::currentTextObject(bool tellUser) const
{
    FormObject *current = m_session ? m_session->currentObject() : nullptr;
    if (!current) {
        if (tellUser)
            tell(QStringLiteral("Please select an object"), kSelectTitle);
        return nullptr;
    }
    // Cut, copy, paste, clear and zoom work only on text editors; tellUser decides whether the
    // user is told why nothing happened.
    if (!current->isTextEditor()) {
        if (tellUser)
            tell(QStringLiteral("This function can only be used on Text or Combo Box fields."), kSelectTitle);
        return nullptr;
    }
    return current;
}

void FormWindow::editCommand(int id)
{
    FormObject *object = currentTextObject(true);
    if (!object)
        return;
    switch (id) {
    case CmdCut: object->edit(FormObject::EditCommand::Cut); break;
    case CmdCopy: object->edit(FormObject::EditCommand::Copy); break;
    case CmdPaste: object->edit(FormObject::EditCommand::Paste); break;
    case CmdClear: object->edit(FormObject::EditCommand::Clear); break;
    default: break;
    }
}

void FormWindow::zoomCurrentObject()
{
    FormObject *current = m_session ? m_session->currentObject() : nullptr;
    if (!current || !current->isTextEditor()) {
        tell(QStringLiteral("Please select a textbox or combo box first."), QString(), MsgIcon::Information);
        return;
    }
    zoomObject(current);
}

void FormWindow::zoomObject(FormObject *object)
{
    const int zoom = object->definition().zoomType;
    if (zoom == FormObjectDef::ZoomNone)
        return;
    const bool dateField = object->isBound() && object->fieldType() == FieldTypes::DateTime;
    // The date picker is used when the zoom type asks for it, or by default on a bound DateTime
    // field; every other zoom opens the text dialog.
    const bool picker = zoom == FormObjectDef::ZoomDateTimePicker || (zoom == FormObjectDef::ZoomDefault && dateField);
    // A disabled widget, a missing field or a locked definition opens the text dialog read-only,
    // and its result is never written back.
    const bool readOnly = !object->widget()->isEnabled() || object->fieldIndex() == FormObject::kMissingField
                          || object->definition().locked;
    QPointer<FormObject> guard(object);
    QString text;
    // The dialogs of the Results page's enlarged cells.
    if (picker) {
        DateZoomDialog dialog(object->name(), ValueConverter::parseDate(object->text().trimmed()), this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        text = m_connection.converter().displayText(QVariant(dialog.value()), FieldTypes::DateTime);
    } else {
        TextZoomDialog dialog(object->name(), object->text(), readOnly, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        text = dialog.text();
    }
    // The dialog runs its own event loop, during which the object can be deleted; the guard skips
    // the write then.
    if (guard && !readOnly)
        object->replaceText(text);
}

bool FormWindow::closeCommand()
{
    return finish(ResultClose);
}

bool FormWindow::exitCommand()
{
    return finish(ResultExit);
}

// The close request first (the designer's unsaved design, or the form's pending changes and
// onCloseCmd); then the window ends.
bool FormWindow::finish(int result)
{
    // A subform closes with the form it is in, once the running code has finished.
    if (m_embedded) {
        // The deferred call runs after the current code returns; the QPointer makes it do nothing
        // if the outer window is gone by then.
        QPointer<FormWindow> top = outermost();
        QTimer::singleShot(0, top, [top, result] {
            if (top)
                top->finish(result);
        });
        return true;
    }
    if (m_mode == FormDesignMode && m_designCloseCheck && !m_designCloseCheck())
        return false;
    if (m_mode == FormViewMode && m_session) {
        // The interpreter is marked as closing only for the close request, and the mark is removed
        // whether or not the close is allowed.
        m_session->interpreter().setClosing(true);
        const bool allowed = m_session->requestClose();
        m_session->interpreter().setClosing(false);
        if (!allowed)
            return false;
    }
    // m_finishing lets closeEvent and reject through to QDialog once the request has been
    // accepted.
    m_finishing = true;
    m_running = false;
    done(result);
    return true;
}

void FormWindow::closeEvent(QCloseEvent *event)
{
    // Without a session in form view there is no close request to make, so the window closes
    // directly.
    if (m_finishing || (!m_session && m_mode != FormDesignMode)) {
        QDialog::closeEvent(event);
        return;
    }
    // The event is always ignored here; the window ends only through finish, which calls done.
    event->ignore();
    if (m_mode == FormDesignMode) {
        closeCommand();
        return;
    }
    // Without its close commands (a shortcut's form that may not close), the window's own
    // close button ends the program like Exit.
    if (m_fromShortcut && !m_session->definition().allowClose)
        exitCommand();
    else
        closeCommand();
}

void FormWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape would close the form past its close request.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FormWindow::reject()
{
    // Rejection (such as from the dialog's own close paths) goes through the close request unless
    // finish has already accepted it.
    if (m_finishing)
        QDialog::reject();
    else
        closeCommand();
}

// ---- FormHost

void FormWindow::positionChanged(int index, int count)
{
    // An index equal to the count, one past the last record, disables Delete, as does read-only
    // access.
    if (m_bar)
        m_bar->setPosition(index, count);
    if (QAction *remove = command(CmdDeleteRecord))
        remove->setEnabled(m_session && m_session->accessType() != FormDefinition::ReadOnly && index < count);
}

void FormWindow::changedStateChanged(bool changed)
{
    // Fills the [*] placeholder of the title with the modified marker.
    setWindowModified(changed);
}

void FormWindow::focusForm()
{
    if (m_surface)
        m_surface->setFocus(Qt::OtherFocusReason);
}

void FormWindow::focusObject(FormObject *object)
{
    if (object && object->widget())
        object->widget()->setFocus(Qt::OtherFocusReason);
}

bool FormWindow::closeForm()
{
    return closeCommand();
}

void FormWindow::scrollForm(int amount)
{
    // The scroll bar clamps the new value to its range, so scrolling past either end stops there.
    if (m_scroll)
        m_scroll->verticalScrollBar()->setValue(m_scroll->verticalScrollBar()->value() + amount);
}

bool FormWindow::loadForm(const QString &name, const QString &sql, const QString &access)
{
    // The running code belongs to the shown form: the new one replaces it afterwards.
    m_pendingLoad = FormLoad{name, sql, access};
    // Always returns true; a second call before the timer fires replaces the pending load, so only
    // the last one is shown.
    QTimer::singleShot(0, this, &FormWindow::loadPendingForm);
    return true;
}

void FormWindow::loadPendingForm()
{
    if (!m_pendingLoad)
        return;
    // While the interpreter still has a run, the load is retried every 50 ms.
    if (m_session && m_session->interpreter().currentRun()) {
        // Code still runs (a message box it shows waits for the user): later.
        QTimer::singleShot(50, this, &FormWindow::loadPendingForm);
        return;
    }
    const FormLoad load = *m_pendingLoad;
    m_pendingLoad.reset();
    const FormLoad previous = m_shown;
    // If the new form cannot open, the one shown before is reopened with its own SQL and access
    // override.
    if (openFormView(load.name, load.access, load.sql))
        return;
    // The form could not be shown: the one before comes back.
    if (!previous.name.isEmpty())
        openFormView(previous.name, previous.access, previous.sql);
}

bool FormWindow::quitProgram()
{
    return exitCommand();
}

bool FormWindow::switchView(View view)
{
    // Form view is the view already shown, so it succeeds without doing anything; every other view
    // needs a session.
    if (!m_session || view == View::FormView)
        return view == View::FormView;
    if (m_session->formName().isEmpty()) {
        tell(view == View::FormDesign ? QStringLiteral("Cannot load this form in form designer")
                                      : QStringLiteral("Cannot change view.\nForm must be saved first."),
             QStringLiteral("Error"));
        return false;
    }
    // A failed or cancelled save leaves the form as it is and returns false.
    const FormSession::SaveOutcome outcome = m_session->confirmAndSave();
    if (outcome == FormSession::SaveOutcome::Failed || outcome == FormSession::SaveOutcome::Cancelled)
        return false;
    if (view == View::FormDesign) {
        if (m_embedded) {
            tell(QStringLiteral("Cannot load this form in form designer"), QStringLiteral("Error"));
            return false;
        }
        if (!g_designerOpener) {
            tell(QStringLiteral("The form designer is not available yet in this version of Dorvane."),
                 QStringLiteral("Form Design"), MsgIcon::Information);
            return false;
        }
        if (g_designerGate && !g_designerGate(*this))
            return false;
        const QString name = m_session->formName();
        m_session->interpreter().setClosing(true);
        // The form view goes before the designer is opened; if the designer fails, the form is
        // reopened by name without the access override or SQL it was shown with.
        tearDownFormView();
        // The form view's menus need its session; the designer brings its own.
        clearMenus();
        if (g_designerOpener(*this, name)) {
            m_mode = FormDesignMode;
            return true;
        }
        tell(QStringLiteral("Could not load form in form designer!"), QStringLiteral("Error"));
        return openFormView(name, QString());
    }
    showOtherView(view);
    return true;
}

void FormWindow::showOtherView(View view)
{
    const QString source = m_session->definition().recordSource;
    // The table name is passed only when the record source is a table; any other source gives an
    // empty name.
    const QString table = FormRecordSource::kindOf(source) == FormRecordSource::Kind::Table
                              ? FormRecordSource::nameOf(source)
                              : QString();
    const int index = m_session->currentIndex();
    {
        ResultsWindow window(m_connection, m_session->currentSql(), table, this);
        window.setWindowTitle(m_session->formName());
        ResultsPage *page = window.page();
        if (view == View::SingleRecordView)
            page->setMode(ResultsPage::SingleRecordView);
        // goToRecord counts from 1, so session index 3 opens the page at record 4; an index at or
        // past the record count leaves the page where it starts.
        if (index < m_session->recordCount())
            page->goToRecord(index + 1);
        window.exec();
        // Edits made there are read again, and a filter set there stays.
        const QString sql = page->currentSql();
        // The page's record is clamped to its range: an empty page gives max(0, -1) = 0, so index
        // 0.
        const int record = qBound(0, page->currentRecord(), qMax(0, page->recordCount() - 1));
        // If the page's SQL cannot be reopened, the session goes back to its previous SQL and
        // index.
        if (!m_session->reopen(sql, record))
            m_session->reopen(m_session->currentSql(), index);
    }
}
