/*
 * Holds the form and a list of ids that runs parallel to its objects, one id per row, and sends
 * every edit through the undo stack. The public edit methods build DesignEditCommand changes with
 * before and after states and push them. The command then calls back insertObject, takeObject,
 * replaceObject or replaceFormProperties, which keep the form and the id list in step and emit the
 * signals the views follow. The changed state is the forced flag or an unclean stack. load,
 * loadNew and markSaved clear the history, so undo never reaches back past them.
 */
#include "DesignModel.h"

#include "DesignEditCommand.h"

DesignModel::DesignModel(QObject *parent)
    : QObject(parent)
{
    // cleanChanged fires when the stack reaches or leaves its clean index, so the changed state
    // follows undo and redo.
    connect(&m_undo, &QUndoStack::cleanChanged, this, [this] { emitChangedState(); });
}

DesignModel::~DesignModel()
{
    // The history goes with the model; its last signals reach nobody.
    disconnect(&m_undo, nullptr, this, nullptr);
    m_undo.blockSignals(true);
}

void DesignModel::load(const FormDefinition &form)
{
    start(form, false);
}

void DesignModel::loadNew(const FormDefinition &prepared, bool changed)
{
    FormDefinition form = prepared;
    // An empty name is what isNew reports, so a prepared form is treated as not yet saved.
    form.name.clear();
    start(form, changed);
}

void DesignModel::start(const FormDefinition &form, bool changed)
{
    // The history is cleared before the form is replaced, because its commands refer to the ids of
    // the previous form.
    m_undo.clear();
    m_form = form;
    m_ids.clear();
    // Ids keep counting up from m_nextId across loads, so no id is handed out twice during the
    // model's life.
    for (int i = 0; i < m_form.objects.size(); ++i)
        m_ids << newId();
    m_forcedChanged = changed;
    emit reset();
    emitChangedState();
}

const FormObjectDef &DesignModel::object(int id) const
{
    // rowOf gives -1 for an unknown id, which at() does not accept, so the id must be one that
    // contains() accepts.
    return m_form.objects.at(rowOf(id));
}

int DesignModel::idOfName(const QString &name) const
{
    const int row = m_form.indexOfObject(name);
    // Rows of the form and of m_ids match one to one, so the row found by name maps straight to
    // its id.
    return row < 0 ? -1 : m_ids.at(row);
}

void DesignModel::markSaved(const QString &name)
{
    m_form.name = name;
    // The stored order is the window order.
    m_form.renumberObjects();
    // The saved state becomes the new start. With the history cleared and the forced flag off,
    // isChanged turns false.
    m_undo.clear();
    m_forcedChanged = false;
    emit formChanged();
    emitChangedState();
}

void DesignModel::emitChangedState()
{
    const bool changed = isChanged();
    // The signal fires only when the state flips. For example, two edits in a row after a save
    // emit true once, not twice.
    if (changed == m_lastChanged)
        return;
    m_lastChanged = changed;
    emit changedStateChanged(changed);
}

QVector<int> DesignModel::addObjects(const QVector<FormObjectDef> &objects, const QString &text)
{
    QVector<DesignEditCommand::Change> changes;
    QVector<int> ids;
    // New rows start after the last row, on top of the window order. With 3 objects and 2 added,
    // the rows after are 3 and 4.
    int row = count();
    for (const FormObjectDef &def : objects) {
        DesignEditCommand::Change c;
        // Ids are taken before the push so the caller gets them back, and every redo reinserts the
        // objects under the same ids.
        c.id = newId();
        c.rowAfter = row++;
        c.after = def;
        changes << c;
        ids << c.id;
    }
    // An empty list pushes nothing and returns no ids.
    if (!changes.isEmpty())
        m_undo.push(new DesignEditCommand(*this, text, changes));
    return ids;
}

void DesignModel::removeObjects(const QVector<int> &ids, const QString &text)
{
    QVector<DesignEditCommand::Change> changes;
    for (int id : ids) {
        if (!contains(id))
            continue;
        DesignEditCommand::Change c;
        c.id = id;
        // The row and definition are kept so that undo puts the object back in its old place in
        // the window order.
        c.rowBefore = rowOf(id);
        c.before = object(id);
        changes << c;
    }
    if (!changes.isEmpty())
        m_undo.push(new DesignEditCommand(*this, text, changes));
}

void DesignModel::changeObjects(const QHash<int, FormObjectDef> &changesById, const QString &text, int mergeKey)
{
    QVector<DesignEditCommand::Change> changes;
    // In window order, so that steps of the same objects line up when they merge.
    for (int id : m_ids) {
        const auto found = changesById.constFind(id);
        // A definition equal to the current one is skipped, so an edit that alters nothing leaves
        // no undo step.
        if (found == changesById.constEnd() || *found == object(id))
            continue;
        DesignEditCommand::Change c;
        c.id = id;
        // The object keeps its row; only its definition changes.
        c.rowBefore = c.rowAfter = rowOf(id);
        c.before = object(id);
        c.after = *found;
        changes << c;
    }
    if (!changes.isEmpty())
        m_undo.push(new DesignEditCommand(*this, text, changes, mergeKey));
}

void DesignModel::changeForm(const FormDefinition &properties, const QString &text)
{
    // Both sides drop their objects and carry the current name, so the comparison and the stored
    // step cover only the form's own properties.
    FormDefinition before = m_form;
    before.objects.clear();
    FormDefinition after = properties;
    after.objects.clear();
    after.name = m_form.name;
    if (before == after)
        return;
    // The command carries no object changes, only the form before and after.
    auto *command = new DesignEditCommand(*this, text, {});
    command->setFormChange(before, after);
    m_undo.push(command);
}

void DesignModel::insertObject(int row, int id, const FormObjectDef &def)
{
    // The row is clamped to 0..count, so an out-of-range row still inserts at a valid place.
    row = qBound(0, row, count());
    m_form.objects.insert(row, def);
    m_ids.insert(row, id);
    emit objectInserted(id);
}

void DesignModel::takeObject(int id)
{
    const int row = rowOf(id);
    // An id that is already gone makes this a no-op with no signal.
    if (row < 0)
        return;
    m_form.objects.removeAt(row);
    m_ids.removeAt(row);
    emit objectRemoved(id);
}

void DesignModel::replaceObject(int id, const FormObjectDef &def)
{
    const int row = rowOf(id);
    if (row < 0)
        return;
    // The old definition is given the new rectangle; if it then equals the new one, only the
    // geometry changed. A change of x alone gives true; a new caption gives false.
    FormObjectDef moved = m_form.objects.at(row);
    moved.rect = def.rect;
    const bool geometryOnly = moved == def;
    m_form.objects[row] = def;
    emit objectChanged(id, geometryOnly);
}

void DesignModel::replaceFormProperties(const FormDefinition &properties)
{
    // The objects and the name survive the replacement, matching changeForm, which left them out
    // of the step.
    const QVector<FormObjectDef> objects = m_form.objects;
    const QString name = m_form.name;
    m_form = properties;
    m_form.objects = objects;
    m_form.name = name;
    emit formChanged();
}
