// The play screen laid out at the screen shapes a player meets (9:16, 3:4,
// 16:9 and a modern phone's narrow 9:19.5 and 9:20), at levels that fill it in different ways: one wheel, the
// second of two, colours, a stack of four, a ring of obstacles, five wheels.
// Nothing of the display may overlap another part of it, and none of it may
// lie on the wheel with its stuck pins and its obstacle rings. Run headless;
// with PINWHEEL_KEEP_SCREENSHOTS set to a folder it is drawn offscreen and
// each screen is kept there as a picture.
#include "engine/object/World.h"
#include "engine/physics/Collider.h"
#include "engine/platform/App.h"
#include "engine/platform/Snapshot.h"
#include "engine/render/Camera.h"
#include "engine/render/Capture.h"
#include "engine/render/Image.h"
#include "engine/ui/Text.h"
#include "game/bot/Bot.h"
#include "game/core/GameLevelState.h"
#include "game/core/Prefs.h"
#include "game/play/Levelhandler.h"
#include "game/play/OstacleCreator.h"
#include "game/play/WheelController.h"
#include "game/core/Names.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/PlayTemplates.h"
#include "game/screens/IconTarget.h"

#include "support/InProcessApp.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;

struct Screen {
    int level;
    int wheel;  // the wheel of the level to look at, from 1
    const char* size;
};

void PrintTo(const Screen& s, std::ostream* out) {
    *out << "level " << s.level << " wheel " << s.wheel << " at " << s.size;
}

struct Box {
    const char* name;
    glm::vec4 rect;  // min x, min y, max x, max y in pixels
};

std::optional<glm::vec4> rectOf(pw::World& world, const char* name) {
    pw::GameObject* object = world.find(name);
    if (!object || !object->activeInHierarchy()) return std::nullopt;
    const nlohmann::json d = pw::describeObject(*object);
    if (!d.contains("rect")) return std::nullopt;
    const auto r = d.at("rect").get<std::vector<float>>();
    return glm::vec4(r[0], r[1], r[2], r[3]);
}

/// `inner` lies within `outer`, to the pixel.
bool within(glm::vec4 inner, glm::vec4 outer) {
    return inner.x >= outer.x - 1 && inner.y >= outer.y - 1 && inner.z <= outer.z + 1 && inner.w <= outer.w + 1;
}

bool overlap(glm::vec4 a, glm::vec4 b) {
    return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
}

/// How far the rectangle lies from the point (0 inside).
float distanceTo(glm::vec4 r, glm::vec2 p) {
    const glm::vec2 nearest = glm::clamp(p, glm::vec2(r.x, r.y), glm::vec2(r.z, r.w));
    return glm::distance(nearest, p);
}

/// The furthest the wheel reaches on the screen from its axis: its stuck
/// pins, or an obstacle ring with its bodies.
float wheelReach(pw::World& world) {
    float reach = 1.0f + 0.7f;  // rim plus a pin
    for (OstacleCreator* creator : world.findObjectsOfType<OstacleCreator>())
        for (pw::GameObject* set : {creator->innerSet(), creator->outerSet()})
            if (set)
                for (pw::Collider* body : set->getComponentsInChildren<pw::Collider>()) {
                    const glm::vec3 p = body->transform().position();
                    reach = std::max(reach, std::hypot(p.x, p.z) + 0.2f);
                }
    return reach;
}

class PlayLayout : public ::testing::TestWithParam<Screen> {
  protected:
    void TearDown() override {
        app.reset();
        unsetenv("SDL_VIDEODRIVER");
        GameLevelState::resetForNewRun();
    }
    pwtest::TempFolder folder;  // outlives the app, which is reset first
    fs::path dir{folder.path()};
    std::unique_ptr<pw::App> app;
};

