// The word of praise over the play field: one of its texts, rising and
// fading for a second, then gone.
#include "engine/object/World.h"
#include "engine/time/Random.h"
#include "engine/ui/Text.h"
#include "game/meta/RewardTextHandler.h"
#include "game/scenes/RewardTemplates.h"

#include <gtest/gtest.h>

#include <algorithm>

// Runs the pop-up alone in a bare world, stepped by hand at 60 frames a second, so that its
// height, fade and end follow from the number of frames. It is held through a handle because it
// destroys itself, and the handle then turns empty.
TEST(RewardText, ShowsOneOfItsTextsRisesFadesAndIsGoneAfterASecond) {
    pw::World world;
    pw::Random::seed(5);
    const playscene::RewardTemplates t = playscene::buildRewardTemplates(world);
    pw::Handle<pw::GameObject> popup(&world.instantiate(*t.rewardTextPopUp));
    auto* handler = popup->getComponent<RewardTextHandler>();
    pw::ui::Text& text = *handler->RewardText;
    world.runFrame(1 / 60.f);
    const auto& texts = handler->_RewardTexts;
    EXPECT_NE(std::find(texts.begin(), texts.end(), text.text), texts.end()) << text.text;
    const float y0 = text.transform().localPosition().y;
    for (int i = 0; i < 30; ++i) world.runFrame(1 / 60.f);
    // Thirty frames at ten units each make 300, and half of the second leaves half of the opacity.
    EXPECT_NEAR(text.transform().localPosition().y - y0, 300.f, 1.f) << "ten units a frame";
    EXPECT_NEAR(text.color().a, 0.5f, 0.03f);
    // 1 + 30 + 29 frames make 60, at which the pop-up must still be there; up to three more allow
    // for rounding in the summed frame times.
    for (int i = 0; i < 29 && popup; ++i) world.runFrame(1 / 60.f);
    EXPECT_TRUE(popup);
    for (int i = 0; i < 3 && popup; ++i) world.runFrame(1 / 60.f);
    EXPECT_FALSE(popup);
}
