/*
 * Carries out the designer's commands on the shared model, selection and source, asking and
 * telling the user through the dialog service. A new object gets its kind's defaults from
 * newObject, a name from the DesignNames counters and a rect from DesignPlacement, then goes into
 * the model as one named step and becomes the selection. Removals go through removeWithCounters so
 * the counters learn of each removed kind. Saving renames and renumbers a copy of the form,
 * records the primary screen size, stores it through FormStore and only then marks the model saved
 * and emits saved. The View callbacks are asked at the moment each command runs.
 */
#include "DesignActions.h"

#include "DesignClipboard.h"
#include "DesignModel.h"
#include "DesignSelection.h"
#include "DesignSource.h"
#include "DialogService.h"
#include "FieldTypes.h"
#include "FormStore.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

void tell(const QString &text, const QString &title, MsgIcon icon = MsgIcon::Exclamation)
{
    DialogService::instance().messageBox(text, title, icon, MsgButtons::Ok);
}

MsgAnswer ask(const QString &text, const QString &title, MsgButtons buttons, MsgIcon icon = MsgIcon::Question)
{
    return DialogService::instance().messageBox(text, title, icon, buttons);
}

const QString kNoSelectedTitle = QStringLiteral("No selected object!");

// White where the form has no colour of its own.
int formColour(int backColour)
{
    // E.g. a form colour of 0 gives 0xFFFFFF, while 0x00FF00 is kept.
    return backColour == 0 ? 0xFFFFFF : backColour;
}

} // namespace

