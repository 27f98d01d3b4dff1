/*
 * Checks the arithmetic that turns anchors, pivot, size and position into rectangles, and the
 * canvas scale that takes those to the screen. Values are set on a RectTransform or the canvas and
 * read straight back with no frame() call, so the results must follow from the current fields.
 * Expected numbers rest on a 720 × 1280 reference canvas, whose centre is (360, 640).
 */
#include "UiFixture.h"

#include "engine/ui/Canvas.h"

#include <cmath>

namespace pw::ui::test {
namespace {

using RectTransformMath = UiTest;

struct RectCase {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
    Rect expected;  // in canvas units; the parent is 400 × 200 with its bottom-left at (100, 300)
};

TEST_F(RectTransformMath, AnchorsPivotAndPositionPlaceTheRectangle) {
    // The size is the anchors' span of the parent plus sizeDelta: stretched with insets, 400 - 20
    // by 200 - 40. The pivot lands at the point its own fraction marks between the anchors, moved
    // by the position. With the pivot off centre that point is (200, 100) in the parent, so the
    // left edge is 200 - 0.25 × 40 = 190 and the bottom 100 - 0.75 × 20 = 85, then (100, 300) is
    // added.
    const RectCase cases[] = {
        {"centred point anchor",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {40, 20},
         {0, 0},
         {{280, 390}, {320, 410}}},
        {"bottom-left corner, pivot bottom-left",
         {0, 0},
         {0, 0},
         {0, 0},
         {40, 20},
         {10, 5},
         {{110, 305}, {150, 325}}},
        {"top-right corner, pivot top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {40, 20},
         {-10, -5},
         {{450, 475}, {490, 495}}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {{110, 320}, {490, 480}}},
        {"stretched width, pivot left",
         {0, 0.5f},
         {1, 0.5f},
         {0, 0.5f},
         {0, 50},
         {0, 30},
         {{100, 405}, {500, 455}}},
        {"pivot off centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.25f, 0.75f},
         {40, 20},
         {0, 0},
         {{290, 385}, {330, 405}}},
    };
    GameObject& parent = element("Parent", {0, 0}, {400, 200}, nullptr, false);
    auto& prt = *parent.getComponent<RectTransform>();
    // Anchor and pivot both go to the bottom-left, which makes the position below the parent's
    // corner on the canvas.
    prt.setAnchor({0, 0});
    prt.pivot = {0, 0};
    prt.setAnchoredPosition({100, 300});
    GameObject& child = element("Child", {0, 0}, {0, 0}, &parent, false);
    auto& rt = *child.getComponent<RectTransform>();
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.what);
        // One child serves every case, so each case sets all five values and inherits nothing from
        // the one before.
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.sizeDelta = c.sizeDelta;
        rt.setAnchoredPosition(c.position);
        const Rect r = rt.canvasRect();
        EXPECT_NEAR(r.min.x, c.expected.min.x, 1e-3f);
        EXPECT_NEAR(r.min.y, c.expected.min.y, 1e-3f);
        EXPECT_NEAR(r.max.x, c.expected.max.x, 1e-3f);
        EXPECT_NEAR(r.max.y, c.expected.max.y, 1e-3f);
    }
}

TEST_F(RectTransformMath, LocalPositionIsTheAnchoredPositionSoMovesShowOnScreen) {
    GameObject& g = element("Moved", {0, 0}, {100, 50});
    // The z of 7 has no counterpart in the anchored position and must not disturb x or y.
    g.transform().setLocalPosition({30, -40, 7});
    EXPECT_EQ(g.getComponent<RectTransform>()->anchoredPosition(), glm::vec2(30, -40));
    const Rect r = g.getComponent<RectTransform>()->screenRect();
    EXPECT_NEAR(r.min.x, 360 + 30 - 50, 1e-3f);
    EXPECT_NEAR(r.min.y, 640 - 40 - 25, 1e-3f);
}

