#pragma once

#include "FormDefinition.h"
#include "FormHost.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class CDBConnection;
class ControlPanel;
class DesignActions;
class DesignModel;
class DesignSelection;
class DesignSource;
class DesignSurface;
class FormScrollArea;
class FormWindow;
class PropertyModel;
class PropertySheet;
class QWidget;
class SubformDesigner;

// The form designer in a form window: the green control panel, the design surface in its
// scroll area, the File and Form menus, and the property sheet. It plugs into the form
// window through its designer opener; the Forms page's New and Edit run it in a window of
// its own. It lives as long as the window shows the design, and leaves by itself when the
// window turns to the form view.
class FormDesigner : public QObject {
    Q_OBJECT
public:
    enum Command {
        CmdSaveForm = 35001,
        CmdSaveFormAs,
        CmdUndo,
        CmdRedo,
        CmdFormProperties,
        CmdObjectProperties,
        CmdSnapNone,
        CmdSnapSmall,
        CmdSnapMedium,
        CmdSnapLarge,
        CmdStickyObjects,
        CmdSelectAll,
        CmdClearForm,
        CmdAddLabel,
        CmdCut,
        CmdCopy,
        CmdPaste,
        CmdDelete,
        CmdHelp,
    };

    static const QString kLoadedMessage;

    // Makes the form window open its design mode through the designer (and ask for the
    // designer password first).
    static void install();
    static void uninstall();

    // The form window's opener: the stored form, or a new empty one for an empty name.
    static bool open(FormWindow &window, const QString &name);
    // A new form from a definition prepared elsewhere (the form wizard), in the window's
    // design mode: it is unsaved and counts as changed.
    static bool openNew(FormWindow &window, const FormDefinition &prepared);
    // The Forms page's New (empty name) and Edit: a form window in design mode until it
    // closes; returns the window's result.
    static int run(CDBConnection &connection, const QString &name, QWidget *parent = nullptr);
    // The same for a new form made from a prepared definition.
    static int runNew(CDBConnection &connection, const FormDefinition &prepared, QWidget *parent = nullptr);
    // The Forms page's New: the designer password, the form wizard, then the designer on
    // the form it made.
    static int runWizard(CDBConnection &connection, QWidget *parent = nullptr);
    // The Forms page's Rename: the name checks of a new form, then the rename; true when
    // the form has the new name.
    static bool renameForm(CDBConnection &connection, const QString &oldName, const QString &newName);
    // The designer password, asked before the designer opens; false when it was not given.
    static bool passwordGate(FormWindow &window);

    // A stored form (or a new one for an empty name) as a designer edits it: loaded for the
    // designer's size, with a design size. False when the stored form cannot be read.
    static bool loadForDesign(CDBConnection &connection, const QString &name, FormDefinition &form);

    // The designer that a window shows, or null.
    static FormDesigner *of(const FormWindow &window);

    FormWindow &window() const { return m_window; }
    DesignModel &model() const { return *m_model; }
    DesignSelection &selection() const { return *m_selection; }
    DesignActions &actions() const { return *m_actions; }
    DesignSource &source() const { return *m_source; }
    DesignSurface *surface() const { return m_surface; }
    ControlPanel *panel() const { return m_panel; }
    FormScrollArea *scrollArea() const { return m_scroll; }
    // The property sheet, made when first shown.
    PropertySheet *propertySheet() const;

    void addFromPanel();
    void showObjectProperties();
    void showFormProperties();
    void setSnapStep(int step);
    void setSticky(bool on);
    bool save();
    bool saveAs();
    // Form View: saves or discards first, then shows the form; false when the design stays.
    bool switchToFormView();
    // Table View and Single Record View of the form's source.
    void showOtherView(FormHost::View view);
    // Before the window closes: the sheet's changes, then the designs' in subforms' places,
    // then the form's.
    bool closeCheck();
    // The form or one of the forms designed in its subforms' places has unsaved changes.
    bool isChanged() const;
    // The designers in subform objects' places, at any depth, innermost first.
    QVector<SubformDesigner *> innerDesigns() const;

    ~FormDesigner() override;

private:
    explicit FormDesigner(FormWindow &window);
    static int runWindow(CDBConnection &connection, QWidget *parent, const std::function<bool(FormWindow &)> &open);
    bool start(const QString &name, const FormDefinition *prepared);
    static void fitDesignSize(FormDefinition &form);
    void buildView();
    void buildMenus();
    void tearDown();
    void updateTitle();
    void updateCommands();
    void layoutSurface();
    void openSource();
    void refreshLists();
    void followSelection();
    void applyProperties();
    void applyFormProperties();
    bool settleSheet();
    bool loadSheet(bool form);
    PropertySheet *sheet();
    void setRegisteredName(const QString &name);
    bool shownFormOf(int id, FormDefinition &shown) const;
    bool applyShownForm(const PropertyModel &model, int id);
    struct Acting {
        DesignActions *actions;
        DesignModel *model;
    };
    Acting acting() const;
    bool saveInner();
    bool leaveInner();
    static QVector<QPointer<SubformDesigner>> asPointers(const QVector<SubformDesigner *> &designs);

    FormWindow &m_window;
    std::unique_ptr<DesignModel> m_model;
    std::unique_ptr<DesignSelection> m_selection;
    std::unique_ptr<DesignSource> m_source;
    std::unique_ptr<DesignActions> m_actions;
    QPointer<QWidget> m_view;
    ControlPanel *m_panel = nullptr;
    FormScrollArea *m_scroll = nullptr;
    DesignSurface *m_surface = nullptr;
    QPointer<PropertySheet> m_sheet;
    QVector<int> m_sheetSelection;
    bool m_sourceFailed = false;
    bool m_restoringSelection = false;
    QString m_registeredName;
};
