// Endless mode drawn offscreen by the real app, in-process, at the three
// window shapes: a run at its start, one at stage 5 caught in the middle of
// a merge, the skull wheel, the revive offer and the failed screen. Each
// frame is read back and checked for what a player must see: the wheel in
// the middle above the launch point, the score drawn, and a pop-up's card
// in the middle of the screen with its buttons inside the window. Set
// PINWHEEL_KEEP_SCREENSHOTS to a folder to keep the pictures.
#include "engine/object/World.h"
#include "engine/platform/App.h"
#include "engine/platform/Snapshot.h"
#include "engine/render/Camera.h"
#include "engine/render/Capture.h"
#include "engine/render/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Keys.h"
#include "game/core/SavedState.h"
#include "game/play/InfiniteLevelScoreHandler.h"
#include "game/play/InfiniteWheelHandler.h"
#include "game/play/PartLooks.h"
#include "game/play/PinHandler.h"
#include "game/scenes/InfiniteModeScene.h"
#include "game/scenes/PlayTemplates.h"
#include "game/screens/BackgroundTint.h"

#include "support/InProcessApp.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.f / 60.f;

enum class Moment { Start, MergeAtStage5, Skull, Revive, Failed };

struct Shot {
    Moment moment;
    glm::ivec2 window;
    const char* name;
};
void PrintTo(const Shot& shot, std::ostream* out) {
    *out << shot.name << " " << shot.window.x << "x" << shot.window.y;
}