TEST_P(PlayLayout, NothingOverlapsAndNothingSitsOnTheWheel) {
    const Screen s = GetParam();
    const char* keep = std::getenv("PINWHEEL_KEEP_SCREENSHOTS");
    app = pwtest::openApp(kGamePlaySceneName, (dir / "data").string(), keep == nullptr, s.size);
    pw::World& world = app->world();
    Prefs::setUnlockedLevel(s.level);
    Prefs::setPlayedLevel(s.level);
    GameLevelState::resetForNewRun();
    world.loadSceneNow(kGamePlaySceneName);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) world.runFrame(1 / 60.f);
    };
    // The bot clears the wheels before the one to look at.
    Bot bot(world);
    for (int i = 0; i < 60 * 120 && GameLevelState::currentSubLevel < s.wheel; ++i) {
        bot.beforeFrame();
        world.runFrame(1 / 60.f);
        bot.afterFrame();
    }
    ASSERT_EQ(GameLevelState::currentSubLevel, s.wheel);
    frames(90);  // set up, indicators built, rings in
    ASSERT_TRUE(WheelController::Instance);

    const char* names[] = {"Back",          "HeartsNormal", "ProgressDotsObject", "CoinsPanel",
                           "DiamondsPanel", "ScoreHolder",  "PinsHolder",         "TutorialText"};
    std::vector<Box> boxes;
    for (const char* name : names)
        if (auto r = rectOf(world, name)) boxes.push_back({name, *r});
    ASSERT_GE(boxes.size(), 7u);
    const glm::vec2 screen = world.input().screenSize();
    for (size_t i = 0; i < boxes.size(); ++i) {
        const glm::vec4 r = boxes[i].rect;
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.z <= screen.x && r.w <= screen.y) << boxes[i].name << " leaves the screen";
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(overlap(boxes[i].rect, boxes[j].rect)) << boxes[i].name << " overlaps " << boxes[j].name;
    }
    // Every pin indicator stands inside the column (however many the wheel
    // has), clear of the rest of the display.
    if (pw::GameObject* holder = world.find("PinsIndiacatorHolder")) {
        const std::optional<glm::vec4> column = rectOf(world, "PinsHolder");
        ASSERT_TRUE(column);
        int shown = 0;
        for (pw::Transform* child : holder->transform().children()) {
            if (!child->gameObject().activeInHierarchy()) continue;
            const auto r = pw::describeObject(child->gameObject()).at("rect").get<std::vector<float>>();
            const glm::vec4 rect(r[0], r[1], r[2], r[3]);
            const std::string name = "pin indicator " + child->gameObject().name();
            ++shown;
            EXPECT_TRUE(within(rect, *column)) << name << " stands outside the column";
            for (const Box& box : boxes)
                if (std::string(box.name) != "PinsHolder") {
                    EXPECT_FALSE(overlap(rect, box.rect)) << name << " runs behind " << box.name;
                }
        }
        EXPECT_GT(shown, 0) << "no pin indicators";
    }

    // The wheel as drawn: its centre and how far its pins and rings reach.
    pw::Camera* camera = playCamera();
    ASSERT_NE(camera, nullptr);
    // The pin waiting at the launch point, as drawn, is clear of the display
    // (the first-play hint stands above it).
    if (pw::GameObject* launch = world.find(kGenerationPointName); launch && launch->transform().childCount() > 0) {
        const glm::vec3 at = launch->transform().position();
        const glm::vec2 tail(camera->worldToScreen(at + glm::vec3(-0.1f, 0, -playscene::kPinLength / 2)));
        const glm::vec2 tip(camera->worldToScreen(at + glm::vec3(0.1f, 0, playscene::kPinLength / 2)));
        const glm::vec4 pin(std::min(tail.x, tip.x), std::min(tail.y, tip.y), std::max(tail.x, tip.x),
                            std::max(tail.y, tip.y));
        for (const Box& box : boxes) EXPECT_FALSE(overlap(pin, box.rect)) << "the waiting pin runs under " << box.name;
    }
    const glm::vec3 axis = WheelController::Instance->transform().position();
    const glm::vec2 centre(camera->worldToScreen(axis));
    const float radius = glm::distance(glm::vec2(camera->worldToScreen(axis + glm::vec3(0, 0, wheelReach(world)))), centre);
    for (const Box& box : boxes) {
        if (std::string(box.name) == "PinsHolder") continue;  // checked against the rings below
        EXPECT_GT(distanceTo(box.rect, centre), radius) << box.name << " lies on the wheel";
    }
    // The column of pins to throw keeps clear of the rings (at the wheel's height).
    for (const Box& box : boxes) {
        if (std::string(box.name) == "PinsHolder") {
            EXPECT_LT(box.rect.z, centre.x - radius) << "the pin column covers the wheel";
        }
    }

    if (keep) {
        const pw::Image img = pw::captureScreen();
        const std::string name = "level" + std::to_string(s.level) + "-wheel" + std::to_string(s.wheel) + "-" + s.size;
        EXPECT_TRUE(pw::writePngAtomic(img, (fs::path(keep) / (name + ".png")).string()));
    }
}

