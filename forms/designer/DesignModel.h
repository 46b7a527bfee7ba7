#pragma once

#include "FormDefinition.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QUndoStack>
#include <QVector>

// The form being designed: its properties and its objects in window order (the order they
// are drawn, one above the other, and saved in). Each object carries an id that lasts while
// the designer runs, so edits and the selection name objects whatever their name or place.
//
// Every edit goes through the undo stack as one step; undo reaches back to the last save.
// The views follow the signals.
class DesignModel : public QObject {
    Q_OBJECT
public:
    explicit DesignModel(QObject *parent = nullptr);
    ~DesignModel() override;

    // Starts editing a stored form (unchanged) or a new one: empty, or prepared elsewhere
    // (the wizard), which counts as changed until it is saved.
    void load(const FormDefinition &form);
    void loadNew(const FormDefinition &prepared = FormDefinition(), bool changed = true);

    const FormDefinition &form() const { return m_form; }
    QString formName() const { return m_form.name; }
    bool isNew() const { return m_form.name.isEmpty(); }

    int count() const { return int(m_ids.size()); }
    QVector<int> ids() const { return m_ids; }
    int idAt(int row) const { return m_ids.value(row, -1); }
    int rowOf(int id) const { return int(m_ids.indexOf(id)); }
    bool contains(int id) const { return m_ids.contains(id); }
    // The object of an id that exists.
    const FormObjectDef &object(int id) const;
    // The id of the object so named (without regard to case), or -1.
    int idOfName(const QString &name) const;

    QUndoStack *undoStack() { return &m_undo; }
    bool isChanged() const { return m_forcedChanged || !m_undo.isClean(); }
    // After a save under the name: the history starts again from here.
    void markSaved(const QString &name);

    // The edits, each one undo step. Added objects go on top, in the order given.
    QVector<int> addObjects(const QVector<FormObjectDef> &objects, const QString &text);
    void removeObjects(const QVector<int> &ids, const QString &text);
    // New definitions for existing objects. Steps with the same mergeKey (the keyboard's
    // moves of one selection) join into one.
    void changeObjects(const QHash<int, FormObjectDef> &changes, const QString &text, int mergeKey = -1);
    // The form's own properties (its objects are not touched).
    void changeForm(const FormDefinition &properties, const QString &text);

    // What the undo commands do; not for other callers.
    void insertObject(int row, int id, const FormObjectDef &def);
    void takeObject(int id);
    void replaceObject(int id, const FormObjectDef &def);
    void replaceFormProperties(const FormDefinition &properties);
    int newId() { return m_nextId++; }

signals:
    void reset();
    void objectInserted(int id);
    void objectRemoved(int id);
    // geometryOnly: only the rectangle differs, the view may move the widget it has.
    void objectChanged(int id, bool geometryOnly);
    void formChanged();
    void changedStateChanged(bool changed);

private:
    void start(const FormDefinition &form, bool changed);
    void emitChangedState();

    FormDefinition m_form;
    QVector<int> m_ids;
    QUndoStack m_undo;
    int m_nextId = 1;
    bool m_forcedChanged = false;
    bool m_lastChanged = false;
};
