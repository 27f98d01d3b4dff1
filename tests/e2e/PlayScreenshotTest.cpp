// The play scene drawn offscreen by the real app, in-process, at chosen
// levels of the shipped game: an ordinary wheel, a coloured one, one with
// pre-placed pins and two ringed by obstacles. Each frame is read back and checked for what a player
// must see: the wheel in the middle, its ring, the background at the
// corners, the score and the level number drawn in their places; and, on
// wheels ringed by obstacles, every obstacle on the screen. Set
// PINWHEEL_KEEP_SCREENSHOTS to a folder to keep the pictures.
//
// Also here: quitting the app saves what a quit saves ("GameOver" 0 and the
// level played).

#include "engine/object/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/App.h"
#include "engine/platform/Snapshot.h"
#include "engine/platform/base/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/Capture.h"
#include "engine/render/Image.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Text.h"
#include "game/core/GameLevelState.h"
#include "game/core/Keys.h"
#include "game/core/Names.h"
#include "game/core/Prefs.h"
#include "game/core/SavedState.h"
#include "game/play/GamePlayHandler.h"
#include "game/play/Levelhandler.h"
#include "game/play/OstacleCreator.h"
#include "game/play/RingPart.h"
#include "game/play/WheelController.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/PlayTemplates.h"
#include "game/scenes/Scenes.h"
#include "game/screens/BackgroundTint.h"

#include "support/InProcessApp.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <glm/gtx/string_cast.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.f / 60.f;
constexpr glm::ivec2 kWindow{360, 640};

struct Shot {
    int level;
    const char* name;
};
void PrintTo(const Shot& shot, std::ostream* out) {
    *out << shot.name << " level " << shot.level;
}

class PlayScreenshot : public ::testing::TestWithParam<Shot> {
  protected:
    void TearDown() override {
        app.reset();
        unsetenv("SDL_VIDEODRIVER");
        GameLevelState::resetForNewRun();
    }

    /// Opens the real app drawn offscreen and starts the play scene at `level`
    /// as the game would: that level is the one unlocked.
    void open(int level, bool headless = false) {
        app = pwtest::openApp(kGamePlaySceneName, (dir / "data").string(), headless);
        Prefs::setUnlockedLevel(level);
        Prefs::setPlayedLevel(level);
        GameLevelState::resetForNewRun();
        world().loadSceneNow(kGamePlaySceneName);
    }
    pw::World& world() { return app->world(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world().runFrame(kFrame);
    }

    pwtest::TempFolder folder;  // outlives the app, which is reset first
    fs::path dir{folder.path()};
    std::unique_ptr<pw::App> app;
};

glm::ivec3 px(const pw::Image& img, glm::ivec2 at) {
    const uint8_t* p = img.pixel(at.x, at.y);
    return {p[0], p[1], p[2]};
}

/// The mean colour of the 5 × 5 pixels around `at`: a thin line of the
/// texture does not decide what is there.
glm::ivec3 patch(const pw::Image& img, glm::ivec2 at) {
    glm::ivec3 sum(0);
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) sum += px(img, at + glm::ivec2(dx, dy));
    return sum / 25;
}

int distance(glm::ivec3 a, glm::ivec3 b) {
    const glm::ivec3 d = glm::abs(a - b);
    return std::max({d.x, d.y, d.z});
}

/// How far the pixel of the 5 × 5 around `at` that differs most from
/// `colour` is from it: a pin a pixel or two wide shows there, wherever its
/// edges fall between pixels.
int farthestNear(const pw::Image& img, glm::ivec2 at, glm::ivec3 colour) {
    int most = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) most = std::max(most, distance(px(img, at + glm::ivec2(dx, dy)), colour));
    return most;
}

glm::ivec3 bytes(glm::vec4 c) {
    return glm::ivec3(glm::round(glm::clamp(glm::vec3(c), 0.f, 1.f) * 255.f));
}

/// A world point's pixel, rows counted from the top.
glm::ivec2 pixelOf(const pw::Camera& camera, glm::vec3 world) {
    const glm::vec3 s = camera.worldToScreen(world);
    return {int(std::lround(s.x)), kWindow.y - 1 - int(std::lround(s.y))};
}

/// Pixels inside an object's snapshot "rect" within `tolerance` of `colour`.
int pixelsOfColour(const pw::Image& img, const pw::GameObject& object, glm::ivec3 colour, int tolerance) {
    const auto r = pw::describeObject(object).at("rect").get<std::vector<float>>();
    int count = 0;
    for (int y = kWindow.y - int(r[3]); y < kWindow.y - int(r[1]); ++y)
        for (int x = int(r[0]); x < int(r[2]); ++x)
            if (x >= 0 && y >= 0 && x < img.width && y < img.height &&
                distance(px(img, {x, y}), colour) <= tolerance)
                ++count;
    return count;
}

