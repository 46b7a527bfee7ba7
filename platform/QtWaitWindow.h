#pragma once

#include "WaitWindow.h"

#include <QPointer>

class QLabel;
class QWidget;

// The "Please wait..." window: a small window without buttons that shows a caption and a
// text while work runs on the user-interface thread. It repaints at once on every change,
// since no event loop runs during the work; it closes when this object ends.
class QtWaitWindow : public WaitWindow {
public:
    QtWaitWindow(const QString &caption, const QString &text, QWidget *parent = nullptr);
    ~QtWaitWindow() override;

    void setCaption(const QString &caption) override;
    void setText(const QString &text) override;
    QString text() const override;
    void setCancellable(bool cancellable) override;
    bool cancelRequested() override;

    QWidget *window() const { return m_window; }

private:
    void refresh();

    QPointer<QWidget> m_window;
    QLabel *m_label = nullptr;
    class QPushButton *m_cancel = nullptr;
    bool m_cancelled = false;
};