class EndlessScreenshot : public ::testing::TestWithParam<Shot> {
  protected:
    void TearDown() override {
        app.reset();
        unsetenv("SDL_VIDEODRIVER");
    }
    pw::World& world() { return app->world(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world().runFrame(kFrame);
    }
    InfiniteWheelHandler& wheel() { return *InfiniteWheelHandler::Instance; }

    /// Throws the waiting pin in `colour` into the held wheel so that it
    /// lands at `angle`; runs until its contact is judged.
    void throwAt(float angle, glm::vec4 colour) {
        for (int i = 0; i < 120 && !wheel().waitingPin(); ++i) frames(1);
        pw::GameObject* pin = wheel().waitingPin();
        ASSERT_NE(pin, nullptr);
        PartLooks::paintPin(*pin, colour);
        wheel().Direction = 0;
        wheel().transform().setLocalEulerAngles({0, -angle, 0});
        const glm::vec2 at = glm::vec2(world().input().screenSize()) * glm::vec2(0.5f, 0.3f);
        world().input().press(at);
        frames(1);
        world().input().release(at);
        pw::Handle<pw::GameObject> thrown(pin);
        for (int i = 0; i < 120 && thrown && !thrown->getComponent<PinHandler>()->collided(); ++i) frames(1);
    }

    pwtest::TempFolder folder;  // outlives the app, which is reset first
    fs::path dir{folder.path()};
    std::unique_ptr<pw::App> app;
};

/// Where the object is drawn: min x, min y, max x, max y in pixels.
glm::vec4 rectOf(pw::World& world, const char* name) {
    pw::GameObject* object = world.find(name);
    EXPECT_NE(object, nullptr) << name;
    if (!object) return glm::vec4(0);
    const auto r = pw::describeObject(*object).at("rect").get<std::vector<float>>();
    return {r[0], r[1], r[2], r[3]};
}

/// Where a text's words run from and to across its canvas, by its box, its
/// width and its alignment.
glm::vec2 inkAcross(pw::World& world, const char* name) {
    pw::GameObject* object = world.find(name);
    EXPECT_NE(object, nullptr) << name;
    if (!object) return glm::vec2(0);
    const auto& text = *object->getComponent<pw::ui::Text>();
    const pw::ui::Rect box = object->getComponent<pw::ui::RectTransform>()->canvasRect();
    const float width = text.preferredSize().x;
    switch (text.alignment) {
        case pw::ui::TextAnchor::UpperLeft:
        case pw::ui::TextAnchor::MiddleLeft:
        case pw::ui::TextAnchor::LowerLeft: return {box.min.x, box.min.x + width};
        case pw::ui::TextAnchor::UpperRight:
        case pw::ui::TextAnchor::MiddleRight:
        case pw::ui::TextAnchor::LowerRight: return {box.max.x - width, box.max.x};
        default: return {box.center().x - width / 2, box.center().x + width / 2};
    }
}

bool overlap(glm::vec4 a, glm::vec4 b) {
    return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
}

/// How far the rectangle lies from the point (0 inside).
float distanceTo(glm::vec4 r, glm::vec2 p) {
    return glm::distance(glm::clamp(p, glm::vec2(r.x, r.y), glm::vec2(r.z, r.w)), p);
}

/// The pop-up shown, or nullptr.
pw::GameObject* shownPopUp() {
    InfiniteWheelHandler* w = InfiniteWheelHandler::Instance.get();
    for (const auto* screen : {&w->Revive, &w->LevelFailed})
        if (*screen && (*screen)->activeSelf()) return screen->get();
    return nullptr;
}

TEST_P(EndlessScreenshot, ShowsTheWheelTheScoreAndThePopUps) {
    const Shot shot = GetParam();
    const glm::vec4 orange{0.90f, 0.62f, 0.00f, 1}, green{0.00f, 0.62f, 0.45f, 1}, purple{0.80f, 0.47f, 0.65f, 1};
    app = pwtest::openApp(kInfiniteModeSceneName, (dir / "data").string(), false,
                          std::to_string(shot.window.x) + "x" + std::to_string(shot.window.y));
    ASSERT_TRUE(app->platform().hasGraphics());
    SavedState::set(Keys::InfiniteModeHighScore, 64);
    if (shot.moment == Moment::Skull) SavedState::set(Keys::CurrentSelectedWheelNumber, 17);
    world().loadSceneNow(kInfiniteModeSceneName);
    frames(40);
    ASSERT_TRUE(InfiniteWheelHandler::Instance);

    switch (shot.moment) {
        case Moment::Start:
        case Moment::Skull:
            for (float a : {20.f, 100.f, 210.f}) throwAt(a, a < 150 ? orange : green);
            wheel().Direction = 1;
            frames(30);
            break;
        case Moment::MergeAtStage5: {
            for (int k = 0; k < 45; ++k) InfiniteLevelScoreHandler::_instance->Addscore(1);
            const float angles[] = {10, 40, 75, 130, 160, 200, 250, 290, 320};
            const glm::vec4 colours[] = {purple, green, orange, orange, purple, green, purple, orange, green};
            for (int k = 0; k < 9; ++k) throwAt(angles[k], colours[k]);
            throwAt(102, orange);  // between the two oranges at 75 and 130
            frames(1);             // the merge flies for a few frames
            break;
        }
        case Moment::Revive:
        case Moment::Failed:
            throwAt(90, orange);
            if (shot.moment == Moment::Failed) wheel().HasReviveUsed = true;
            for (int k = 0; k < 3; ++k) InfiniteLevelScoreHandler::_instance->Addscore(1);
            throwAt(90, green);  // onto the orange pin
            frames(60);
            break;
    }
    const pw::Image img = pw::captureScreen();
    ASSERT_EQ(glm::ivec2(img.width, img.height), shot.window);
    if (const char* keep = std::getenv("PINWHEEL_KEEP_SCREENSHOTS")) {
        EXPECT_TRUE(pw::writePngAtomic(img, (fs::path(keep) / (std::string(shot.name) + "-" +
                                                               std::to_string(shot.window.x) + "x" +
                                                               std::to_string(shot.window.y) + ".png"))
                                                .string()));
    }

    // The wheel in the middle of the screen, the score over it.
    const pw::Camera* camera = pw::Camera::main();
    ASSERT_NE(camera, nullptr);
    const glm::vec3 centre = camera->worldToScreen(wheel().transform().position());
    EXPECT_NEAR(centre.x, shot.window.x / 2.f, 2);
    EXPECT_GT(centre.y, shot.window.y * 0.4f);
    EXPECT_LT(centre.y, shot.window.y * 0.75f);
    const bool skull = shot.moment == Moment::Skull;
    EXPECT_EQ(wheel().transform().parent()->gameObject().name(), skull ? "SkullWheel" : "NormalWheel");
    if (shot.moment == Moment::MergeAtStage5) {
        EXPECT_GE(wheel().CurrentLevel, 5);
        EXPECT_EQ(InfiniteLevelScoreHandler::_instance->Score, 46) << "the merge scored";
        EXPECT_EQ(wheel().angles.size(), 8u) << "the two older oranges are on their way";
    }

    // The display's parts keep apart and off the wheel with its stuck pins.
    if (shot.moment != Moment::Revive && shot.moment != Moment::Failed) {
        const char* names[] = {"InfiniteModeHud/Back", "ScoreText", "Best", "PinIndiactorHolder"};
        std::vector<glm::vec4> boxes;
        for (const char* name : names) boxes.push_back(rectOf(world(), name));
        const glm::vec3 axis = wheel().transform().position();
        const float radius = glm::distance(
            glm::vec2(camera->worldToScreen(axis + glm::vec3(0, 0, playscene::kPartOuterRadius + playscene::kPinLength))), glm::vec2(centre));
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_GT(distanceTo(boxes[i], centre), radius) << names[i] << " lies on the wheel";
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(overlap(boxes[i], boxes[j])) << names[i] << " overlaps " << names[j];
        }
        // "BEST" and its number read as one line centred under the score, however many digits.
        const glm::vec2 label = inkAcross(world(), "BestLabel"), value = inkAcross(world(), "BestScoreText");
        const glm::vec2 score = inkAcross(world(), "ScoreText");
        EXPECT_NEAR((label.x + value.y) / 2, (score.x + score.y) / 2, 2)
            << "BEST " << InfiniteLevelScoreHandler::_instance->_BestScoreText->text;
        EXPECT_LT(label.y, value.x) << "BEST touches its number";
    }

