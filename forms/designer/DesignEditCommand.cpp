/*
 * An undo step holding before and after copies of changed objects, each with its rows, plus
 * optional before and after form properties. undo and redo share apply, which swaps the roles of
 * before and after and works in order: removals, insertions in rising row order, replacements,
 * then the form properties. mergeWith folds a following command with the same non-negative key and
 * the same objects into this one.
 */
#include "DesignEditCommand.h"

#include "DesignModel.h"

#include <algorithm>

DesignEditCommand::DesignEditCommand(DesignModel &model, const QString &text, QVector<Change> changes, int mergeKey)
    : QUndoCommand(text)
    , m_model(model)
    , m_changes(std::move(changes))
    , m_mergeKey(mergeKey)
{
}

void DesignEditCommand::setFormChange(const FormDefinition &before, const FormDefinition &after)
{
    m_formBefore = before;
    m_formAfter = after;
}

void DesignEditCommand::undo()
{
    apply(false);
}

void DesignEditCommand::redo()
{
    apply(true);
}

void DesignEditCommand::apply(bool forward)
{
    // Forward reads before as the current state and after as the target; backward swaps them, so
    // one Change serves both directions.
    const auto from = [forward](const Change &c) -> const std::optional<FormObjectDef> & {
        return forward ? c.before : c.after;
    };
    const auto to = [forward](const Change &c) -> const std::optional<FormObjectDef> & {
        return forward ? c.after : c.before;
    };
    const auto rowTo = [forward](const Change &c) { return forward ? c.rowAfter : c.rowBefore; };

    for (const Change &c : m_changes)
        if (from(c) && !to(c))
            m_model.takeObject(c.id);
    // Objects come back at their rows from the bottom up, so each row is right when used.
    QVector<const Change *> inserts;
    for (const Change &c : m_changes)
        if (!from(c) && to(c))
            inserts << &c;
    // E.g. inserts at rows 5 and 2 go in as 2 then 5, so row 5 is counted with row 2 already in
    // place.
    std::sort(inserts.begin(), inserts.end(),
              [&rowTo](const Change *a, const Change *b) { return rowTo(*a) < rowTo(*b); });
    for (const Change *c : inserts)
        m_model.insertObject(rowTo(*c), c->id, *to(*c));
    for (const Change &c : m_changes)
        if (from(c) && to(c))
            m_model.replaceObject(c.id, *to(c));
    // Form properties change only when both states were set through setFormChange.
    if (m_formBefore && m_formAfter)
        m_model.replaceFormProperties(forward ? *m_formAfter : *m_formBefore);
}

bool DesignEditCommand::mergeWith(const QUndoCommand *other)
{
    const auto *next = dynamic_cast<const DesignEditCommand *>(other);
    // Commands that change the form, a negative key, or a different number of changes never merge.
    if (!next || next->m_mergeKey != m_mergeKey || m_mergeKey < 0 || next->m_formAfter || m_formAfter
        || next->m_changes.size() != m_changes.size())
        return false;
    for (int i = 0; i < m_changes.size(); ++i) {
        const Change &mine = m_changes.at(i);
        const Change &theirs = next->m_changes.at(i);
        // Each pair must name the same object in the same order, and this command must leave an
        // object that the next one changes in place, so additions and removals are never merged
        // into.
        if (mine.id != theirs.id || !mine.after || !theirs.before || !theirs.after)
            return false;
    }
    // Only the after states are taken over; the before states stay, so one undo returns to the
    // state before the first command.
    for (int i = 0; i < m_changes.size(); ++i)
        m_changes[i].after = next->m_changes.at(i).after;
    return true;
}
