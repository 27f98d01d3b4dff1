// Taps and the display's controls: a tap on a control is the control's,
// a tap on the open play area throws.
#include "PlayFixture.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

using namespace playtest;

TEST(TapOverUi, ATapOnAControlDoesNotThrowAndOneOnThePlayAreaDoes) {
    PlayScene play;
    play.world.addSystem(std::make_unique<pw::ui::UiSystem>(play.world));
    play.start(levelOf({ordinaryWheel(2)}));
    ASSERT_TRUE(play.ready());
    pw::GameObject* pin = play.flow().waitingPin();

    // A control low on the screen, below the throwing line.
    pw::GameObject* indicators = play.hud().PinsIndiacatorHolder.get();
    ASSERT_NE(indicators, nullptr);
    ASSERT_GT(indicators->transform().childCount(), 0);
    auto* rect = indicators->transform().child(0)->gameObject().getComponent<pw::ui::RectTransform>();
    ASSERT_NE(rect, nullptr);
    const glm::vec2 onControl = rect->screenPosition();
    ASSERT_LT(onControl.y, 1280 / 1.3f);
    play.world.input().move(onControl);
    play.frame();
    ASSERT_TRUE(pw::ui::UiSystem::find()->pointerOverUi());
    play.tapAt(onControl);
    EXPECT_FALSE(pin->getComponent<PinHandler>()->enabled()) << "the control had the tap";

    // The open play area throws.
    play.world.input().move({360, 300});
    play.frame();
    EXPECT_FALSE(pw::ui::UiSystem::find()->pointerOverUi())
        << "the play area is open: "
        << (pw::ui::UiSystem::find()->hitTest({360, 300})
                ? pw::ui::UiSystem::find()->hitTest({360, 300})->name()
                : "");
    play.world.input().press({360, 300});
    play.frame();
    EXPECT_TRUE(pin->getComponent<PinHandler>()->enabled());
}
