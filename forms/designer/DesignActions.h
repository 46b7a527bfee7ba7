#pragma once

#include "DesignNames.h"
#include "DesignPlacement.h"
#include "FormObjectDef.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class CDBConnection;
class DesignModel;
class DesignSelection;
class DesignSource;

// The designer's commands without its widgets: adding objects from the control panel,
// deleting, cut, copy and paste, clearing the form, selecting all, moving and sizing from
// the keyboard, and saving with the name checks. The prompts go through the dialog
// service; where the view matters (the shown part of the surface, the form's size) the
// designer's view answers through a View.
class DesignActions : public QObject {
    Q_OBJECT
public:
    struct View {
        std::function<QRect()> visibleArea; // the shown part of the surface, in its pixels
        std::function<QSize()> formSize;    // the form's width and max height
    };

    // What the control panel asks for.
    struct AddRequest {
        FormObjectDef::Kind kind = FormObjectDef::TextBox;
        QString field;     // "<[unbound]>" or a field of the source
        QString caption;   // labels and buttons
        QString subform;   // subforms: the form shown; empty for a new one
    };

    enum class Leave { Proceed, Stay };

    DesignActions(CDBConnection &connection, DesignModel &model, DesignSelection &selection,
                  DesignSource &source, const View &view, QObject *parent = nullptr);

    DesignPlacement &placement() { return m_placement; }
    DesignNames &names() { return m_names; }
    // Restarts the counters from the form (after it was loaded).
    void restart();

    // Deleting inside a subform names it in the question.
    void setSubformContext(const QString &subformName) { m_subform = subformName; }

    // The stored forms other than this one (for the subform list).
    QStringList otherForms() const;

    // The new object's id, or -1 when it was not added (the user said no, or it cannot be).
    int add(const AddRequest &request);
    // A label with the current object's field or name, to its left.
    int addLabelForObject();
    bool deleteSelected();
    bool copy();
    bool cut();
    bool paste();
    bool clearForm();
    void selectAll();
    // The keyboard: moves the selection, or sizes the current object, by steps of the grid.
    void nudge(int dx, int dy);
    void resizeBy(int dw, int dh);

    // Save (asks for a name when the form has none), Save As, and the question when the
    // designer is left with changes.
    bool save();
    bool saveAs();
    Leave confirmLeave();

    // "Please select an object first!" when there is no current object.
    bool requireCurrent(bool forProperties = false) const;

    static QString checkBoxTypeQuestion(const QString &typeName);

signals:
    // A form was saved (the lists that show the forms need to know).
    void saved(const QString &name);

private:
    bool askName(const QString &title, const QString &prompt, QString &name);
    bool saveUnder(const QString &name);
    QPoint scroll() const;
    void removeWithCounters(const QVector<int> &ids, const QString &text);
    FormObjectDef newObject(const AddRequest &request) const;

    CDBConnection &m_connection;
    DesignModel &m_model;
    DesignSelection &m_selection;
    DesignSource &m_source;
    View m_view;
    DesignPlacement m_placement;
    DesignNames m_names;
    QString m_subform;
};
