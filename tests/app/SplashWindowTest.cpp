/*
 * Checks that the splash stays 240x180 on a large screen and shrinks on small ones, and that the
 * rendered image carries cyan text in its lower-left corner.
 */
#include "SplashWindow.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(SplashWindow, SizeFollowsSmallScreens)
{
    const struct {
        QSize screen;
        QSize splash;
    } cases[] = {
        {{1024, 768}, {240, 180}},
        {{240, 320}, {240, 180}},
        {{120, 160}, {120, 90}},     // half width: half size
        {{240, 100}, {75, 56}},      // width scale too tall: by height (100 / 320)
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplashWindow::sizeFor(c.screen), c.splash) << c.screen.width() << "x" << c.screen.height();
}

TEST(SplashWindow, VersionTextIsDrawnInCyanAtTheLowerLeft)
{
    const QImage image = SplashWindow::render(1.0);
    ASSERT_EQ(image.size(), QSize(240, 180));
    int cyan = 0;
    // Only the bottom 13 rows of the left 60 columns are scanned; a pixel counts as cyan when red
    // is under 60 and green and blue are over 200, and more than five such pixels must be found.
    for (int y = 180 - 13; y < 180; ++y) {
        for (int x = 0; x < 60; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() < 60 && c.green() > 200 && c.blue() > 200)
                ++cyan;
        }
    }
    EXPECT_GT(cyan, 5);
}

} // namespace
