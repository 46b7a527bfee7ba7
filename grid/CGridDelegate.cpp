/*
 * Each cell editor is a frameless QLineEdit that is remembered in m_editor so the grid can reach
 * the open editor; destroyEditor forgets it before the base class deletes it.
 */
#include "CGridDelegate.h"

#include <QLineEdit>

CGridDelegate::CGridDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QWidget *CGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                     const QModelIndex &) const
{
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    m_editor = edit;
    return edit;
}

void CGridDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    if (editor == m_editor)
        m_editor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}
