#pragma once

#include <QScrollArea>

// The scrolling frame of a form surface: a line is 10 pixels, a page half the visible
// height. It tells when its visible part changed size, so the form can size its surface.
class FormScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit FormScrollArea(QWidget *parent = nullptr);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void resized();

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // QScrollArea sets its own steps whenever it lays out; these go on top.
    void applySteps();
};
