#pragma once

#include <QObject>
#include <QVector>

// What is selected in the designer: one current object, or a set of objects (in the order
// they were picked, which is the order Copy keeps). The current object is the last picked.
class DesignSelection : public QObject {
    Q_OBJECT
public:
    explicit DesignSelection(QObject *parent = nullptr);

    // -1 when nothing is selected.
    int current() const { return m_ids.isEmpty() ? -1 : m_ids.last(); }
    QVector<int> ids() const { return m_ids; }
    int size() const { return int(m_ids.size()); }
    bool isEmpty() const { return m_ids.isEmpty(); }
    bool isMultiple() const { return m_ids.size() > 1; }
    bool contains(int id) const { return m_ids.contains(id); }

    // The object alone is selected.
    void select(int id);
    // With multiple selection on: a picked object joins the set, a picked member leaves it.
    void toggle(int id);
    void setIds(const QVector<int> &ids);
    void clear();
    // The object is gone (deleted, undone).
    void forget(int id);

signals:
    void changed();

private:
    QVector<int> m_ids;
};
