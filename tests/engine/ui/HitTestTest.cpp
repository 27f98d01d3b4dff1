/*
 * Checks which element the UI system reports under a point and how overlapping elements are
 * ranked. Each test builds a small tree on the fixture's canvas and asks about points measured
 * from the canvas centre. No frame() call comes between a change and the query after it, so new
 * sibling orders, flags and sort orders must count at once.
 */
#include "UiFixture.h"

#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

namespace pw::ui::test {
namespace {

using HitTest = UiTest;

TEST_F(HitTest, LaterSiblingsAreOnTopAndChildrenAboveParents) {
    GameObject& back = element("Back", {0, 0}, {300, 300});
    GameObject& child = element("Child", {-100, 0}, {50, 50}, &back);
    GameObject& front = element("Front", {100, 0}, {200, 200});
    // Front reaches up to y = 100 and Back to y = 150, so y = 120 meets Back alone.
    EXPECT_EQ(ui->hitTest(px({0, 120})), &back);  // only the back panel there
    EXPECT_EQ(ui->hitTest(px({-100, 0})), &child);
    EXPECT_EQ(ui->hitTest(px({50, 0})), &front);  // both panels: the later sibling wins
    EXPECT_EQ(ui->hitTest(px({300, 300})), nullptr);
    front.transform().setAsFirstSibling();
    EXPECT_EQ(ui->hitTest(px({50, 0})), &back);
}

TEST_F(HitTest, ElementsThatAreNotTargetsInactiveOrDisabledAreSkipped) {
    GameObject& under = element("Under", {0, 0}, {300, 300});
    GameObject& over = element("Over", {0, 0}, {100, 100});
    auto& image = *over.getComponent<Image>();

    // Each switch is put back before the next is tried, so a miss has a single cause.
    image.raycastTarget = false;
    EXPECT_EQ(ui->hitTest(px({0, 0})), &under);
    image.raycastTarget = true;
    EXPECT_EQ(ui->hitTest(px({0, 0})), &over);
    image.setEnabled(false);
    EXPECT_EQ(ui->hitTest(px({0, 0})), &under);
    image.setEnabled(true);
    over.setActive(false);
    EXPECT_EQ(ui->hitTest(px({0, 0})), &under);
    over.setActive(true);
    canvasObject->setActive(false);
    EXPECT_EQ(ui->hitTest(px({0, 0})), nullptr);
}

TEST_F(HitTest, TextIsNotATargetUnlessAskedSoLabelsLeaveTheirButtonsHit) {
    GameObject& button = element("Button", {0, 0}, {200, 80});
    GameObject& label = element("Label", {0, 0}, {200, 80}, &button, false);
    label.addComponent<Text>().text = "Play";
    EXPECT_EQ(ui->hitTest(px({0, 0})), &button);
    label.getComponent<Text>()->raycastTarget = true;
    EXPECT_EQ(ui->hitTest(px({0, 0})), &label);
}

// The default canvas must rank between 5 and -1 for both expectations to hold.
TEST_F(HitTest, HigherSortOrderCanvasesAreOnTop) {
    GameObject& low = element("Low", {0, 0}, {100, 100});
    GameObject& popupCanvas = world.createObject("Popup");
    popupCanvas.addComponent<Canvas>().sortOrder = 5;
    GameObject& high = element("High", {0, 0}, {100, 100}, &popupCanvas);
    EXPECT_EQ(ui->hitTest(px({0, 0})), &high);
    popupCanvas.getComponent<Canvas>()->sortOrder = -1;
    EXPECT_EQ(ui->hitTest(px({0, 0})), &low);
}

TEST_F(HitTest, MaskedChildrenAreHitOnlyInsideTheMask) {
    GameObject& viewport = element("Viewport", {0, 0}, {200, 200}, nullptr, false);
    viewport.addComponent<RectMask>();
    GameObject& page = element("WidePage", {0, 0}, {600, 100}, &viewport);
    EXPECT_EQ(ui->hitTest(px({50, 0})), &page);
    // The page itself reaches x = 300, so only the mask, ending at x = 100, can reject this point.
    EXPECT_EQ(ui->hitTest(px({250, 0})), nullptr);  // outside the viewport
}

TEST_F(HitTest, PointerOverUiFollowsThePointer) {
    element("Pause", {300, 580}, {80, 80});
    world.input().move(px({300, 580}));
    EXPECT_TRUE(ui->pointerOverUi());
    world.input().move(px({0, -400}));
    EXPECT_FALSE(ui->pointerOverUi());
}

TEST_F(HitTest, ScaledToNothingIsNotHit) {
    GameObject& g = element("Popped", {0, 0}, {100, 100});
    g.transform().setLocalScale({0, 0, 1});
    // The query is right at the pivot, where the collapsed rectangle still has a point: a plain
    // inclusive bounds check would report a hit.
    EXPECT_EQ(ui->hitTest(px({0, 0})), nullptr);
}

}  // namespace
}  // namespace pw::ui::test
