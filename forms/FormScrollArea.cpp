/*
 * A QScrollArea whose scroll steps are set again after every resize and layout request. Each
 * resize also emits resized().
 */
#include "FormScrollArea.h"

#include <QEvent>
#include <QScrollBar>

FormScrollArea::FormScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
    // The inner widget keeps its own size; the form sizes its surface itself.
    setWidgetResizable(false);
    setFrameShape(QFrame::NoFrame);
}

void FormScrollArea::applySteps()
{
    verticalScrollBar()->setSingleStep(10);
    // Half the viewport, at least 1: a 301-pixel viewport pages by 150.
    verticalScrollBar()->setPageStep(qMax(1, viewport()->height() / 2));
}

bool FormScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    const bool result = QScrollArea::eventFilter(watched, event);
    if (event->type() == QEvent::Resize)
        applySteps();
    return result;
}

bool FormScrollArea::event(QEvent *event)
{
    const bool result = QScrollArea::event(event);
    if (event->type() == QEvent::LayoutRequest)
        applySteps();
    return result;
}

void FormScrollArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    emit resized();
    applySteps();
}
