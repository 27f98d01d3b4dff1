/*
 * Runs tweens in the same world as the UI and checks that their results reach the screen: a moved
 * element is drawn and hit at its new place, and a fade or colour change ends on its target.
 */
#include "UiFixture.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

namespace pw::ui::test {
namespace {

// Tweens drive UI elements through the local position and the Colorable.
class TweenedUi : public UiTest {
  protected:
    TweenedUi() { tweens = &world.addSystem(std::make_unique<TweenSystem>(world)); }
    void run(float seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.2 seconds give 12.
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) frame();
    }
    TweenSystem* tweens = nullptr;
};

TEST_F(TweenedUi, MovingTheLocalPositionMovesTheElementOnScreen) {
    GameObject& heart = element("Heart", {0, 0}, {40, 40});
    tweens->moveTo(&heart, TweenAxis::Y, 40.f, 0.1f);
    run(0.2f);
    // The centre starts at y = 640 and rises by 40.
    EXPECT_NEAR(heart.getComponent<RectTransform>()->screenRect().center().y, 680, 1e-3f);
    EXPECT_EQ(ui->hitTest(px({0, 40})), &heart);
}

TEST_F(TweenedUi, FadingATextOrAnImageChangesItsOwnColour) {
    GameObject& popup = element("Addscoreobj", {0, 0}, {100, 50}, nullptr, false);
    popup.addComponent<Text>().text = "+3";
    GameObject& icon = element("CoinIcon", {0, 100}, {50, 50});
    tweens->alphaTo(&popup, 0.f, 0.5f);
    tweens->colorTo(&icon, {0, 1, 0, 1}, 0.5f);
    // Outlasts the half-second tweens, so both have ended.
    run(0.6f);
    EXPECT_EQ(popup.getComponent<Text>()->color().a, 0.f);
    EXPECT_EQ(icon.getComponent<Image>()->color(), glm::vec4(0, 1, 0, 1));
}

}  // namespace
}  // namespace pw::ui::test
