/*
 * Keeps the selected ids in pick order. Every change goes through setIds, which emits changed only
 * when the list actually differs.
 */
#include "DesignSelection.h"

DesignSelection::DesignSelection(QObject *parent)
    : QObject(parent)
{
}

void DesignSelection::select(int id)
{
    // A negative id clears the selection.
    setIds(id < 0 ? QVector<int>() : QVector<int>{id});
}

void DesignSelection::toggle(int id)
{
    // A newly picked id goes to the end of the list, so it becomes the current object.
    QVector<int> ids = m_ids;
    if (ids.contains(id))
        ids.removeAll(id);
    else
        ids << id;
    setIds(ids);
}

void DesignSelection::setIds(const QVector<int> &ids)
{
    if (ids == m_ids)
        return;
    m_ids = ids;
    emit changed();
}

void DesignSelection::clear()
{
    setIds({});
}

void DesignSelection::forget(int id)
{
    if (!m_ids.contains(id))
        return;
    QVector<int> ids = m_ids;
    ids.removeAll(id);
    setIds(ids);
}
