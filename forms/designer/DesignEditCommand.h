#pragma once

#include "FormDefinition.h"

#include <QUndoCommand>
#include <QVector>

#include <optional>

class DesignModel;

// One edit of the designer as an undo step: objects that appear, disappear or change, and
// possibly the form's own properties. It keeps each object's state before and after, so one
// class serves adding, pasting, deleting, moving, resizing and property changes.
class DesignEditCommand : public QUndoCommand {
public:
    struct Change {
        int id = -1;
        int rowBefore = -1;
        std::optional<FormObjectDef> before; // none: the object is added
        int rowAfter = -1;
        std::optional<FormObjectDef> after;  // none: the object is removed
    };

    DesignEditCommand(DesignModel &model, const QString &text, QVector<Change> changes, int mergeKey = -1);
    void setFormChange(const FormDefinition &before, const FormDefinition &after);

    void undo() override;
    void redo() override;
    int id() const override { return m_mergeKey; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    void apply(bool forward);

    DesignModel &m_model;
    QVector<Change> m_changes;
    std::optional<FormDefinition> m_formBefore;
    std::optional<FormDefinition> m_formAfter;
    int m_mergeKey;
};
