#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

#include <QLineEdit>

// The in-place editor of the grid: a line edit whose text and selection the grid can
// read and set while it is open.
class CGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CGridDelegate(QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;
    QLineEdit *editor() const { return m_editor; }

private:
    mutable QPointer<QLineEdit> m_editor;
};
