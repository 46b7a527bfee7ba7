/*
 * Shows the model's objects as inert widgets on a widget sized to the form, and turns mouse and
 * key input into selection changes and model edits. The model's signals build, drop or update the
 * widgets. During a drag only the widgets and m_liveRects move, and finishDrag commits one
 * changeObjects step on release. An Overlay child stacked above all objects paints the frames and
 * handles. A subform object may host a nested SubformDesigner, kept in m_designs by object id and
 * parked hidden when its widget goes.
 */
#include "DesignSurface.h"

#include "ComboBoxObject.h"
#include "DesignActions.h"
#include "DesignModel.h"
#include "DesignSelection.h"
#include "FormObject.h"
#include "SubFormObject.h"
#include "SubformDesigner.h"

#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QLayout>
#include <QRubberBand>
#include <QUndoStack>

namespace {

constexpr int kHandleSize = 7;
constexpr int kSubformMargin = 5;
// Shared by every surface in the process: each focus or press stamps the surface with the next
// value, so the highest stamp marks the surface engaged last.
quint64 g_engagements = 0;

// Indexed by handle number, clockwise from the top-left corner (0 top-left, 1 top, 2 top-right, 3
// right and so on), matching the points in handleRect.
const int kHandleEdges[8] = {
    DesignPlacement::Left | DesignPlacement::Top,    DesignPlacement::Top,
    DesignPlacement::Right | DesignPlacement::Top,   DesignPlacement::Right,
    DesignPlacement::Right | DesignPlacement::Bottom, DesignPlacement::Bottom,
    DesignPlacement::Left | DesignPlacement::Bottom, DesignPlacement::Left,
};

Qt::CursorShape handleCursor(int handle)
{
    switch (handle) {
    // Corners 0 and 4 lie on one diagonal and 2 and 6 on the other; 1 and 5 are top and bottom,
    // and 3 and 7 fall to the horizontal cursor.
    case 0: case 4: return Qt::SizeFDiagCursor;
    case 2: case 6: return Qt::SizeBDiagCursor;
    case 1: case 5: return Qt::SizeVerCursor;
    default: return Qt::SizeHorCursor;
    }
}

// The widget shows the object as the form view would, but all input is the surface's.
void makeInert(QWidget *widget)
{
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    widget->setFocusPolicy(Qt::NoFocus);
    // Each child widget gets the same attribute and focus policy as its parent.
    for (QWidget *child : widget->findChildren<QWidget *>()) {
        child->setFocusPolicy(Qt::NoFocus);
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

} // namespace

// Drawn over the objects: the selection frames and handles.
class DesignSurface::Overlay : public QWidget {
public:
    explicit Overlay(DesignSurface *surface) : QWidget(surface), m_surface(surface)
    {
        // The overlay lets every click through to the surface and paints over the objects without
        // clearing them first.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        m_surface->paintSelection(painter);
    }

private:
    DesignSurface *m_surface;
};

DesignSurface::DesignSurface(DesignActions &actions, DesignModel &model, DesignSelection &selection,
                             const FormObjectFactory::Context &context, QWidget *parent)
    : QWidget(parent)
    , m_actions(actions)
    , m_model(model)
    , m_selection(selection)
    , m_context(context)
{
    setObjectName(QStringLiteral("DesignSurface"));
    // Strong focus lets the surface take the arrow, Delete and Tab keys, and mouse tracking lets
    // moves without a button update the cursor.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAutoFillBackground(true);
    // The scroll area around shows another colour; the form and its objects keep their own.
    setBackgroundRole(QPalette::Window);
    m_overlay = new Overlay(this);
    m_band = new QRubberBand(QRubberBand::Rectangle, this);
    connect(&m_model, &DesignModel::reset, this, &DesignSurface::rebuild);
    connect(&m_model, &DesignModel::objectInserted, this, &DesignSurface::insertItem);
    connect(&m_model, &DesignModel::objectRemoved, this, &DesignSurface::removeItem);
    connect(&m_model, &DesignModel::objectChanged, this, &DesignSurface::changeItem);
    connect(&m_model, &DesignModel::formChanged, this, &DesignSurface::formChanged);
    // Any selection change repaints the frames.
    connect(&m_selection, &DesignSelection::changed, m_overlay, qOverload<>(&QWidget::update));
    // Builds the widgets for whatever the model already holds.
    rebuild();
}

DesignSurface::~DesignSurface()
{
    // Only the FormObject wrappers are deleted here, not their widgets.
    for (FormObject *object : qAsConst(m_items))
        delete object;
}

QSize DesignSurface::formSize() const
{
    // The width is the surface's own, which a drag of the right edge changes; the height is always
    // the form's maxHeight.
    return QSize(width(), m_model.form().maxHeight);
}

void DesignSurface::setFormWidth(int width)
{
    resize(qMax(1, width), qMax(1, m_model.form().maxHeight));
    // The overlay is kept covering the whole surface after each resize.
    m_overlay->setGeometry(rect());
}

QWidget *DesignSurface::itemWidget(int id) const
{
    FormObject *object = m_items.value(id);
    return object ? object->widget() : nullptr;
}

QString DesignSurface::designText(const FormObjectDef &def)
{
    // A bound object shows its field in brackets, as [Price]; the others show kUnbound.
    if (def.isBound())
        return QLatin1Char('[') + def.boundField + QLatin1Char(']');
    return FormObjectDef::kUnbound;
}

void DesignSurface::formChanged()
{
    QPalette p = palette();
    p.setColor(QPalette::Window, FormObjectDef::colour(m_model.form().backColour));
    setPalette(p);
    // Re-applying the width also picks up a new maxHeight.
    setFormWidth(width());
    update();
}

void DesignSurface::rebuild()
{
    // keys() returns a copy, so items can be dropped during the loop.
    for (int id : m_items.keys())
        dropItem(id);
    // The form's properties come first, so the widgets are built on the right background and size.
    formChanged();
    for (int id : m_model.ids())
        insertItem(id);
}

// Deletes an object's widget; a designer in its place waits for the replacement.
void DesignSurface::dropItem(int id)
{
    if (SubformDesigner *design = m_designs.value(id)) {
        // The designer leaves the subform's frame before the widget is deleted; as a child of that
        // widget it would otherwise be deleted with it.
        design->hide();
        design->setParent(this);
    }
    FormObject *object = m_items.take(id);
    if (object) {
        delete object->widget();
        delete object;
    }
}

SubformDesigner *DesignSurface::innerDesign(int id) const
{
    SubformDesigner *design = m_designs.value(id);
    // Only a designer shown in a frame counts; a parked one gives null.
    return design && design->isVisibleTo(this) ? design : nullptr;
}

void DesignSurface::insertItem(int id)
{
    const FormObjectDef &def = m_model.object(id);
    // A waiting designer of the same form goes back in; it is not "open elsewhere".
    SubformDesigner *kept = m_designs.value(id);
    // A parked designer is released when the object is no longer a subform or now shows another
    // form.
    if (kept && (def.kind != FormObjectDef::SubForm || kept->formKey() != SubFormObject::key(def.subformName))) {
        releaseDesign(id);
        kept = nullptr;
    }
    if (kept)
        kept->setRegistered(false);
    FormObject *object = FormObjectFactory::create(def, this, m_context, this);
    // Registration is restored right after create, whatever create returned.
    if (kept)
        kept->setRegistered(true);
    if (!object) {
        // No widget could be made for the definition, so any designer kept for the id goes too.
        releaseDesign(id);
        return;
    }
    QWidget *widget = object->widget();
    switch (def.kind) {
    case FormObjectDef::TextBox:
        // Text boxes always show the design text; labels show it only when bound, and otherwise
        // keep their own text.
        object->fillFromRecord(designText(def));
        break;
    case FormObjectDef::Label:
        if (def.isBound())
            object->fillFromRecord(designText(def));
        break;
    case FormObjectDef::ComboBox:
        if (auto *combo = qobject_cast<ComboBoxObject *>(object)) {
            QComboBox *box = combo->comboBox();
            // An editable combo shows the text in its edit field with no item chosen; a fixed one
            // gets it as a new first item, selected.
            if (box->isEditable()) {
                box->setCurrentIndex(-1);
                box->setEditText(designText(def));
            } else {
                box->insertItem(0, designText(def));
                box->setCurrentIndex(0);
            }
        }
        break;
    default:
        break;
    }
    // Hidden objects stay where the designer can reach them, faded.
    widget->setVisible(true);
    // Any visible value other than 1 fades the widget to 40% opacity.
    if (def.visible != 1) {
        auto *fade = new QGraphicsOpacityEffect(widget);
        fade->setOpacity(0.4);
        widget->setGraphicsEffect(fade);
    }
    // This runs before the subform's designer is placed, so the designer's widgets are not made
    // inert and keep their input.
    makeInert(widget);
    if (auto *subform = qobject_cast<SubFormObject *>(object))
        placeDesign(id, subform);
    // Every designer now inside the widget is activated, the one just placed included.
    for (SubformDesigner *design : widget->findChildren<SubformDesigner *>())
        design->activate();
    m_items.insert(id, object);
    // Stacking follows window order, so later rows draw on top of earlier ones.
    restack(id);
    m_overlay->update();
}

void DesignSurface::restack(int id)
{
    QWidget *widget = itemWidget(id);
    if (!widget)
        return;
    const int row = m_model.rowOf(id);
    // The widget goes just under the next row's widget, or on top if it is the last row. The
    // overlay and band then go back above every object.
    QWidget *above = itemWidget(m_model.idAt(row + 1));
    if (above)
        widget->stackUnder(above);
    else
        widget->raise();
    m_overlay->raise();
    m_band->raise();
}

void DesignSurface::removeItem(int id)
{
    // The selection and the live rectangles forget the id before the widget goes.
    m_selection.forget(id);
    m_liveRects.remove(id);
    dropItem(id);
    // Kept for an undo only when it holds edits.
    if (SubformDesigner *design = m_designs.value(id); design && !design->isChanged())
        releaseDesign(id);
    m_overlay->update();
}

void DesignSurface::changeItem(int id, bool geometryOnly)
{
    FormObject *object = m_items.value(id);
    // A geometry-only change moves the existing widget; any other change rebuilds it from the
    // definition.
    if (object && geometryOnly) {
        object->setRect(m_model.object(id).rect);
    } else {
        dropItem(id);
        insertItem(id);
    }
    m_overlay->update();
}

// In the subform's frame: the waiting designer of its form, or a new one.
void DesignSurface::placeDesign(int id, SubFormObject *subform)
{
    // No designer is placed without the option or a connection, or when the subform shows
    // placeholder text; any kept designer is released.
    if (!m_context.designInPlace || !m_context.connection || !subform->placeholderText().isEmpty()) {
        releaseDesign(id);
        return;
    }
    const FormObjectDef &def = m_model.object(id);
    SubformDesigner *design = m_designs.value(id);
    if (!design) {
        design = new SubformDesigner(*m_context.connection, def.subformName, def.name, m_context);
        // A designer that fails to load is deleted at once, and the frame shows the failure
        // instead.
        if (!design->isValid()) {
            delete design;
            subform->showPlaceholder(QStringLiteral("Form \"%1\" could not be loaded").arg(def.subformName.trimmed()));
            return;
        }
        connect(design, &SubformDesigner::saved, this,
                [this, design](const QString &name) { linkSavedDesign(design, name); });
        // Changes of the inner designer's state, its undo index and designers nested deeper are
        // all passed on as innerDesignChanged, so the outer levels hear of them.
        connect(&design->model(), &DesignModel::changedStateChanged, this, &DesignSurface::innerDesignChanged);
        connect(design->model().undoStack(), &QUndoStack::indexChanged, this, &DesignSurface::innerDesignChanged);
        connect(design->surface(), &DesignSurface::innerDesignChanged, this, &DesignSurface::innerDesignChanged);
        connect(design->surface(), &DesignSurface::engaged, this, &DesignSurface::engaged);
        // Its context menu is the window's Form menu, whose commands act on it.
        connect(design->surface(), &DesignSurface::contextMenuRequested, this, &DesignSurface::contextMenuRequested);
        // Stored under the object id, so dropping and reinserting the same object finds the
        // designer again.
        m_designs.insert(id, design);
    }
    // Set for a kept designer too, since the object's name may differ from when it was made.
    design->setSubformName(def.name);
    subform->widget()->layout()->addWidget(design);
    design->show();
}

// A designer no object shows any more: one with edits stays (hidden) until they are saved
// or given up with the outer form; the others go.
void DesignSurface::releaseDesign(int id)
{
    SubformDesigner *design = m_designs.take(id);
    if (!design)
        return;
    design->hide();
    design->setParent(this);
    // deleteLater rather than delete, since this can run while the designer's own saved signal is
    // being handled, by way of linkSavedDesign and changeObjects.
    if (!design->isChanged())
        design->deleteLater();
}

// A new form saved from a subform's place becomes the form the subform shows.
void DesignSurface::linkSavedDesign(SubformDesigner *design, const QString &name)
{
    for (auto it = m_designs.cbegin(); it != m_designs.cend(); ++it) {
        // Finds the object whose designer saved; the object must still exist in the model.
        if (it.value() != design || !m_model.contains(it.key()))
            continue;
        FormObjectDef def = m_model.object(it.key());
        // A subform that already names a form keeps it; only an empty one is linked.
        if (!def.subformName.trimmed().isEmpty())
            return;
        def.subformName = name;
        // Made through the model, so the link is one undo step.
        m_model.changeObjects({{it.key(), def}}, QStringLiteral("Subform Form"));
        return;
    }
}

QRect DesignSurface::currentRect(int id) const
{
    const auto live = m_liveRects.constFind(id);
    // During a drag the live rectangle wins over the stored one, so frames follow the mouse before
    // anything is committed.
    return live != m_liveRects.constEnd() ? *live : m_model.object(id).rect;
}

QRect DesignSurface::selectionFrame(int id) const
{
    const QRect r = currentRect(id);
    if (m_model.object(id).kind == FormObjectDef::SubForm)
        return r.adjusted(-kSubformMargin, -kSubformMargin, kSubformMargin, kSubformMargin);
    return r;
}

QRect DesignSurface::handleRect(int handle) const
{
    const int id = m_selection.current();
    if (id < 0 || !m_model.contains(id))
        return QRect();
    const QRect f = selectionFrame(id);
    const int left = f.x();
    const int right = f.x() + f.width();
    const int top = f.y();
    const int bottom = f.y() + f.height();
    const int midX = f.x() + f.width() / 2;
    const int midY = f.y() + f.height() / 2;
    const QPoint points[8] = {{left, top},    {midX, top},    {right, top}, {right, midY},
                              {right, bottom}, {midX, bottom}, {left, bottom}, {left, midY}};
    // The handle number is clamped to 0..7. Each handle is a 7-pixel square centred on its point;
    // 7 / 2 is 3, so a point at (40,20) gives the square from (37,17).
    const QPoint p = points[qBound(0, handle, 7)];
    return QRect(p.x() - kHandleSize / 2, p.y() - kHandleSize / 2, kHandleSize, kHandleSize);
}

int DesignSurface::handleAt(const QPoint &pos) const
{
    if (m_selection.current() < 0)
        return -1;
    for (int h = 0; h < 8; ++h)
        if (handleRect(h).adjusted(-1, -1, 1, 1).contains(pos))
            return h;
    return -1;
}

bool DesignSurface::onRightEdge(const QPoint &pos) const
{
    // Only a strip kEdgeGrip wide at the right edge counts, and only where no object covers it.
    return pos.x() >= width() - kEdgeGrip && objectAt(pos) < 0;
}

int DesignSurface::narrowestWidth() const
{
    // Never narrower than its objects reach.
    int right = kMinFormWidth;
    for (const FormObjectDef &def : m_model.form().objects)
        right = qMax(right, def.rect.x() + def.rect.width());
    return right;
}

int DesignSurface::objectAt(const QPoint &pos) const
{
    const QVector<int> ids = m_model.ids();
    // From the last row down, so the topmost object under the point wins.
    for (int i = int(ids.size()) - 1; i >= 0; --i) {
        const int id = ids.at(i);
        // A combo box is picked by its edit part and the list room below alike; a subform
        // by its frame too (inside, its own designer takes the mouse).
        const QRect r = selectionFrame(id);
        if (r.contains(pos))
            return id;
    }
    return -1;
}

void DesignSurface::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor back = palette().color(QPalette::Window);
    // The shade goes darker on light form colours and lighter on dark ones, so it shows on either.
    const QColor shade = back.lightness() > 128 ? back.darker(135) : back.lighter(160);
    // The right edge, which a drag moves.
    painter.setPen(shade);
    painter.drawLine(width() - 1, 0, width() - 1, height());
    const int step = m_actions.placement().snapStep();
    // Steps below 5 draw no grid. Dots stand every second step, so a step of 5 gives a dot every
    // 10 pixels.
    if (step < 5)
        return;
    // Grid dots a shade off the form's colour.
    const QRect r = rect();
    for (int y = 0; y < r.height(); y += step * 2)
        for (int x = 0; x < r.width(); x += step * 2)
            painter.drawPoint(x, y);
}

void DesignSurface::paintSelection(QPainter &painter) const
{
    const QColor accent(0x1a, 0x73, 0xe8);
    const int current = m_selection.current();
    for (int id : m_selection.ids()) {
        if (!m_model.contains(id))
            continue;
        // Shrunk by one pixel so the 1-pixel outline stays within the frame's area.
        const QRect f = selectionFrame(id).adjusted(0, 0, -1, -1);
        // Other members of the selection get a dashed frame only; the current object gets a solid
        // frame and the eight handles.
        if (id != current) {
            painter.setPen(QPen(accent, 1, Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(f);
            continue;
        }
        painter.setPen(QPen(accent, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(f);
        if (m_model.object(id).kind == FormObjectDef::ComboBox) {
            // The stored height reaches the bottom of the drop-down list.
            QFont small = painter.font();
            // The note uses 80% of the font size, but never less than 6 points; the two leading
            // line breaks push it below the edit part.
            small.setPointSizeF(qMax(6.0, small.pointSizeF() * 0.8));
            painter.setFont(small);
            painter.setPen(accent);
            painter.drawText(f.adjusted(2, 2, -2, -2), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                             QStringLiteral("\n\nDrop-down list size"));
        }
        painter.setPen(QPen(accent, 1));
        painter.setBrush(Qt::white);
        for (int h = 0; h < 8; ++h)
            painter.drawRect(handleRect(h).adjusted(0, 0, -1, -1));
    }
}

void DesignSurface::focusInEvent(QFocusEvent *event)
{
    // Stamps this surface as the latest engaged before telling listeners.
    m_engagedAt = ++g_engagements;
    emit engaged();
    QWidget::focusInEvent(event);
}

void DesignSurface::mousePressEvent(QMouseEvent *event)
{
    m_engagedAt = ++g_engagements;
    emit engaged();
    setFocus(Qt::MouseFocusReason);
    // A press of any button makes the next added object centre in the visible part.
    m_actions.placement().setCentreNext(true);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    m_pressPos = pos;
    m_dragStarted = false;
    m_liveRects.clear();
    // Handles are checked before the right edge and the objects, so a handle lying over another
    // object still resizes.
    m_handle = handleAt(pos);
    if (m_handle >= 0) {
        m_drag = Drag::Resize;
        // A resize drags only the current object, from its stored rectangle.
        m_dragIds = {m_selection.current()};
        m_startRects = {m_model.object(m_selection.current()).rect};
        return;
    }
    if (onRightEdge(pos)) {
        m_drag = Drag::FormWidth;
        return;
    }
    const int id = objectAt(pos);
    m_pressedId = id;
    if (id < 0) {
        // Empty space starts a rubber band; outside multiple mode the selection clears at once.
        if (!m_multiple)
            m_selection.clear();
        m_drag = Drag::Band;
        m_band->setGeometry(QRect(pos, QSize()));
        return;
    }
    // In multiple mode a press toggles membership, so an object toggled off gets no drag.
    if (m_multiple)
        m_selection.toggle(id);
    else if (!m_selection.contains(id))
        m_selection.select(id);
    else if (m_selection.current() != id) {
        // The pressed member of the selection becomes its current object.
        QVector<int> ids = m_selection.ids();
        ids.removeAll(id);
        ids << id;
        m_selection.setIds(ids);
    }
    m_drag = m_selection.contains(id) ? Drag::Move : Drag::None;
    m_dragIds = m_selection.ids();
    m_startRects.clear();
    // The start rectangles line up with m_dragIds index by index, which moved and the
    // live-rectangle loop rely on.
    for (int selected : m_dragIds)
        m_startRects << m_model.object(selected).rect;
}

void DesignSurface::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // Without a drag or the left button held, only the cursor shape changes.
    if (m_drag == Drag::None || !(event->buttons() & Qt::LeftButton)) {
        const int handle = handleAt(pos);
        if (handle >= 0)
            setCursor(handleCursor(handle));
        else if (onRightEdge(pos))
            setCursor(Qt::SizeHorCursor);
        else
            unsetCursor();
        return;
    }
    if (m_drag == Drag::FormWidth) {
        // The width follows the mouse but never goes below narrowestWidth; nothing reaches the
        // model until release.
        resize(qMax(narrowestWidth(), pos.x()), height());
        m_overlay->setGeometry(rect());
        m_dragStarted = true;
        return;
    }
    const QPoint delta = pos - m_pressPos;
    if (!m_dragStarted) {
        // In sticky mode a move waits until the mouse has gone kStickyDistance on either axis, so
        // a slight shift during a click moves nothing.
        const bool far = qAbs(delta.x()) >= kStickyDistance || qAbs(delta.y()) >= kStickyDistance;
        if (m_sticky && m_drag == Drag::Move && !far)
            return;
        // A move event at the press point does not start a drag.
        if (delta.isNull())
            return;
        m_dragStarted = true;
        if (m_drag == Drag::Band)
            m_band->show();
    }
    if (m_drag == Drag::Band) {
        m_band->setGeometry(QRect(m_pressPos, pos).normalized());
        return;
    }
    QVector<QRect> rects;
    if (m_drag == Drag::Resize)
        rects << m_actions.placement().resized(m_startRects.first(), kHandleEdges[m_handle], delta, formSize());
    else
        rects = m_actions.placement().moved(m_startRects, int(m_dragIds.indexOf(m_selection.current())), delta,
                                            formSize());
    for (int i = 0; i < m_dragIds.size(); ++i) {
        // Only the widgets and the live rectangles move now; the model is untouched until release.
        m_liveRects.insert(m_dragIds.at(i), rects.at(i));
        if (FormObject *object = m_items.value(m_dragIds.at(i)))
            object->setRect(rects.at(i));
    }
    m_overlay->update();
}

void DesignSurface::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    finishDrag(event->position().toPoint());
}

void DesignSurface::finishDrag(const QPoint &pos)
{
    const Drag drag = m_drag;
    m_drag = Drag::None;
    if (drag == Drag::FormWidth) {
        // Only a started drag that ends at a width other than the stored client width is reported;
        // the receiver makes the edit.
        if (m_dragStarted && width() != m_model.form().designClientSize.width())
            emit formWidthChanged(width());
        return;
    }
    if (drag == Drag::Band) {
        m_band->hide();
        if (!m_dragStarted)
            return;
        const QRect band = QRect(m_pressPos, pos).normalized();
        // Objects whose stored rectangle touches the band join the current set in multiple mode,
        // and replace the selection otherwise.
        QVector<int> ids = m_multiple ? m_selection.ids() : QVector<int>();
        for (int id : m_model.ids())
            if (band.intersects(m_model.object(id).rect) && !ids.contains(id))
                ids << id;
        m_selection.setIds(ids);
        return;
    }
    if (!m_dragStarted) {
        // A tap (no drag) on a member of a selection picks that object alone.
        if (drag == Drag::Move && !m_multiple && m_selection.isMultiple() && m_pressedId >= 0)
            m_selection.select(m_pressedId);
        return;
    }
    QHash<int, FormObjectDef> changes;
    for (int id : m_dragIds) {
        // Objects that never moved, or were removed during the drag, are left out.
        if (!m_liveRects.contains(id) || !m_model.contains(id))
            continue;
        FormObjectDef def = m_model.object(id);
        def.rect = m_liveRects.value(id);
        changes.insert(id, def);
    }
    m_liveRects.clear();
    // No mergeKey, so each drag is its own undo step; changeObjects drops rectangles that ended
    // where they began, and pushes nothing if all did.
    m_model.changeObjects(changes, drag == Drag::Resize ? QStringLiteral("Resize") : QStringLiteral("Move"));
    m_overlay->update();
}

void DesignSurface::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && objectAt(event->position().toPoint()) >= 0)
        emit propertiesRequested();
}

void DesignSurface::contextMenuEvent(QContextMenuEvent *event)
{
    const int id = objectAt(event->pos());
    // A right-click on an unselected object selects it alone; on a member, the selection stays as
    // it is.
    if (id >= 0 && !m_selection.contains(id))
        m_selection.select(id);
    emit contextMenuRequested(event->globalPos());
}

void DesignSurface::keyPressEvent(QKeyEvent *event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // Arrows and Delete act only without Ctrl, Alt or Meta; Shift turns an arrow move into a
    // resize.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain) {
        int dx = 0;
        int dy = 0;
        switch (event->key()) {
        case Qt::Key_Left: dx = -1; break;
        case Qt::Key_Right: dx = 1; break;
        case Qt::Key_Up: dy = -1; break;
        case Qt::Key_Down: dy = 1; break;
        case Qt::Key_Delete:
            m_actions.deleteSelected();
            return;
        default:
            break;
        }
        if (dx || dy) {
            if (shift)
                m_actions.resizeBy(dx, dy);
            else
                m_actions.nudge(dx, dy);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

bool DesignSurface::focusNextPrevChild(bool next)
{
    // With no objects, Tab moves focus on as usual; otherwise focus stays here and the current
    // object steps.
    if (m_model.count() == 0)
        return QWidget::focusNextPrevChild(next);
    stepCurrent(next);
    return true;
}

void DesignSurface::stepCurrent(bool forward)
{
    const int count = m_model.count();
    const int at = m_model.rowOf(m_selection.current());
    // Steps wrap: forward from the last row goes to row 0, and back from row 0 goes to row
    // count-1. With nothing selected, forward starts at row 0 and back at the last row; count is
    // not 0 here, as focusNextPrevChild checks.
    const int next = at < 0 ? (forward ? 0 : count - 1) : ((forward ? at + 1 : at - 1) % count + count) % count;
    m_selection.select(m_model.idAt(next));
}
