/*
 * A one-column, single-selection table list that paints a grey placeholder text in its viewport
 * whenever it has no top-level items.
 */
#include "TableListWidget.h"

#include <QPainter>

TableListWidget::TableListWidget(QWidget *parent)
    : QTreeWidget(parent)
    , m_emptyText(QStringLiteral("No Tables"))
{
    setColumnCount(1);
    setHeaderLabels({QStringLiteral("Table")});
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Items are renamed only through the edit key, never by clicking or double-clicking.
    setEditTriggers(QAbstractItemView::EditKeyPressed);
}

void TableListWidget::paintEvent(QPaintEvent *event)
{
    // The base class paints first, so the placeholder lands on the empty viewport.
    QTreeWidget::paintEvent(event);
    if (topLevelItemCount() > 0)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    // The text sits 8 pixels below the viewport's top, in the palette's disabled text colour.
    painter.drawText(viewport()->rect().adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop, m_emptyText);
}
