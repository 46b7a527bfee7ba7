#pragma once

#include "FormObjectFactory.h"

#include <QHash>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QVector>
#include <QWidget>

class DesignActions;
class DesignModel;
class DesignSelection;
class FormObject;
class QRubberBand;
class SubFormObject;
class SubformDesigner;

// The design surface: the form's objects as the real controls of the form view, showing
// their design texts ("[Field]", "<[unbound]>") and taking no input of their own. The
// surface takes the mouse and the keyboard: a tap selects (or, with multiple selection on,
// adds to the selection), a drag moves the selection or, from a handle, sizes the current
// object, a drag on the empty surface selects what it spans; cursor keys move, with Shift
// they size; Delete deletes; Tab steps through the objects. A frame with handles over the
// objects shows the selection. A subform object holds a designer of the form it shows,
// which takes the input inside it; the subform itself is picked by its frame around it.
class DesignSurface : public QWidget {
    Q_OBJECT
public:
    DesignSurface(DesignActions &actions, DesignModel &model, DesignSelection &selection,
                  const FormObjectFactory::Context &context, QWidget *parent = nullptr);
    ~DesignSurface() override;

    // Taps add to the selection rather than replace it.
    void setMultipleSelection(bool on) { m_multiple = on; }
    bool multipleSelection() const { return m_multiple; }
    // A drag starts only after the pointer has moved 11 pixels.
    void setSticky(bool on) { m_sticky = on; }
    bool sticky() const { return m_sticky; }
    static constexpr int kStickyDistance = 11;
    // The form's right edge can be dragged within this many pixels of it.
    static constexpr int kEdgeGrip = 5;
    static constexpr int kMinFormWidth = 60;

    // The form's width (the surface's) and its max height.
    QSize formSize() const;
    void setFormWidth(int width);

    FormObject *item(int id) const { return m_items.value(id); }
    QWidget *itemWidget(int id) const;
    // The topmost object at the point, or -1.
    int objectAt(const QPoint &pos) const;
    // The rectangle a handle of the current object covers: 0 to 7 clockwise from top-left.
    QRect handleRect(int handle) const;
    // The frame drawn around an object when it is selected.
    QRect selectionFrame(int id) const;
    // Makes every object's widget anew (the form a subform shows has changed).
    void rebuild();
    // When the surface last took a press or the keyboard focus (a count that grows): of
    // a form and the forms designed in its subforms, the latest is the one being edited.
    quint64 engagedAt() const { return m_engagedAt; }
    // The designer shown in a subform object's place, or null.
    SubformDesigner *innerDesign(int id) const;
    // What an object's widget shows in the designer.
    static QString designText(const FormObjectDef &def);

signals:
    // A double-click on an object.
    void propertiesRequested();
    void contextMenuRequested(const QPoint &globalPos);
    // A form designed in a subform's place (at any depth) was edited or saved.
    void innerDesignChanged();
    // This surface or one in a subform's place took a press or the focus.
    void engaged();
    // The form's right edge was dragged to a new width.
    void formWidthChanged(int width);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    class Overlay;
    enum class Drag { None, Move, Resize, Band, FormWidth };

    void insertItem(int id);
    void removeItem(int id);
    void changeItem(int id, bool geometryOnly);
    void restack(int id);
    void formChanged();
    QRect currentRect(int id) const;
    int handleAt(const QPoint &pos) const;
    bool onRightEdge(const QPoint &pos) const;
    int narrowestWidth() const;
    void paintSelection(QPainter &painter) const;
    void finishDrag(const QPoint &pos);
    void stepCurrent(bool forward);
    void dropItem(int id);
    void placeDesign(int id, SubFormObject *subform);
    void releaseDesign(int id);
    void linkSavedDesign(SubformDesigner *design, const QString &name);

    DesignActions &m_actions;
    DesignModel &m_model;
    DesignSelection &m_selection;
    FormObjectFactory::Context m_context;
    QHash<int, FormObject *> m_items;
    // The designers in subform objects' places, by object id. One whose object goes (it is
    // deleted, or made anew) waits hidden on the surface for its replacement, so that edits
    // in it survive an undo or a property change; a changed one stays until it is saved.
    QHash<int, QPointer<SubformDesigner>> m_designs;
    Overlay *m_overlay = nullptr;
    QRubberBand *m_band = nullptr;
    bool m_multiple = false;
    quint64 m_engagedAt = 0;
    bool m_sticky = false;

    Drag m_drag = Drag::None;
    bool m_dragStarted = false;
    QPoint m_pressPos;
    int m_pressedId = -1;
    int m_handle = -1;
    QVector<int> m_dragIds;
    QVector<QRect> m_startRects;
    QHash<int, QRect> m_liveRects;
};