TEST_P(PlayScreenshot, ShowsTheWheelInTheMiddleAndTheHudTexts) {
    const Shot shot = GetParam();
    open(shot.level);
    ASSERT_TRUE(app->platform().hasGraphics());
    frames(90);  // the first wheel has grown in and the pin waits
    ASSERT_EQ(GameLevelState::currentLevel, shot.level);
    WheelController* wheel = WheelController::Instance.get();
    ASSERT_NE(wheel, nullptr);
    const pw::Camera* camera = pw::Camera::main();
    ASSERT_NE(camera, nullptr);
    const pw::Image img = pw::captureScreen();
    ASSERT_EQ(img.width, kWindow.x);
    ASSERT_EQ(img.height, kWindow.y);
    if (const char* keep = std::getenv("PINWHEEL_KEEP_SCREENSHOTS")) {
        EXPECT_TRUE(pw::writePngAtomic(img, (fs::path(keep) / (std::string(shot.name) + ".png")).string()));
    }

    const auto* tint = world().findObjectOfType<BackgroundTint>();
    ASSERT_NE(tint, nullptr);
    // The corners show the gradient: lighter at the top, darker at the bottom.
    for (glm::ivec2 corner :
         {glm::ivec2{1, 1}, {kWindow.x - 2, 1}, {1, kWindow.y - 2}, {kWindow.x - 2, kWindow.y - 2}}) {
        const bool top = corner.y < kWindow.y / 2;
        EXPECT_LE(distance(px(img, corner), bytes(tint->background(top ? 1.f : 0.f))), 6)
            << "corner " << glm::to_string(corner) << ": " << glm::to_string(px(img, corner));
    }
    const glm::ivec3 background = bytes(tint->background(0.5f));

    // The wheel sits in the middle of the screen, above the centre (a little
    // lower when the camera has backed away from obstacle rings), and covers
    // its centre and its whole ring.
    const glm::vec3 centre = wheel->transform().position();
    const glm::ivec2 middle = pixelOf(*camera, centre);
    EXPECT_NEAR(middle.x, kWindow.x / 2, 2);
    EXPECT_GT(middle.y, kWindow.y * 0.3f);
    EXPECT_LT(middle.y, kWindow.y * 0.6f);
    EXPECT_GT(distance(patch(img, middle), background), 40) << glm::to_string(patch(img, middle));
    for (int k = 0; k < 16; ++k) {
        const float a = glm::radians(22.5f * float(k) + 5.f);
        const glm::ivec2 at = pixelOf(*camera, centre + glm::vec3(std::sin(a), 0, std::cos(a)) * 0.85f);
        EXPECT_GT(distance(patch(img, at), background), 25) << "ring at " << glm::to_string(at);
    }

    // The score and the level number are drawn in their text colours (a
    // digit at this size covers some tens of pixels).
    GamePlayHandler* hud = GamePlayHandler::Instance.get();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->ScoreText && hud->LeftlevelIndicator);
    const pw::ui::Text* level =
        hud->LeftlevelIndicator->transform().child(0)->gameObject().getComponent<pw::ui::Text>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->text, std::to_string(shot.level));
    for (const pw::ui::Text* text : {static_cast<const pw::ui::Text*>(hud->ScoreText.get()), level}) {
        SCOPED_TRACE(text->text);
        EXPECT_GE(pixelsOfColour(img, text->gameObject(), bytes(text->color()), 24), 12)
            << glm::to_string(bytes(text->color())) << " " << pw::describeObject(text->gameObject()).dump();
    }

    // Every obstacle of the wheel's rings stays on the screen all the way
    // round: its orbit's left and right ends are inside.
    int obstacles = 0;
    for (const OstacleCreator* creator : world().findObjectsOfType<OstacleCreator>())
        for (pw::GameObject* set : {creator->innerSet(), creator->outerSet()})
            for (const pw::Collider* body :
                 set ? set->getComponentsInChildren<pw::Collider>() : std::vector<pw::Collider*>{}) {
                const glm::vec3 p = body->transform().position() - centre;
                const float orbit = std::hypot(p.x, p.z);
                for (const float side : {-1.f, 1.f}) {
                    const glm::ivec2 at = pixelOf(*camera, centre + glm::vec3(side * orbit, 0, 0));
                    EXPECT_TRUE(at.x >= 0 && at.x < kWindow.x)
                        << body->gameObject().name() << " goes round off the screen at "
                        << glm::to_string(at);
                }
                ++obstacles;
            }
    EXPECT_EQ(obstacles > 0, std::string(shot.name) == "obstacles" || std::string(shot.name) == "orbs");

    if (shot.level == 11) {
        // A coloured wheel shows its parts' colours round the ring.
        ASSERT_FALSE(wheel->_EXistingColors.empty());
        // Two parts stand apart by far more than light and shade make of one
        // colour (red and yellow are both "reddest" by their largest channel).
        std::vector<glm::ivec3> seen;
        for (size_t i = 0; i < wheel->_Parts.size(); ++i) {
            const glm::vec3 at = wheel->_Parts[i]->transform().position();
            seen.push_back(px(img, pixelOf(*camera, at)));
        }
        int widest = 0;
        for (const glm::ivec3& a : seen)
            for (const glm::ivec3& b : seen) widest = std::max(widest, distance(a, b));
        EXPECT_GT(widest, 100) << "parts of at least two colours";
    }
    if (shot.level == 92) {
        // Pre-placed pins stand out from the rim, drawn over the background.
        int pinned = 0;
        for (const auto& part : wheel->_Parts) {
            if (!part->getComponent<RingPart>()->_HasCollided) continue;
            const pw::Transform* holder = part->transform().parent()->find("PinHolder");
            ASSERT_NE(holder, nullptr);
            ASSERT_EQ(holder->childCount(), 1);
            const glm::vec3 out = holder->child(0)->position();
            EXPECT_GT(glm::length(out - centre), 1.1f) << "the pin stands outside the ring";
            EXPECT_GT(farthestNear(img, pixelOf(*camera, out), background), 30)
                << glm::to_string(pixelOf(*camera, out));
            ++pinned;
        }
        EXPECT_EQ(pinned, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, PlayScreenshot,
                         ::testing::Values(Shot{1, "ordinary"}, Shot{11, "coloured"}, Shot{92, "preplaced"},
                                           Shot{85, "obstacles"}, Shot{88, "orbs"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A pin thrown at the part that already holds one fails and is caught in the
// picture a tenth of a second later, knocked back towards the launch point
// and drawn between the wheel and it (kept as "failed-bounce").
TEST_F(PlayScreenshot, AFailedPinIsSeenBouncingOffTheWheel) {
    open(1);
    frames(90);
    GamePlayHandler* hud = GamePlayHandler::Instance.get();
    ASSERT_TRUE(hud && WheelController::Instance && Levelhandler::_Instance);
    const auto tap = [&] {
        world().input().press({float(kWindow.x) / 2, 100});
        frames(1);
        world().input().release({float(kWindow.x) / 2, 100});
    };
    tap();
    for (int i = 0; i < 120 && GameLevelState::pinSubCount < 1; ++i) frames(1);
    ASSERT_EQ(GameLevelState::pinSubCount, 1) << "the first pin lands";
    // Throw the next pin as the landed one comes round to face the launch point.
    pw::GameObject* stuck = nullptr;
    for (pw::GameObject* pin : world().findAllWithTag(kPinTag))
        if (pin->transform().parent() && pin->transform().parent()->gameObject().name() != kGenerationPointName)
            stuck = pin;
    ASSERT_NE(stuck, nullptr);
    const glm::vec3 centre = WheelController::Instance->transform().position();
    for (int i = 0; i < 60 * 20; ++i) {
        const glm::vec3 d = stuck->transform().position() - centre;
        if (d.z < 0 && std::abs(d.x) < 0.05f * std::hypot(d.x, d.z)) break;
        frames(1);
    }
    frames(20);  // the next pin is in place
    tap();
    for (int i = 0; i < 60 && hud->PlayerHearts == 0; ++i) frames(1);
    ASSERT_EQ(hud->PlayerHearts, 1) << "the second pin fails";
    frames(6);
    pw::GameObject* bouncing = nullptr;
    for (pw::GameObject* pin : world().findAllWithTag(kPinTag))
        if (const auto* body = pin->getComponent<pw::RigidBody>(); body && body->velocity().z < -1)
            bouncing = pin;
    ASSERT_NE(bouncing, nullptr) << "no pin is knocked back";
    const glm::vec3 at = bouncing->transform().position();
    EXPECT_LT(at.z, centre.z - 1.f) << "outside the wheel";
    EXPECT_GT(at.z, playscene::kLaunchPoint.z) << "short of the launch point";
    const pw::Image img = pw::captureScreen();
    if (const char* keep = std::getenv("PINWHEEL_KEEP_SCREENSHOTS")) {
        EXPECT_TRUE(pw::writePngAtomic(img, (fs::path(keep) / "failed-bounce.png").string()));
    }
}

TEST_F(PlayScreenshot, QuittingSavesTheEndOfTheGameAndTheLevelPlayed) {
    open(7, true);
    frames(30);
    SavedState::set(Keys::GameOver, 1);
    app.reset();
    pw::PrefStore prefs((dir / "data" / "pinwheel.db").string());
    EXPECT_EQ(prefs.getInt(Keys::GameOver.name), 0);
    EXPECT_EQ(prefs.getInt(Keys::LastSelectedLevel.name), 7);
}

}  // namespace
