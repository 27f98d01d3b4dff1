// A level whose file is missing, damaged or without a wheel: the play screen
// does not stand empty; the failed card names the level and what is wrong
// with it, and "Skip Level" goes on to the next one, which plays.
#include "game/play/PlayFixture.h"

#include "engine/render/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/LevelfailedHandler.h"

#include <functional>

using namespace playtest;

namespace {

struct Case {
    const char* name;
    std::function<void(PlayScene&)> write;  // level 3 as the case has it
    const char* reason;
};

const Case kCases[] = {
    {"missing", [](PlayScene&) {}, "Its file is missing."},
    {"damaged",
     [](PlayScene&) { coretest::writeFile(definitionFile(assetsRoot(), levelAssetPath(3)), "{\"_WheelProprties\": ["); },
     "Its file is damaged."},
    {"no wheels", [](PlayScene& p) { p.writeLevel(3, levelOf({})); }, "It has no wheels."},
};

TEST(UnplayableLevel, TheFailedCardSaysWhyAndSkipLevelGoesOn) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        PlayScene play;
        play.withArt();
        play.writeLevel(4, levelOf({ordinaryWheel()}));
        c.write(play);
        Prefs::setUnlockedLevel(3);
        Prefs::setPlayedLevel(3);
        play.world.loadSceneNow(kGamePlaySceneName);
        play.seconds(0.5f);

        pw::GameObject& failed = *play.registry()._GameScreens.Levelfailed;
        ASSERT_TRUE(failed.activeSelf()) << "the screen stands empty";
        auto& handler = *failed.getComponent<LevelfailedHandler>();
        EXPECT_EQ(handler.TitleText->text, "Level 3");
        EXPECT_EQ(handler.ReasonText->text, c.reason);
        EXPECT_NE(handler.Heart->getComponent<pw::ui::Image>()->texture, pw::Assets::texture("UI/HeartEmpty"))
            << "no empty heart: no hearts were lost";
        EXPECT_FALSE(play.hud().TutorialText->activeSelf()) << "no hint to throw when nothing can be thrown";

        pw::GameObject* skip = play.world.find("SkipLevel");
        ASSERT_TRUE(skip && skip->getComponent<pw::ui::Button>()->press());
        ASSERT_TRUE(play.runUntil([&] { return play.wheel() != nullptr; }, 2)) << "the next level plays";
        EXPECT_EQ(Prefs::unlockedLevel(), 4);
        EXPECT_EQ(GameLevelState::currentLevel, 4);
        EXPECT_FALSE(play.registry()._GameScreens.Levelfailed->activeSelf());
    }
}

}  // namespace
