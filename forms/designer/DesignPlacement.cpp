/*
 * Keeps the snap step and the last cascaded place, and does the arithmetic the surface uses to
 * place, move and resize rectangles. The snap step is clamped to 1..19 on every read, write and
 * set. The static helpers take the step as a parameter, while place, moved and resized use the
 * instance's step.
 */
#include "DesignPlacement.h"

#include "SettingsKey.h"

namespace {
const QString kGroup = QStringLiteral("FormView");
const QString kSnapValue = QStringLiteral("SnapVal");
} // namespace

int DesignPlacement::storedSnapStep()
{
    SettingsKey key(kGroup);
    // A missing setting reads as 5, and a stored 25 is clamped to 19.
    return qBound(kMinStep, key.readNumber(kSnapValue, kStepMedium), kMaxStep);
}

void DesignPlacement::storeSnapStep(int step)
{
    SettingsKey key(kGroup);
    key.writeNumber(kSnapValue, qBound(kMinStep, step, kMaxStep));
}

void DesignPlacement::setSnapStep(int step)
{
    m_step = qBound(kMinStep, step, kMaxStep);
}

int DesignPlacement::snap(int value, int step)
{
    // A step of 1 or less leaves the value as it is; this is what the None setting gives.
    if (step <= 1)
        return value;
    // The double modulo keeps the remainder in 0..step-1 for negative values too. For -3 with step
    // 5, -3 % 5 is -3, adding 5 and taking % 5 again gives 2, so below is -5.
    const int below = value - ((value % step) + step) % step;
    const int remainder = value - below;
    // Step 5: 12 gives below 10 and remainder 2, and 4 < 5, so 10; 13 gives remainder 3, and 6 is
    // not < 5, so 15. An exact half, as 4 with step 8, rounds up.
    return remainder * 2 < step ? below : below + step;
}

QRect DesignPlacement::snapped(const QRect &rect, int step)
{
    const int left = snap(rect.x(), step);
    const int top = snap(rect.y(), step);
    const int right = snap(rect.x() + rect.width(), step);
    const int bottom = snap(rect.y() + rect.height(), step);
    // Width and height stay at least 1, since two edges may snap to the same line.
    return QRect(left, top, qMax(1, right - left), qMax(1, bottom - top));
}

QRect DesignPlacement::fitted(const QRect &rect, const QSize &form)
{
    QRect r = rect;
    // Right and bottom are checked before left and top, so a rectangle larger than the form ends
    // at the left and top edges.
    if (r.x() + r.width() > form.width())
        r.moveLeft(form.width() - r.width());
    if (r.y() + r.height() > form.height())
        r.moveTop(form.height() - r.height());
    if (r.x() < 0)
        r.moveLeft(0);
    if (r.y() < 0)
        r.moveTop(0);
    return r;
}

QRect DesignPlacement::place(const QSize &size, const QRect &visible, const QSize &form)
{
    if (m_centreNext) {
        m_centreNext = false;
        // The centred place is snapped, and the cascade position m_last is left as it was.
        const QRect centred(visible.x() + (visible.width() - size.width()) / 2,
                            visible.y() + (visible.height() - size.height()) / 2, size.width(), size.height());
        return snapped(centred, m_step);
    }
    // Only the top-left of the last placement is kept, and the new size replaces its size. With
    // nothing placed yet, the cascade starts from the corner of the visible part.
    const QRect last = m_last.isNull() ? QRect(QPoint(0, 0), size) : QRect(m_last.topLeft(), size);
    const QRect next = fitted(last.translated(kCascadeStep, kCascadeStep).translated(visible.topLeft()), form);
    // Stored relative to the visible part, so after scrolling the next cascade step still lands in
    // view. Last (10,10) with the visible part at (0,100) gives (20,110) and stores (20,10).
    m_last = next.translated(-visible.topLeft());
    return next;
}

QVector<QRect> DesignPlacement::moved(const QVector<QRect> &rects, int anchor, const QPoint &delta,
                                      const QSize &form) const
{
    if (rects.isEmpty())
        return rects;
    const QRect &a = rects.value(anchor, rects.first());
    // Only the anchor's new top-left is snapped; the other rectangles keep their offsets to it.
    QPoint d(snap(a.x() + delta.x(), m_step) - a.x(), snap(a.y() + delta.y(), m_step) - a.y());
    // The block as a whole stays inside the form.
    QRect block;
    for (const QRect &r : rects)
        block = block.isNull() ? r : block.united(r);
    // The move is held so the united block stays between 0 and the form's edge. The qMin and qMax
    // with 0 keep the range valid if the block already sticks out, so it is never pushed further
    // out.
    d.setX(qBound(qMin(0, -block.x()), d.x(), qMax(0, form.width() - (block.x() + block.width()))));
    d.setY(qBound(qMin(0, -block.y()), d.y(), qMax(0, form.height() - (block.y() + block.height()))));
    QVector<QRect> out;
    for (const QRect &r : rects)
        out << r.translated(d);
    return out;
}

QRect DesignPlacement::resized(const QRect &rect, int edges, const QPoint &delta, const QSize &form) const
{
    int left = rect.x();
    int top = rect.y();
    int right = rect.x() + rect.width();
    int bottom = rect.y() + rect.height();
    if (edges & Left)
        left = qBound(0, snap(left + delta.x(), m_step), right - kMinSize);
    if (edges & Right)
        right = qBound(left + kMinSize, snap(right + delta.x(), m_step), qMax(left + kMinSize, form.width()));
    if (edges & Top)
        top = qBound(0, snap(top + delta.y(), m_step), bottom - kMinSize);
    if (edges & Bottom)
        bottom = qBound(top + kMinSize, snap(bottom + delta.y(), m_step), qMax(top + kMinSize, form.height()));
    return QRect(left, top, right - left, bottom - top);
}
