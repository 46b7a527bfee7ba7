#pragma once

#include "FormHost.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class CDBConnection;
class FormObject;
class FormScrollArea;
class FormSession;
class QAction;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QMouseEvent;
class QToolBar;
class QVBoxLayout;
class RecordPositionBar;

// The window of one form. It has a mode: form view (the form on its records, run by a
// FormSession) or form design. In form view it lays the live objects out on a scrolling
// surface with the record position bar, and forwards what the user does (taps, keys,
// focus, menu commands) to the session. The designer fills the same window in its own
// way; it plugs in through setDesignerOpener.
class FormWindow : public QDialog, public FormHost {
    Q_OBJECT
public:
    enum Mode { FormViewMode = 1, FormDesignMode = 2 };
    // How the window ends: Close goes back to the main window, Exit ends the program.
    enum Result { ResultClose = 1, ResultExit = 2 };
    enum Command {
        CmdSaveRecord = 34001,
        CmdConfirmSave,
        CmdConfirmAdd,
        CmdDoubleTapZoom,
        CmdCloseForm,
        CmdExit,
        CmdNewRecord,
        CmdDuplicateRecord,
        CmdDeleteRecord,
        CmdFormView,
        CmdFormDesign,
        CmdTableView,
        CmdSingleRecordView,
        CmdCut,
        CmdCopy,
        CmdPaste,
        CmdClear,
    };

    // Opens the designer in the window for the form (empty name: a new form); false when
    // it could not, the window then keeps its mode.
    using DesignerOpener = std::function<bool(FormWindow &window, const QString &formName)>;
    static void setDesignerOpener(DesignerOpener opener);
    // Asked before the form view makes way for the designer (the designer password): false
    // keeps the form view as it is, without a message.
    using DesignerGate = std::function<bool(FormWindow &window)>;
    static void setDesignerGate(DesignerGate gate);

    explicit FormWindow(CDBConnection &connection, QWidget *parent = nullptr);
    ~FormWindow() override;

    // Set before open: the program was started to run this form (a shortcut).
    void setOpenedFromShortcut(bool on) { m_fromShortcut = on; }
    bool openedFromShortcut() const { return m_fromShortcut; }

    // Set before open: the window is a subform's, inside the surface of the forms named
    // (outermost first). It has no border, menus or command bar of its own; closing and
    // quitting go to the outermost form.
    void setEmbedded(const QStringList &containers);
    bool isEmbedded() const { return m_embedded; }

    // Opens the stored form; false, after telling the user, when it could not.
    bool open(const QString &name, Mode mode = FormViewMode, const QString &accessOverride = QString());
    // Runs a form in a window of its own until it closes; returns ResultClose or ResultExit.
    static int run(CDBConnection &connection, const QString &name, bool fromShortcut, QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }
    // The window was closed by a close or exit command (or its close button).
    bool isClosed() const { return m_finishing; }
    CDBConnection &connection() const { return m_connection; }
    FormSession *session() const { return m_session.get(); }
    FormObject *object(const QString &name) const;
    RecordPositionBar *positionBar() const { return m_bar; }
    FormScrollArea *scrollArea() const { return m_scroll; }
    QWidget *surface() const { return m_surface; }
    QMenuBar *menuBar() const { return m_menuBar; }
    QToolBar *commandBar() const { return m_commandBar; }
    // The menu of the given title ("File", "Form", "Filter"), made when missing.
    QMenu *menu(const QString &title);
    QAction *command(int id) const { return m_commands.value(id); }
    QAction *addCommand(QMenu *menu, const QString &text, int id, std::function<void()> run);
    // The place below the menus that the mode fills (the designer puts its own there).
    QVBoxLayout *body() const { return m_body; }
    // Removes every menu and command, for the mode that fills them next.
    void clearMenus();
    // In design mode, asked before the window closes (Close Form, Exit, the window's close
    // button): false keeps it open.
    void setDesignCloseCheck(std::function<bool()> check) { m_designCloseCheck = std::move(check); }

    // Commands of the form view.
    bool closeCommand();
    bool exitCommand();
    void zoomCurrentObject();
    void editCommand(int id);
    // Where the view's current object is not a text or combo box, says so; else null.
    FormObject *currentTextObject(bool tell) const;

    // FormHost
    void positionChanged(int index, int count) override;
    void changedStateChanged(bool changed) override;
    void focusForm() override;
    void focusObject(FormObject *object) override;
    void zoomObject(FormObject *object) override;
    bool closeForm() override;
    bool switchView(View view) override;
    void scrollForm(int amount) override;
    bool loadForm(const QString &name, const QString &sql, const QString &access) override;
    bool quitProgram() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    bool openFormView(const QString &name, const QString &accessOverride, const QString &sql = QString());
    void loadPendingForm();
    void buildFormView();
    void buildMenus();
    void buildObjects();
    void applyAccess();
    void layoutSurface();
    void keepOnScreen();
    void tearDownFormView();
    bool handleKey(QKeyEvent *event);
    bool handleMouse(QWidget *receiver, QMouseEvent *event, bool doubleTap);
    void onFocusChanged(QWidget *old, QWidget *now);
    void focusNextObject(bool forward);
    void focusNextFrom(FormObject *current, bool forward);
    bool focusObjectOrInside(FormObject *object, bool forward);
    void pictureGesture(FormObject *object, const QPoint &pos, bool doubleTap);
    void showOtherView(View view);
    bool finish(int result);
    bool isOnSurface(const QWidget *widget) const;
    FormWindow *outermost();
    FormWindow *innerWindowWithFocus() const;
    bool acceptsInput() const;

    CDBConnection &m_connection;
    std::unique_ptr<FormSession> m_session;
    Mode m_mode = FormViewMode;
    bool m_fromShortcut = false;
    bool m_embedded = false;
    bool m_placed = false; // centred once on its form's size
    QStringList m_containers;
    bool m_running = false;
    bool m_finishing = false;

    QMenuBar *m_menuBar = nullptr;
    QToolBar *m_commandBar = nullptr;
    QVBoxLayout *m_body = nullptr;
    QWidget *m_view = nullptr;
    RecordPositionBar *m_bar = nullptr;
    FormScrollArea *m_scroll = nullptr;
    QWidget *m_surface = nullptr;
    QHash<int, QAction *> m_commands;
    QHash<QString, QMenu *> m_menus;
    int m_designWidth = 0;
    std::function<bool()> m_designCloseCheck;
    QPointer<FormObject> m_focusObject;
    // The press last handled (a press a widget ignores goes on to its parents), and the
    // last tap, which a second tap soon after on the same object makes a double-tap.
    ulong m_lastPressTime = 0;
    QPointer<FormObject> m_lastTap;
    ulong m_lastTapTime = 0;
    // A form that event code asked for, loaded when the code has finished.
    struct FormLoad {
        QString name;
        QString sql;
        QString access;
    };
    std::optional<FormLoad> m_pendingLoad;
    FormLoad m_shown;
};
