#pragma once

#include <QDialog>

class QSlider;
class QSpinBox;

// "Custom Zoom": a percentage box and a slider from 40% to 300%.
class CustomZoomDialog : public QDialog {
    Q_OBJECT
public:
    explicit CustomZoomDialog(int percent, QWidget *parent = nullptr);
    int percent() const;
    void setPercent(int percent);

private:
    QSpinBox *m_box;
    QSlider *m_slider;
};
