/*
 * Draws the splash picture in code rather than loading an image, at a scale chosen from the
 * primary screen's size. render paints the picture and version text into an image. paintEvent
 * draws that image at the window's scale, and icon crops a square out of a double-size rendering.
 * scaleFor and sizeFor are pure functions of a screen size, so they can be used without a window.
 */
#include "SplashWindow.h"

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>

namespace {
// The picture is designed at 240 x 180; a screen 320 high is the reference for height-limited
// scaling.
constexpr int kWidth = 240;
constexpr int kHeight = 180;
constexpr int kScreenHeight = 320;

// Every coordinate is in design units times unit (area width / 240), so the layout keeps its
// proportions at any scale.
void drawPicture(QPainter &painter, const QRectF &area)
{
    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setColorAt(0, QColor(20, 40, 90));
    sky.setColorAt(1, QColor(5, 10, 30));
    painter.fillRect(area, sky);

    // A stack of three discs: a database, drawn small in the upper middle.
    const double unit = area.width() / kWidth;
    // The top disc: 56 by 16 units, centred horizontally, 28 units from the top; the other two sit
    // 16 and 32 units below it.
    const QRectF disc(area.center().x() - 28 * unit, 28 * unit, 56 * unit, 16 * unit);
    painter.setPen(QPen(QColor(190, 220, 255), 1.5 * unit));
    // The lowest disc is drawn first so each higher one overlaps the one beneath it.
    for (int i = 2; i >= 0; --i) {
        const QRectF top = disc.translated(0, i * 16 * unit);
        QPainterPath body;
        body.moveTo(top.left(), top.center().y());
        body.lineTo(top.left(), top.center().y() + 12 * unit);
        // The arc is the lower half of the ellipse moved down 12 units, closing each disc's side
        // walls at the bottom.
        body.arcTo(top.translated(0, 12 * unit), 180, 180);
        body.lineTo(top.right(), top.center().y());
        painter.fillPath(body, QColor(60, 110, 190));
        painter.drawPath(body);
        painter.setBrush(QColor(90, 150, 230));
        painter.drawEllipse(top);
        painter.setBrush(Qt::NoBrush);
    }

    QFont title = painter.font();
    // The pixel size is truncated to an int, so at small scales the title can round down.
    title.setPixelSize(int(26 * unit));
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 100 * unit, area.width(), 34 * unit), Qt::AlignCenter, QStringLiteral("Dorvane"));
    QFont subtitle = title;
    subtitle.setPixelSize(int(10 * unit));
    subtitle.setBold(false);
    painter.setFont(subtitle);
    painter.setPen(QColor(170, 190, 220));
    painter.drawText(QRectF(0, 132 * unit, area.width(), 16 * unit), Qt::AlignCenter,
                     QStringLiteral("your tables, queries and forms"));
}

// The font size is a fixed 7 points and does not follow the scale; only the text's position
// scales.
void drawVersion(QPainter &painter, const QRectF &area, double scale)
{
    QFont font = painter.font();
    font.setPointSize(7);
    font.setBold(false);
    painter.setFont(font);
    painter.setPen(QColor(0, 255, 255));
    painter.setBackgroundMode(Qt::TransparentMode);
    const QRectF textArea(3 * scale, area.height() - 13 * scale, area.width() - 3 * scale, 13 * scale);
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("ver:3.1"));
}
} // namespace

SplashWindow::SplashWindow(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // With no screen the reference 240 x 320 is assumed, which gives scale 1.
    const QSize screenSize = screen ? screen->size() : QSize(kWidth, kScreenHeight);
    m_scale = scaleFor(screenSize);
    setFixedSize(sizeFor(screenSize));
    if (screen)
        move(screen->geometry().center() - rect().center());
}

// For example, on 200 x 300 the width gives 0.833, and 180 times 0.833 is 150, which fits, so
// 0.833 is returned. On 240 x 100 the first test fails, the width gives 1.0, and 180 does not fit
// in 100, so 100 / 320 = 0.3125 is returned.
double SplashWindow::scaleFor(const QSize &screen)
{
    if (screen.width() >= kWidth && screen.height() >= kScreenHeight)
        return 1.0;
    // A zero or negative side would make a zero or negative scale, so it falls back to 1.
    if (screen.width() <= 0 || screen.height() <= 0)
        return 1.0;
    const double byWidth = double(screen.width()) / kWidth;
    if (kHeight * byWidth > screen.height())
        return double(screen.height()) / kScreenHeight;
    return byWidth;
}

QSize SplashWindow::sizeFor(const QSize &screen)
{
    const double scale = scaleFor(screen);
    return QSize(qRound(kWidth * scale), qRound(kHeight * scale));
}

QImage SplashWindow::render(double scale)
{
    // The image is opaque RGB32; drawPicture fills all of it with the gradient, so no pixel is
    // left undefined.
    QImage image(QSize(qRound(kWidth * scale), qRound(kHeight * scale)), QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(QPointF(0, 0), QSizeF(image.size()));
    drawPicture(painter, area);
    drawVersion(painter, area, scale);
    return image;
}

QIcon SplashWindow::icon()
{
    // At scale 2 the image is 480 x 360, and the 144-pixel square at (168, 44) encloses the disc
    // stack, which spans x 184 to 296 and y 56 to 176.
    return QIcon(QPixmap::fromImage(render(2.0).copy(QRect(168, 44, 144, 144))));
}

void SplashWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The whole picture is rendered again on every paint at the scale fixed in the constructor.
    painter.drawImage(0, 0, render(m_scale));
}