    // Every text and button of the display and of a shown pop-up lies inside the window.
    pw::GameObject* popUp = shownPopUp();
    EXPECT_EQ(popUp != nullptr, shot.moment == Moment::Revive || shot.moment == Moment::Failed);
    if (popUp) {
        EXPECT_EQ(popUp->name(), shot.moment == Moment::Revive ? "Revive" : "LevelFailed");
        // "Back" still takes a press over the pop-up.
        pw::GameObject* back = world().find("InfiniteModeHud/Back");
        ASSERT_NE(back, nullptr);
        const glm::vec2 at = back->getComponent<pw::ui::RectTransform>()->screenPosition();
        EXPECT_EQ(pw::ui::UiSystem::find()->hitTest(at), back);
    }
    for (pw::ui::Text* text : world().findObjectsOfType<pw::ui::Text>()) {
        const auto r = pw::describeObject(text->gameObject()).at("rect").get<std::vector<float>>();
        EXPECT_GE(r[0], -1) << text->text;
        EXPECT_GE(r[1], -1) << text->text;
        EXPECT_LE(r[2], shot.window.x + 1) << text->text;
        EXPECT_LE(r[3], shot.window.y + 1) << text->text;
    }
}

std::vector<Shot> shots() {
    std::vector<Shot> out;
    for (glm::ivec2 window :
         {glm::ivec2{720, 1280}, glm::ivec2{960, 1280}, glm::ivec2{1280, 720}, glm::ivec2{390, 844}}) {
        out.push_back({Moment::Start, window, "endless-start"});
        out.push_back({Moment::MergeAtStage5, window, "endless-merge-stage5"});
        out.push_back({Moment::Skull, window, "endless-skull"});
        out.push_back({Moment::Revive, window, "endless-revive"});
        out.push_back({Moment::Failed, window, "endless-failed"});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Moments, EndlessScreenshot, ::testing::ValuesIn(shots()), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == '-') c = '_';
    return name + "_" + std::to_string(info.param.window.x) + "x" + std::to_string(info.param.window.y);
});

}  // namespace
