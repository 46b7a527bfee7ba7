#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>

// Where objects go on the design surface: the place of a new object (centred in the visible
// part after a tap on the surface, else cascading 10 pixels right and down from the last
// one), the snap grid, and the limits of the form for moves and sizes. All in pixels.
class DesignPlacement {
public:
    static constexpr int kNewWidth = 51;
    static constexpr int kNewHeight = 19;
    static constexpr int kCascadeStep = 10;
    static constexpr int kMinStep = 1;
    static constexpr int kMaxStep = 19;
    static constexpr int kMinSize = 3;
    // The snap menu's sizes: None, Small, Medium, Large.
    static constexpr int kStepNone = 1;
    static constexpr int kStepSmall = 3;
    static constexpr int kStepMedium = 5;
    static constexpr int kStepLarge = 8;

    // The snap step of the setting SnapVal (default 5), within 1 to 19.
    static int storedSnapStep();
    static void storeSnapStep(int step);

    int snapStep() const { return m_step; }
    void setSnapStep(int step);

    // The nearest multiple of step: a remainder of less than half a step rounds down.
    static int snap(int value, int step);
    // Each edge on the grid (left, top, right and bottom alike).
    static QRect snapped(const QRect &rect, int step);
    // Moved (not resized) to lie inside a form of that size, as far as it can.
    static QRect fitted(const QRect &rect, const QSize &form);

    // Set by every press on the surface, cleared by the next add.
    bool centreNext() const { return m_centreNext; }
    void setCentreNext(bool on) { m_centreNext = on; }

    // The rectangle of a new object of the size, visible: the shown part of the surface.
    QRect place(const QSize &size, const QRect &visible, const QSize &form);
    // The last cascaded rectangle, relative to the visible part.
    QRect lastPlacement() const { return m_last; }

    // The rectangles moved by delta as one block (snapped to the grid by the anchor's
    // top-left), kept inside the form.
    QVector<QRect> moved(const QVector<QRect> &rects, int anchor, const QPoint &delta, const QSize &form) const;
    // One rectangle with the edges that handle holds moved by delta (snapped), inside the
    // form and never smaller than kMinSize.
    enum Edge { Left = 1, Top = 2, Right = 4, Bottom = 8 };
    QRect resized(const QRect &rect, int edges, const QPoint &delta, const QSize &form) const;

private:
    int m_step = kStepMedium;
    bool m_centreNext = false;
    QRect m_last;
};
