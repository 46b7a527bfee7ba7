#pragma once

#include <QScrollArea>

// The scrolling frame of a form surface. It tells when its visible part changed size, after
// its own scroll bars are set, so the form can size its surface and its scroll steps.
class FormScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit FormScrollArea(QWidget *parent = nullptr);

signals:
    void resized();

protected:
    void resizeEvent(QResizeEvent *event) override;
};