DesignActions::DesignActions(CDBConnection &connection, DesignModel &model, DesignSelection &selection,
                             DesignSource &source, const View &view, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
    , m_model(model)
    , m_selection(selection)
    , m_source(source)
    , m_view(view)
{
    // The snap step is read from the stored setting first; restart then seeds the name counters
    // from the loaded form.
    m_placement.setSnapStep(DesignPlacement::storedSnapStep());
    restart();
}

void DesignActions::restart()
{
    m_names.start(m_model.form());
}

QPoint DesignActions::scroll() const
{
    // Without a visibleArea callback the clipboard works from the origin, so positions are kept
    // unshifted.
    return m_view.visibleArea ? m_view.visibleArea().topLeft() : QPoint();
}

QStringList DesignActions::otherForms() const
{
    QStringList out;
    // Names are compared trimmed and case-insensitively, so " Orders" and "orders" both count as
    // this form and are left out; the kept names are trimmed.
    for (const QString &name : FormStore(m_connection).formNames())
        if (name.trimmed().compare(m_model.formName().trimmed(), Qt::CaseInsensitive) != 0)
            out << name.trimmed();
    return out;
}

QString DesignActions::checkBoxTypeQuestion(const QString &typeName)
{
    return QStringLiteral("%1.\n\nThe selected field's type is \"%2\"\nContinue to add the check box anyway?")
        .arg(QStringLiteral("This field's type is not boolean.\nCheckboxes should only be assigned fields which "
                            "are of type boolean"),
             typeName);
}

FormObjectDef DesignActions::newObject(const AddRequest &request) const
{
    // Starts from the kind's defaults and overrides by kind: labels, check boxes and subforms take
    // the form's colour, buttons a light grey, text and combo boxes only their field.
    FormObjectDef def = FormObjectDef::withDefaults(request.kind);
    // An empty field and the unbound marker both count as unbound.
    const bool bound = !request.field.isEmpty() && request.field != FormObjectDef::kUnbound;
    const int back = formColour(m_model.form().backColour);
    // A picture has no colours of its own.
    if (FormObjectDef::hasColoursAndFont(request.kind))
        def.backColour = 0xFFFFFF;
    if (FormObjectDef::hasColoursAndFont(request.kind) && request.kind != FormObjectDef::SubForm)
        def.font.pointSize = 8;
    const QString caption = request.caption.isEmpty() ? QStringLiteral("Caption") : request.caption;
    switch (request.kind) {
    case FormObjectDef::TextBox:
    case FormObjectDef::ComboBox:
        def.boundField = bound ? request.field : FormObjectDef::kUnbound;
        break;
    case FormObjectDef::Label:
        def.caption = caption;
        def.backColour = back;
        break;
    case FormObjectDef::CheckBox:
        def.boundField = bound ? request.field : FormObjectDef::kUnbound;
        // A bound check box is captioned with its field's name.
        def.caption = bound ? request.field : QStringLiteral("Checkbox Caption");
        def.backColour = back;
        break;
    case FormObjectDef::Button:
        def.caption = caption;
        def.backColour = 0xF0F0F0;
        break;
    case FormObjectDef::SubForm:
        def.subformName = request.subform;
        def.backColour = back;
        break;
    case FormObjectDef::Picture:
    case FormObjectDef::ListBox:
        break;
    }
    return def;
}

int DesignActions::add(const AddRequest &request)
{
    const bool bound = !request.field.isEmpty() && request.field != FormObjectDef::kUnbound;
    if (request.kind == FormObjectDef::CheckBox && bound) {
        // Only a known non-boolean type asks; a type of 0 or a boolean adds without a question,
        // and any answer but Yes cancels with -1.
        const int type = m_source.fieldType(request.field);
        if (type != 0 && type != FieldTypes::Boolean
            && ask(checkBoxTypeQuestion(FieldTypes::name(type)), QStringLiteral("Error!"), MsgButtons::YesNo,
                   MsgIcon::Exclamation)
                   != MsgAnswer::Yes)
            return -1;
    }
    // Checked before the object is built, so no name is taken from the counters when there is no
    // form to show.
    if (request.kind == FormObjectDef::SubForm && otherForms().isEmpty()) {
        tell(QStringLiteral("There are no other forms currently in the database. First create and save some other "
                            "forms so that they canbe added as subforms to this form."),
             QStringLiteral("No Forms"));
        return -1;
    }
    FormObjectDef def = newObject(request);
    def.name = m_names.next(request.kind, m_model.form());
    const QSize form = m_view.formSize();
    // A new object has a fixed default size and is placed by DesignPlacement from the shown area
    // and the form's size.
    def.rect = m_placement.place(QSize(DesignPlacement::kNewWidth, DesignPlacement::kNewHeight), m_view.visibleArea(),
                                 form);
    // The whole addition is one model step labelled with the kind's shown name, e.g. "Add Text
    // Box".
    const QVector<int> ids = m_model.addObjects({def}, QStringLiteral("Add %1").arg(FormObjectDef::kindName(def.kind)));
    // -1 when the model returned no id; that value is both selected and returned.
    const int id = ids.value(0, -1);
    m_selection.select(id);
    return id;
}

bool DesignActions::requireCurrent(bool forProperties) const
{
    if (m_selection.current() >= 0)
        return true;
    tell(forProperties ? QStringLiteral("Please select an object first! If you would like to set the main form's "
                                        "properties, Select 'Form Properties and Events' from the Form menu.")
                       : QStringLiteral("Please select an object first!"),
         kNoSelectedTitle);
    return false;
}

int DesignActions::addLabelForObject()
{
    if (!requireCurrent())
        return -1;
    // The label's caption is the object's bound field when it has one, else its name; the label
    // itself is always unbound.
    const FormObjectDef &object = m_model.object(m_selection.current());
    FormObjectDef label = newObject({FormObjectDef::Label, FormObjectDef::kUnbound,
                                     object.isBound() ? object.boundField : object.name, QString()});
    label.name = m_names.next(FormObjectDef::Label, m_model.form());
    label.alignment = FormObjectDef::Alignment::Right;
    // To the left of the object, as wide as the room there (at most 80 pixels); above it
    // when there is no room.
    const QRect r = object.rect;
    // E.g. an object at x=50 gives width min(80, 48)=48, so the label spans x 0 to 47 with a
    // 2-pixel gap; at x=15 the width is 13, under 20, so the label goes one pixel above the
    // object, at least 20 wide, and fitted keeps it inside the form.
    const int height = qMin(r.height(), DesignPlacement::kNewHeight);
    const int width = qMin(80, r.x() - 2);
    if (width >= 20)
        label.rect = QRect(r.x() - width - 2, r.y(), width, height);
    else
        label.rect = DesignPlacement::fitted(QRect(r.x(), r.y() - height - 1, qMax(20, r.width()), height),
                                             m_view.formSize());
    const int id = m_model.addObjects({label}, QStringLiteral("Add Label For Object")).value(0, -1);
    m_selection.select(id);
    return id;
}

void DesignActions::removeWithCounters(const QVector<int> &ids, const QString &text)
{
    // Counters are released before removal while the objects can still be read; ids not in the
    // model are skipped here but still passed on.
    for (int id : ids)
        if (m_model.contains(id))
            m_names.released(m_model.object(id).kind);
    m_model.removeObjects(ids, text);
}

bool DesignActions::deleteSelected()
{
    // requireCurrent shows the select-first message when there is no current object and gives the
    // result.
    if (m_selection.isEmpty())
        return requireCurrent();
    // E.g. in subform "Lines" with 3 selected the question reads "Delete all 3 selected objects
    // from subform 'Lines'?".
    const QString suffix = m_subform.isEmpty() ? QString() : QStringLiteral(" from subform '%1'").arg(m_subform);
    const QString question = m_selection.isMultiple()
                                 ? QStringLiteral("Delete all %1 selected objects%2?").arg(m_selection.size()).arg(suffix)
                                 : QStringLiteral("Delete selected object%1?").arg(suffix);
    if (ask(question, QStringLiteral("Delete?"), MsgButtons::YesNo) != MsgAnswer::Yes)
        return false;
    removeWithCounters(m_selection.ids(), QStringLiteral("Delete"));
    return true;
}

bool DesignActions::copy()
{
    if (m_selection.isEmpty()) {
        tell(QStringLiteral("Please select object(s) to copy"), QStringLiteral("No Objects Selected"));
        return false;
    }
    QVector<FormObjectDef> objects;
    for (int id : m_selection.ids())
        objects << m_model.object(id);
    // Positions go in relative to the current scroll so paste can place them relative to wherever
    // the view then is.
    DesignClipboard::put(objects, scroll());
    return true;
}

bool DesignActions::cut()
{
    // An empty selection stops the copy, so cut removes nothing unless the clipboard was filled.
    if (!copy())
        return false;
    removeWithCounters(m_selection.ids(), QStringLiteral("Cut"));
    return true;
}

bool DesignActions::paste()
{
    if (DesignClipboard::isEmpty())
        return false;
    const QSize form = m_view.formSize();
    QVector<FormObjectDef> objects;
    FormDefinition names = m_model.form();
    for (FormObjectDef def : DesignClipboard::take(scroll())) {
        // Entries with a kind out of range or an empty size are dropped instead of pasted.
        if (def.kind < 0 || def.kind >= FormObjectDef::kKindCount || def.rect.width() <= 0 || def.rect.height() <= 0)
            continue;
        // Each object gets a fresh name, and fitted keeps its rect inside the form's size.
        def.name = m_names.next(def.kind, names);
        def.rect = DesignPlacement::fitted(def.rect, form);
        names.objects << def; // later pasted names see the earlier ones
        objects << def;
    }
    const QVector<int> ids = m_model.addObjects(objects, QStringLiteral("Paste"));
    // The pasted objects become the whole selection; false when none were added.
    m_selection.setIds(ids);
    return !ids.isEmpty();
}

bool DesignActions::clearForm()
{
    if (ask(QStringLiteral("Are you sure you want to remove ALL objects on form?"), QStringLiteral("Remove All?"),
            MsgButtons::YesNo)
        != MsgAnswer::Yes)
        return false;
    // Every object goes through the counters, so names start again from the emptied form.
    removeWithCounters(m_model.ids(), QStringLiteral("Clear Form"));
    return true;
}

void DesignActions::selectAll()
{
    m_selection.setIds(m_model.ids());
}

void DesignActions::nudge(int dx, int dy)
{
    const QVector<int> ids = m_selection.ids();
    if (ids.isEmpty())
        return;
    QVector<QRect> rects;
    for (int id : ids)
        rects << m_model.object(id).rect;
    const int step = m_placement.snapStep();
    // The rects go in selection order with the index of the last one, and each result is read back
    // at the same index; e.g. a grid step of 8 and dx=-1 shifts by -8 pixels.
    const QVector<QRect> moved = m_placement.moved(rects, int(ids.size()) - 1, QPoint(dx * step, dy * step),
                                                   m_view.formSize());
    QHash<int, FormObjectDef> changes;
    for (int i = 0; i < ids.size(); ++i) {
        FormObjectDef def = m_model.object(ids.at(i));
        def.rect = moved.at(i);
        changes.insert(ids.at(i), def);
    }
    // Moves pass 1 and resizes pass 2 as the last argument to changeObjects, keeping the two kinds
    // of step distinct.
    m_model.changeObjects(changes, QStringLiteral("Move"), 1);
}

void DesignActions::resizeBy(int dw, int dh)
{
    const int id = m_selection.current();
    if (id < 0)
        return;
    const int step = m_placement.snapStep();
    FormObjectDef def = m_model.object(id);
    // Only the right and bottom edges move, so the top-left stays; e.g. step 8 and dw=1 widens by
    // 8 pixels, with the form size passed along.
    def.rect = m_placement.resized(def.rect, DesignPlacement::Right | DesignPlacement::Bottom,
                                   QPoint(dw * step, dh * step), m_view.formSize());
    m_model.changeObjects({{id, def}}, QStringLiteral("Resize"), 2);
}

bool DesignActions::askName(const QString &title, const QString &prompt, QString &name)
{
    // Loops until a name is accepted or the box is cancelled; a blank entry is refused here, and
    // after each refusal by acceptNewName the box opens again showing the last entry.
    for (;;) {
        QString entry = name;
        if (!DialogService::instance().inputBox(title, prompt, entry))
            return false;
        entry = entry.trimmed();
        if (entry.isEmpty()) {
            tell(QStringLiteral("Please enter a form name"), title);
            continue;
        }
        name = entry;
        if (FormStore(m_connection).acceptNewName(entry))
            return true;
    }
}

bool DesignActions::saveUnder(const QString &name)
{
    FormDefinition form = m_model.form();
    form.name = name;
    // Only this copy is renamed and renumbered; the model's form is left as it is until markSaved.
    form.renumberObjects();
    // Without a primary screen the copy keeps the screen size the model's form had.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        form.designScreenSize = screen->size();
    FormStore store(m_connection);
    if (!store.save(form, name)) {
        tell(QStringLiteral("Save form failed."), QStringLiteral("Error"));
        return false;
    }
    // Only a successful store marks the model saved, so after a failure confirmLeave still asks.
    m_model.markSaved(name);
    emit saved(name);
    return true;
}

bool DesignActions::save()
{
    // A form saved before is saved again under its name without asking; a new one needs a name
    // first.
    if (!m_model.isNew())
        return saveUnder(m_model.formName());
    QString name;
    if (!askName(QStringLiteral("New form name"), QStringLiteral("Enter a name for the form."), name))
        return false;
    return saveUnder(name);
}

bool DesignActions::saveAs()
{
    QString name;
    if (!askName(QStringLiteral("Save form as..."), QStringLiteral("Enter a name to save the form as."), name))
        return false;
    return saveUnder(name);
}

DesignActions::Leave DesignActions::confirmLeave()
{
    if (!m_model.isChanged())
        return Leave::Proceed;
    const QString question = m_model.isNew()
                                 ? QStringLiteral("Save new form?")
                                 : QStringLiteral("Save any changes made to form \"%1\" ?").arg(m_model.formName());
    switch (ask(question, QStringLiteral("Save?"), MsgButtons::YesNoCancel)) {
    case MsgAnswer::Yes:
        // Yes leaves only if the save succeeded; No leaves without saving; Cancel or a closed box
        // stays.
        return save() ? Leave::Proceed : Leave::Stay;
    case MsgAnswer::No:
        return Leave::Proceed;
    default:
        return Leave::Stay;
    }
}