TEST_F(RectTransformMath, ScaleAndRotationApplyAboutThePivot) {
    GameObject& g = element("Scaled", {0, 0}, {100, 50});
    auto& rt = *g.getComponent<RectTransform>();
    rt.pivot = {0, 0};
    g.transform().setLocalScale({2, 0.5f, 1});
    Rect r = rt.canvasRect();
    EXPECT_NEAR(r.min.x, 360, 1e-3f);  // the pivot (bottom-left) stays where anchoring put it
    EXPECT_NEAR(r.max.x, 560, 1e-3f);
    EXPECT_NEAR(r.min.y, 640, 1e-3f);
    EXPECT_NEAR(r.max.y, 665, 1e-3f);
    // Scale is undone first, so the turn is judged alone: the far corner (100, 50) goes to (-50,
    // 100) from the pivot.
    g.transform().setLocalScale({1, 1, 1});
    g.transform().setLocalEulerAngles({0, 0, 90});
    r = rt.canvasRect();  // turned a quarter anticlockwise about the bottom-left corner
    EXPECT_NEAR(r.min.x, 310, 1e-3f);
    EXPECT_NEAR(r.max.x, 360, 1e-3f);
    EXPECT_NEAR(r.min.y, 640, 1e-3f);
    EXPECT_NEAR(r.max.y, 740, 1e-3f);
}

TEST_F(RectTransformMath, CanvasScalesToTheScreenMatchingWidthAndHeightEqually) {
    struct ScaleCase {
        glm::vec2 screen;
        float scale;
    };
    // The scale is the geometric mean of the two ratios to the reference. At 1440 × 1280 these are
    // 2 and 1, giving the square root of 2 rather than their average, 1.5.
    const ScaleCase cases[] = {
        {{720, 1280}, 1.f},
        {{1080, 1920}, 1.5f},
        {{360, 640}, 0.5f},
        {{1440, 1280}, std::sqrt(2.f)},  // twice as wide: half of a doubling
        {{720, 2560}, std::sqrt(2.f)},
    };
    GameObject& g = element("Box", {0, 0}, {100, 100});
    for (const ScaleCase& c : cases) {
        world.input().setScreenSize(c.screen);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        // The box stays centred and scales with the canvas.
        const Rect r = g.getComponent<RectTransform>()->screenRect();
        EXPECT_NEAR(r.center().x, c.screen.x / 2, 1e-2f);
        EXPECT_NEAR(r.center().y, c.screen.y / 2, 1e-2f);
        EXPECT_NEAR(r.size().x, 100 * c.scale, 1e-2f);
    }
}

TEST_F(RectTransformMath, AFittingCanvasKeepsTheWholeReferenceOnScreen) {
    canvas->fitInside = true;
    const struct {
        glm::vec2 screen;
        // The smaller of the two ratios wins: 1280 × 720 gives 1.78 and 0.5625, so the height
        // decides and the canvas becomes about 2276 × 1280. Neither side may fall below the
        // reference.
        float scale;
    } cases[] = {{{720, 1280}, 1}, {{1280, 720}, 0.5625f}, {{960, 1280}, 1}, {{720, 2560}, 1}, {{360, 1280}, 0.5f}};
    for (const auto& c : cases) {
        world.input().setScreenSize(c.screen);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
        EXPECT_GE(canvas->size().x, 720 - 1e-2f);
        EXPECT_GE(canvas->size().y, 1280 - 1e-2f);
    }
}

TEST_F(RectTransformMath, StretchWithInsetsAndSetSize) {
    GameObject& g = element("Panel", {0, 0}, {0, 0}, nullptr, false);
    auto& rt = *g.getComponent<RectTransform>();
    // A lopsided pivot, to show that the insets hold wherever the pivot is.
    rt.pivot = {0.3f, 0.8f};
    // The first pair insets left and bottom, the second right and top: 720 - 30 = 690 and 1280 -
    // 40 = 1240.
    rt.stretch({10, 20}, {30, 40});
    Rect r = rt.canvasRect();
    EXPECT_NEAR(r.min.x, 10, 1e-3f);
    EXPECT_NEAR(r.min.y, 20, 1e-3f);
    EXPECT_NEAR(r.max.x, 690, 1e-3f);
    EXPECT_NEAR(r.max.y, 1240, 1e-3f);
    rt.setSize({100, 100});
    EXPECT_NEAR(rt.size().x, 100, 1e-3f);
    EXPECT_NEAR(rt.size().y, 100, 1e-3f);
}

}  // namespace
}  // namespace pw::ui::test
