#pragma once

#include <QIcon>
#include <QSize>
#include <QWidget>

// The window shown while the program starts: Dorvane's picture with "ver:3.1" in its
// lower-left corner, sized for small screens.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget *parent = nullptr);

    // 240 x 180 on a screen of at least 240 x 320; on a smaller one scaled by the width
    // (or by the height when the width's scale would not fit).
    static double scaleFor(const QSize &screen);
    static QSize sizeFor(const QSize &screen);
    // The whole picture at the given scale, text included.
    static QImage render(double scale);
    // The program's window icon: the picture's database, cut out.
    static QIcon icon();

    double scale() const { return m_scale; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_scale = 1.0;
};
