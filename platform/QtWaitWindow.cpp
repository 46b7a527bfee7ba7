#include "QtWaitWindow.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QtWaitWindow::QtWaitWindow(const QString &caption, const QString &text, QWidget *parent)
{
    auto *window = new QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->setModal(false);
    window->setWindowTitle(caption);
    m_label = new QLabel(text, window);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setMinimumWidth(220);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->addWidget(m_label);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), window);
    m_cancel->hide();
    QObject::connect(m_cancel, &QPushButton::clicked, window, [this] { m_cancelled = true; });
    layout->addWidget(m_cancel, 0, Qt::AlignCenter);
    m_window = window;
    window->show();
    window->raise();
    refresh();
}

QtWaitWindow::~QtWaitWindow()
{
    delete m_window.data();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtWaitWindow::setCaption(const QString &caption)
{
    if (!m_window)
        return;
    m_window->setWindowTitle(caption);
    refresh();
}

void QtWaitWindow::setText(const QString &text)
{
    if (!m_window)
        return;
    m_label->setText(text);
    refresh();
}

QString QtWaitWindow::text() const
{
    return m_window ? m_label->text() : QString();
}

void QtWaitWindow::setCancellable(bool cancellable)
{
    if (!m_window)
        return;
    // Modal, the window lets the Cancel click through while the rest of the program
    // keeps waiting for the work to end.
    m_window->hide();
    m_window->setWindowModality(cancellable ? Qt::ApplicationModal : Qt::NonModal);
    m_cancel->setVisible(cancellable);
    m_window->show();
    refresh();
}

bool QtWaitWindow::cancelRequested()
{
    if (m_window && m_cancel->isVisible())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return m_cancelled;
}

void QtWaitWindow::refresh()
{
    m_window->adjustSize();
    m_window->repaint();
    // Let the window system show the change; the user's input waits until the work ends
    // (a cancellable window takes its clicks in cancelRequested).
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
