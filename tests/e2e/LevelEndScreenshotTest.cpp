// The screens after an attempt drawn offscreen by the real app, as a player
// reaches them: the treasure box opening, the reward screen, the level-
// complete screen, the revive offer mid-countdown and the failed screen.
// Each picture is checked for what must be seen (the screen is not empty,
// its main button is drawn where it is). Set PINWHEEL_KEEP_SCREENSHOTS to a
// folder to keep the pictures, and PINWHEEL_SCREENSHOT_SIZES to window sizes
// ("720x1280,1280x720") to draw them at those sizes too.
#include "support/PlayThrough.h"

#include "engine/render/Capture.h"
#include "engine/render/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CoreFixtures.h"
#include "game/core/Keys.h"
#include "game/core/SavedState.h"
#include "game/meta/TreasureBoxAnimator.h"

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> sizes() {
    std::vector<std::string> out{"360x640"};
    if (const char* extra = std::getenv("PINWHEEL_SCREENSHOT_SIZES")) {
        std::stringstream list(extra);
        for (std::string size; std::getline(list, size, ',');) out.push_back(size);
    }
    return out;
}

/// How many distinct colours (to 1/16 a channel) the picture has: an empty
/// or flat screen has a handful.
size_t colours(const pw::Image& img) {
    std::set<int> seen;
    for (int y = 0; y < img.height; y += 3)
        for (int x = 0; x < img.width; x += 3) {
            const uint8_t* p = img.pixel(x, y);
            seen.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
        }
    return seen.size();
}

/// The colour of a button near its left end, clear of its icon and word.
glm::ivec3 middleOf(const pw::Image& img, pw::GameObject& button) {
    const pw::ui::Rect r = button.getComponent<pw::ui::RectTransform>()->screenRect();
    const glm::vec2 at{r.min.x + r.size().x * 0.1f, r.center().y};
    const uint8_t* p = img.pixel(int(at.x), img.height - 1 - int(at.y));
    return {p[0], p[1], p[2]};
}

struct Shots {
    std::string size;
    void take(const std::string& name, const char* button = nullptr, pw::World* world = nullptr) {
        SCOPED_TRACE(name);
        const pw::Image img = pw::captureScreen();
        ASSERT_GT(img.width, 0);
        if (const char* keep = std::getenv("PINWHEEL_KEEP_SCREENSHOTS")) {
            EXPECT_TRUE(pw::writePngAtomic(img, (fs::path(keep) / (name + "-" + size + ".png")).string()));
        }
        EXPECT_GT(colours(img), 40u) << "not an empty screen";
        if (!button) return;
        pw::GameObject* b = world->find(button);
        ASSERT_NE(b, nullptr) << button;
        const glm::ivec3 c = middleOf(img, *b);
        // The primary buttons are warm orange: much more red than blue.
        EXPECT_GT(c.r - c.b, 80) << button << " is drawn in its place: " << c.r << "," << c.g << "," << c.b;
    }
};

}  // namespace

TEST(LevelEndScreenshots, EveryScreenAfterAnAttemptIsDrawnWithItsButtons) {
    for (const std::string& size : sizes()) {
        SCOPED_TRACE(size);
        coretest::TempFolder folder;
        pwtest::PlayThrough run(folder.file("data"), false, size);
        ASSERT_TRUE(run.app->platform().hasGraphics());
        Shots shots{size};
        run.startAt(1);
        SavedState::set(Keys::ProbabilityOfItems, 3);  // this box a diamond, the next a painting part

        run.botPlays = true;
        ASSERT_TRUE(run.runUntil(
            [&] {
                pw::GameObject* box = run.world().find("TreasureBox(Clone)");
                return box && box->getComponent<TreasureBoxAnimator>()->Reward;
            },
            120));
        run.botPlays = false;
        run.seconds(0.25f);
        shots.take("treasure-box");
        ASSERT_TRUE(run.runUntil([&] { return run.shown(run.screens().Reward); }, 2));
        run.seconds(0.8f);
        shots.take("reward-diamond");
        ASSERT_TRUE(run.runUntil([&] { return run.shown(run.screens().LevelSuccess); }, 5));
        run.seconds(0.6f);
        shots.take("level-complete", "LevelSuccess/Content/Buttons/NextLevel", &run.world());
        ASSERT_TRUE(run.tap("NextLevel"));
        run.seconds(1.2f);
        shots.take("next-level");
        ASSERT_TRUE(run.waitForNewAttempt());

        // Level 2: its box gives a painting part.
        run.botPlays = true;
        ASSERT_TRUE(run.runUntil([&] { return run.shown(run.screens().Reward); }, 120));
        run.botPlays = false;
        run.seconds(0.8f);
        shots.take("reward-painting", "Reward/Collect", &run.world());
        ASSERT_TRUE(run.tap("Collect"));
        ASSERT_TRUE(run.runUntil([&] { return run.shown(run.screens().LevelSuccess); }, 1));
        ASSERT_TRUE(run.tap("NextLevel"));
        ASSERT_TRUE(run.waitForNewAttempt());

        // Level 3: the revive offer, then the failed screen.
        ASSERT_TRUE(run.landUntilPinned(int(WheelController::Instance->_Parts.size()) / 2));
        ASSERT_TRUE(run.missUntilTheAttemptEnds());
        ASSERT_TRUE(run.shown(run.screens().Revive));
        run.seconds(1.6f);
        shots.take("revive", "Revive/Content/Buttons/WatchVideo", &run.world());
        ASSERT_TRUE(run.tap("Close"));
        ASSERT_TRUE(run.runUntil([&] { return run.shown(run.screens().Levelfailed); }, 1));
        run.seconds(0.6f);
        shots.take("level-failed", "Levelfailed/Content/Buttons/Retry", &run.world());
    }
}
