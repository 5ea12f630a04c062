/*
 * Checks the arithmetic that places the stage and its pictures in a window: the letterbox, turns
 * about a point, and fitting a picture into a box. It is all plain numbers, with no window or SDL
 * call, and results that went through several floating-point steps are compared with a tolerance.
 */
#include "platform/desktop/geometry.h"

#include <gtest/gtest.h>

namespace keyhole {
namespace {

using desktop::Letterbox;
using desktop::Point;

TEST(LetterboxTest, FitsTheStageAndMapsPixelsBack) {
    struct Case {
        int outW, outH;
        double scale, offsetX, offsetY;
    };
    // The scale is the smaller of the two ratios, and the space left over is halved. For 1000x1000
    // that is 1000 / 1280 = 0.78125, a stage 562.5 high and 437.5 left over; half of it, 218.75,
    // is expected as the whole pixel 218.
    const Case cases[] = {
        {1280, 720, 1, 0, 0},          {2560, 1440, 2, 0, 0},  {1280, 1000, 1, 0, 140},
        {1000, 1000, 0.78125, 0, 218}, {2000, 720, 1, 360, 0},
    };
    for (const Case& c : cases) {
        const Letterbox box = Letterbox::fit(1280, 720, c.outW, c.outH);
        EXPECT_DOUBLE_EQ(box.scale, c.scale) << c.outW << "x" << c.outH;
        EXPECT_DOUBLE_EQ(box.offsetX, c.offsetX);
        EXPECT_DOUBLE_EQ(box.offsetY, c.offsetY);
        // Every stage point drawn comes back as itself.
        for (Point p : {Point{0, 0}, Point{640.5, 360.25}, Point{1279, 719}}) {
            const auto back = box.toStage(box.toPixels(p));
            ASSERT_TRUE(back);
            EXPECT_NEAR(back->x, p.x, 1e-9);
            EXPECT_NEAR(back->y, p.y, 1e-9);
        }
        // The stage's range is half open: y = 719 is still on it, 720 is not. Points in the bars
        // give no stage point rather than the nearest one.
        EXPECT_FALSE(box.toStage(box.toPixels({-1, 10})));
        EXPECT_FALSE(box.toStage(box.toPixels({10, 720})));
    }
    EXPECT_FALSE(Letterbox::fit(1280, 720, 0, 0).toStage({0, 0}));
}

TEST(AffineTest, TurnsAboutTheCentreAndComposes) {
    const auto quarter = desktop::Affine::rotation(90, {10, 10});
    const Point turned = quarter.apply({20, 10});
    EXPECT_NEAR(turned.x, 10, 1e-9);  // clockwise on a screen whose y grows downward
    EXPECT_NEAR(turned.y, 20, 1e-9);
    const Point centre = quarter.apply({10, 10});
    EXPECT_NEAR(centre.x, 10, 1e-9);
    EXPECT_NEAR(centre.y, 10, 1e-9);
    // A child turned in a turned clip: the turns add up about their own centres.
    const auto both = desktop::Affine::rotation(90, {20, 10}).then(quarter);
    const Point p = both.apply({30, 10});  // child turn: (20, 20); clip turn: (0, 20)
    EXPECT_NEAR(p.x, 0, 1e-9);
    EXPECT_NEAR(p.y, 20, 1e-9);
    const Point back = both.inverse().apply(p);
    EXPECT_NEAR(back.x, 30, 1e-9);
    EXPECT_NEAR(back.y, 10, 1e-9);
}

TEST(KeepingShapeTest, APictureKeepsItsProportionsCentredInItsBox) {
    using desktop::keepingShape;
    const struct Case {
        double width, height;  // the picture's
        Rect box;
        double slack;
        Rect expected;
    } cases[] = {
        {160, 90, {0, 0, 90, 84}, 0, {0, 16.6875, 90, 50.625}},  // wide into a square tile
        {100, 200, {10, 10, 100, 100}, 0, {35, 10, 50, 100}},    // tall
        {300, 150, {0, 0, 300, 150}, 0, {0, 0, 300, 150}},       // the box's own shape
        {201, 100, {0, 0, 200, 100}, 1, {0, 0, 200, 100}},       // off by a rounding
        {210, 100, {0, 0, 200, 100}, 1, {0, 2.380952, 200, 95.238095}},
        {0, 10, {1, 2, 3, 4}, 0, {1, 2, 3, 4}},  // no shape at all
    };
    // The first case scales by 90 / 160, giving a height of 50.625 and a margin of (84 - 50.625) /
    // 2 = 16.6875. Slack 1 lets 201x100, which would come out about 0.5 too low, fill its box, but
    // not 210x100, which misses by 4.8. A width of 0 has no proportions, so the box comes back as
    // it is.
    for (const Case& c : cases) {
        const Rect r = keepingShape(c.width, c.height, c.box, c.slack);
        EXPECT_NEAR(r.x, c.expected.x, 1e-5) << c.width << "x" << c.height;
        EXPECT_NEAR(r.y, c.expected.y, 1e-5) << c.width << "x" << c.height;
        EXPECT_NEAR(r.w, c.expected.w, 1e-5) << c.width << "x" << c.height;
        EXPECT_NEAR(r.h, c.expected.h, 1e-5) << c.width << "x" << c.height;
    }
}

}  // namespace
}  // namespace keyhole