std::vector<Screen> screens() {
    std::vector<Screen> out;
    const std::pair<int, int> levels[] = {{1, 1}, {4, 2}, {11, 1}, {58, 4}, {85, 1}, {139, 1}, {180, 1}};
    for (const char* size : {"720x1280", "960x1280", "1280x720", "390x844", "1080x2400"})
        for (auto [level, wheel] : levels) out.push_back({level, wheel, size});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Shapes, PlayLayout, ::testing::ValuesIn(screens()), [](const auto& info) {
    std::string size = info.param.size;
    return "Level" + std::to_string(info.param.level) + "Wheel" + std::to_string(info.param.wheel) + "At" +
           size.replace(size.find('x'), 1, "by");
});

// The score's pop-ups ("+3") rise beside or under the score while pins
// land; while one can be seen it keeps off the rest of the display (on a wide
// screen the score stands right of the pin column, so its left is no room).
class ScorePopUps : public PlayLayout {};

TEST_P(ScorePopUps, KeepClearOfTheDisplayWhileTheyShow) {
    const Screen s = GetParam();
    app = pwtest::openApp(kGamePlaySceneName, (dir / "data").string(), true, s.size);
    pw::World& world = app->world();
    Prefs::setUnlockedLevel(s.level);
    Prefs::setPlayedLevel(s.level);
    GameLevelState::resetForNewRun();
    world.loadSceneNow(kGamePlaySceneName);
    pw::GameObject* holder = world.find("ScoreHolder");
    ASSERT_TRUE(holder);
    Bot bot(world);
    int seen = 0;
    for (int i = 0; i < 60 * 30 && GameLevelState::currentSubLevel <= s.wheel; ++i) {
        bot.beforeFrame();
        world.runFrame(1 / 60.f);
        bot.afterFrame();
        std::vector<Box> boxes;
        for (const char* name : {"Back", "HeartsNormal", "ProgressDotsObject", "CoinsPanel", "DiamondsPanel", "PinsHolder"})
            if (auto r = rectOf(world, name)) boxes.push_back({name, *r});
        for (pw::Transform* child : holder->transform().children()) {
            auto* text = child->gameObject().getComponent<pw::ui::Text>();
            if (!text || text->text.empty() || text->text[0] != '+' || text->color().a < 0.1f) continue;
            ++seen;
            const auto r = pw::describeObject(child->gameObject()).at("rect").get<std::vector<float>>();
            const glm::vec4 rect(r[0], r[1], r[2], r[3]);
            for (const Box& box : boxes)
                EXPECT_FALSE(overlap(rect, box.rect)) << text->text << " at frame " << i << " covers " << box.name;
        }
    }
    EXPECT_GT(seen, 0) << "no pop-up seen";
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScorePopUps,
                         ::testing::Values(Screen{1, 1, "720x1280"}, Screen{1, 1, "960x1280"}, Screen{1, 1, "1280x720"},
                                           Screen{1, 1, "390x844"}),
                         [](const auto& info) {
                             std::string size = info.param.size;
                             return "At" + size.replace(size.find('x'), 1, "by");
                         });

}  // namespace
