/*
 * Tests DesignPlacement's geometry: grid snapping, where new objects go, block moves and handle
 * resizes, each kept inside the form's size, and the snap step kept in settings. A new object
 * cascades 10 pixels from the previous placement, relative to the visible part of the form. After
 * setCentreNext, it is instead centred once, on the grid. A move snaps one anchor rectangle and
 * carries the rest of the block by the same offset.
 */
#include "DesignPlacement.h"
#include "SettingsKey.h"

#include <gtest/gtest.h>

TEST(DesignPlacement, SnapRoundsToTheNearestMultipleWithHalfAStepGoingUp)
{
    struct Case {
        int value, step, expected;
    };
    const Case cases[] = {
        {0, 8, 0},   {3, 8, 0},   {4, 8, 8},    {11, 8, 8},   {12, 8, 16}, {16, 8, 16},
        {2, 5, 0},   {3, 5, 5},   {-3, 8, 0},   {-5, 8, -8},  {7, 1, 7},   {7, 0, 7},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DesignPlacement::snap(c.value, c.step), c.expected) << c.value << " step " << c.step;
}

TEST(DesignPlacement, CentredObjectHasEveryEdgeOnTheGrid)
{
    DesignPlacement placement;
    placement.setSnapStep(DesignPlacement::kStepLarge);
    placement.setCentreNext(true);
    const QRect visible(0, 37, 241, 299);
    // A 51 by 19 object is off the grid, so the size itself must change to bring every edge onto a
    // multiple of 8.
    const QRect r = placement.place(QSize(51, 19), visible, QSize(241, 2185));
    for (int edge : {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()})
        EXPECT_EQ(edge % 8, 0) << edge;
    // Near the middle of what is shown, and the next add cascades again.
    EXPECT_NEAR(r.center().x(), visible.center().x(), 8);
    EXPECT_NEAR(r.center().y(), visible.center().y(), 8);
    // Centring applies only once; the flag clears after the placement.
    EXPECT_FALSE(placement.centreNext());
}

TEST(DesignPlacement, CascadeStepsTenPixelsFromTheLastPlacementWithinTheVisiblePart)
{
    DesignPlacement placement;
    const QSize form(240, 2185);
    const QSize size(51, 19);
    const QRect first = placement.place(size, QRect(0, 0, 240, 300), form);
    const QRect second = placement.place(size, QRect(0, 0, 240, 300), form);
    EXPECT_EQ(second.topLeft(), first.topLeft() + QPoint(10, 10));
    // Scrolled down, the cascade goes on relative to what is shown.
    const QRect third = placement.place(size, QRect(0, 500, 240, 300), form);
    // The visible top moved down by 500, so the cascade point moves with it: 10 for the step plus
    // 500.
    EXPECT_EQ(third.topLeft(), second.topLeft() + QPoint(10, 510));
}

TEST(DesignPlacement, CascadeStopsAtTheFormsEdges)
{
    DesignPlacement placement;
    const QSize form(100, 1000);
    QRect r;
    for (int i = 0; i < 10; ++i)
        r = placement.place(QSize(51, 19), QRect(0, 0, 100, 300), form);
    // Ten steps of 10 would pass the 100-wide form, so x stops at 49 and the size stays 51 by 19.
    EXPECT_EQ(r.x() + r.width(), 100);
    EXPECT_EQ(r.size(), QSize(51, 19));
}

TEST(DesignPlacement, BlockMovesOnTheGridAndStaysInsideTheForm)
{
    DesignPlacement placement;
    placement.setSnapStep(5);
    const QSize form(200, 1000);
    const QVector<QRect> rects{QRect(10, 10, 50, 20), QRect(100, 40, 60, 20)};
    // The anchor (the second) lands on the grid; the first keeps its distance to it.
    QVector<QRect> moved = placement.moved(rects, 1, QPoint(13, 7), form);
    // The anchor at (100,40) moved by (13,7) reaches (113,47), which snaps on the 5 grid to
    // (115,45). The resulting offset of (15,5) moves the first rectangle to (25,15).
    EXPECT_EQ(moved.at(1).topLeft(), QPoint(115, 45));
    EXPECT_EQ(moved.at(0).topLeft(), QPoint(25, 15));
    // Far to the right: the block's right edge stops at the form's width.
    moved = placement.moved(rects, 1, QPoint(500, -500), form);
    EXPECT_EQ(moved.at(1).x() + moved.at(1).width(), 200);
    // The same upward push clamps the block's top, which is the first rectangle's, to 0.
    EXPECT_EQ(moved.at(0).y(), 0);
}

TEST(DesignPlacement, ResizeMovesOnlyTheHandlesEdgesAndKeepsAMinimumSize)
{
    DesignPlacement placement;
    placement.setSnapStep(1);
    const QSize form(200, 1000);
    const QRect r(50, 50, 40, 20);
    EXPECT_EQ(placement.resized(r, DesignPlacement::Right | DesignPlacement::Bottom, QPoint(10, 5), form),
              QRect(50, 50, 50, 25));
    EXPECT_EQ(placement.resized(r, DesignPlacement::Left, QPoint(-10, 99), form), QRect(40, 50, 50, 20));
    // A shrink past the minimum stops at kMinSize, and outward drags stop at the form's right edge
    // and at its top.
    EXPECT_EQ(placement.resized(r, DesignPlacement::Left, QPoint(100, 0), form).width(), DesignPlacement::kMinSize);
    EXPECT_EQ(placement.resized(r, DesignPlacement::Right, QPoint(1000, 0), form).right() + 1, 200);
    EXPECT_EQ(placement.resized(r, DesignPlacement::Top, QPoint(0, -100), form).y(), 0);
}

TEST(DesignPlacement, StoredSnapStepIsKeptBetweenOneAndNineteen)
{
    const struct {
        int stored, read;
    } cases[] = {{0, 1}, {-4, 1}, {3, 3}, {8, 8}, {19, 19}, {25, 19}};
    for (const auto &c : cases) {
        SettingsKey(QStringLiteral("FormView")).writeNumber(QStringLiteral("SnapVal"), c.stored);
        EXPECT_EQ(DesignPlacement::storedSnapStep(), c.read) << c.stored;
    }
    // Storing clamps too, so 40 is written as 19.
    DesignPlacement::storeSnapStep(40);
    EXPECT_EQ(SettingsKey(QStringLiteral("FormView")).readNumber(QStringLiteral("SnapVal"), 0), 19);
}
