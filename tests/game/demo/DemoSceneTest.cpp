// The "demo" scene run by the real app in-process: drawn offscreen with real
// GL and read back pixel by pixel, and headless for what the physics, the
// sound and the UI do.

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/object/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/App.h"
#include "engine/platform/Snapshot.h"
#include "engine/platform/base/Settings.h"
#include "engine/render/Capture.h"
#include "engine/render/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/scenes/DemoScene.h"
#include "game/scenes/Scenes.h"

#include "support/InProcessApp.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <glm/gtx/string_cast.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.f / 60.f;
constexpr glm::ivec2 kWindow{360, 640};

class DemoScene : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "pw-demo-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir = pattern;
    }
    void TearDown() override {
        app.reset();
        unsetenv("SDL_VIDEODRIVER");
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    /// Opens the real app on the demo scene, headless or drawn offscreen.
    void open(bool headless) {
        app = pwtest::openApp(kDemoSceneName, (dir / "data").string(), headless);
        ASSERT_EQ(app->world().activeSceneName(), kDemoSceneName);
    }
    pw::World& world() { return app->world(); }
    /// Fixed-length frames, so that every run is the same run.
    void frames(int n) {
        for (int i = 0; i < n; ++i) world().runFrame(kFrame);
    }
    DemoThrower& thrower() {
        auto* t = world().findObjectOfType<DemoThrower>();
        EXPECT_NE(t, nullptr);
        return *t;
    }
    /// The snapshot of one object, found by path.
    nlohmann::json describe(std::string_view path) {
        pw::GameObject* o = world().find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? pw::describeObject(*o) : nlohmann::json{};
    }
    std::vector<pw::GameObject*> flyingPins() {
        std::vector<pw::GameObject*> out;
        for (pw::GameObject* root : world().rootObjects())
            if (root->getComponent<DemoPin>()) out.push_back(root);
        return out;
    }

    fs::path dir;
    std::unique_ptr<pw::App> app;
};

// ---- Pixels ---------------------------------------------------------------

glm::ivec3 px(const pw::Image& img, int x, int yFromTop) {
    const uint8_t* p = img.pixel(x, yFromTop);
    return {p[0], p[1], p[2]};
}

bool near(glm::ivec3 a, glm::ivec3 b, int tolerance) {
    const glm::ivec3 d = glm::abs(a - b);
    return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}

glm::ivec3 bytes(glm::vec3 c) {
    return glm::ivec3(glm::round(glm::clamp(c, 0.f, 1.f) * 255.f));
}

/// A snapshot "rect" ([xMin, yMin, xMax, yMax], pixels from the bottom-left)
/// as whole pixel bounds, rows counted from the top: {x0, y0, x1, y1}, ends excluded.
glm::ivec4 pixelRect(const nlohmann::json& rect, int height) {
    const auto v = rect.get<std::vector<float>>();
    return {int(std::ceil(v[0])), height - int(std::floor(v[3])), int(std::floor(v[2])),
            height - int(std::ceil(v[1]))};
}

/// The mean colour of a pixel rectangle {x0, y0, x1, y1}.
glm::vec3 mean(const pw::Image& img, glm::ivec4 r) {
    glm::dvec3 sum(0);
    for (int y = r.y; y < r.w; ++y)
        for (int x = r.x; x < r.z; ++x) sum += glm::dvec3(px(img, x, y));
    return glm::vec3(sum / double((r.z - r.x) * (r.w - r.y)));
}

const glm::vec3 kBackground{0.04f, 0.07f, 0.2f};
const glm::vec3 kButton{0.97f, 0.56f, 0.18f};

TEST_F(DemoScene, OffscreenFrameShowsTheDiscTheTextAndTheButtonsTint) {
    open(false);
    ASSERT_TRUE(app->platform().hasGraphics());
    frames(150);  // two pins have struck by now
    ASSERT_GE(thrower().pinsStuck, 1);
    const pw::Image shot = pw::captureScreen();
    ASSERT_EQ(shot.width, kWindow.x);
    ASSERT_EQ(shot.height, kWindow.y);
    const int w = shot.width, h = shot.height;

    // The background at every corner is the camera's clear colour.
    for (glm::ivec2 corner : {glm::ivec2{1, 1}, {w - 2, 1}, {1, h - 2}, {w - 2, h - 2}})
        EXPECT_TRUE(near(px(shot, corner.x, corner.y), bytes(kBackground), 2))
            << corner.x << "," << corner.y << ": " << glm::to_string(px(shot, corner.x, corner.y));

    // The disc fills the middle of the view: nothing of the background in a
    // ring around the centre, its gold hub at the centre, lit and textured
    // (the vanes show two colours, which a plain material could not).
    const glm::ivec2 centre{w / 2, h / 2};
    const glm::ivec3 hub = px(shot, centre.x, centre.y);
    EXPECT_GT(hub.r, 150) << glm::to_string(hub);
    EXPECT_GT(hub.r - hub.b, 80) << "gold, not the grey of an untextured face: " << glm::to_string(hub);
    int warm = 0, pale = 0;
    for (int i = 0; i < 48; ++i) {
        const float a = float(i) / 48.f * 2.f * float(M_PI);
        const glm::ivec3 c = px(shot, centre.x + int(std::lround(std::cos(a) * 70)),
                                centre.y + int(std::lround(std::sin(a) * 36)));
        EXPECT_FALSE(near(c, bytes(kBackground), 24)) << "sample " << i << " " << glm::to_string(c);
        if (c.r > c.b + 60 && c.g < c.r - 60) ++warm;  // the red vanes
        if (c.b > 120 && c.g > 150) ++pale;            // the cream vanes
    }
    EXPECT_GE(warm, 6);
    EXPECT_GE(pale, 6);

    // The counter's text is drawn inside its own rectangle (read from the
    // snapshot), and nothing white lies between it and the top of the screen.
    const nlohmann::json counter = describe("Canvas/Counter");
    EXPECT_EQ(counter["text"], "Pins: " + std::to_string(thrower().pinsStuck));
    const glm::ivec4 textRect = pixelRect(counter["rect"], h);
    ASSERT_GT(textRect.y, 4);
    auto whiteIn = [&](glm::ivec4 r) {
        int n = 0;
        for (int y = r.y; y < r.w; ++y)
            for (int x = r.x; x < r.z; ++x) n += glm::all(glm::greaterThan(px(shot, x, y), glm::ivec3(200)));
        return n;
    };
    EXPECT_GT(whiteIn(textRect), 150) << glm::to_string(textRect);
    EXPECT_EQ(whiteIn({textRect.x, 0, textRect.z, textRect.y}), 0);

    // The button: its own colour while interactable; key 2 makes it not
    // interactable and it is drawn with the disabled tint (grey, half
    // transparent over the background). The strip sampled lies left of the label.
    const nlohmann::json button = describe("Canvas/Throw");
    EXPECT_EQ(button["interactable"], true);
    const glm::ivec4 buttonRect = pixelRect(button["rect"], h);
    const glm::ivec4 strip{buttonRect.x + 3, buttonRect.y + 3, buttonRect.x + 14, buttonRect.w - 3};
    const glm::vec3 normal = mean(shot, strip);
    EXPECT_TRUE(near(glm::ivec3(glm::round(normal)), bytes(kButton), 3)) << glm::to_string(normal);

    world().input().key(pw::Key::Digit2);
    frames(1);
    const pw::Image dimmed = pw::captureScreen();
    EXPECT_EQ(describe("Canvas/Throw")["interactable"], false);
    const glm::vec3 disabled = mean(dimmed, strip);
    const glm::vec3 expected = glm::mix(kBackground, kButton * 0.78f, 0.5f);
    EXPECT_TRUE(near(glm::ivec3(glm::round(disabled)), bytes(expected), 4))
        << glm::to_string(disabled) << " expected " << glm::to_string(bytes(expected));
    EXPECT_GT(normal.r - disabled.r, 100);

    // And back again.
    world().input().key(pw::Key::Digit2);
    frames(1);
    EXPECT_TRUE(near(glm::ivec3(glm::round(mean(pw::captureScreen(), strip))), bytes(kButton), 3));
}

TEST_F(DemoScene, AThrownPinSticksToTheDiscTurnsWithItAndSounds) {
    open(true);
    pw::GameObject* disc = world().find("Disc");
    ASSERT_NE(disc, nullptr);
    pw::NullAudioDevice* sound = pw::audio().recorder();
    ASSERT_NE(sound, nullptr);

    // The first pin leaves after 0.5 s and strikes within a second.
    int frame = 0;
    while (thrower().pinsStuck == 0 && frame < 90) {
        frames(1);
        ++frame;
    }
    ASSERT_EQ(thrower().pinsStuck, 1) << "no pin stuck in 1.5 s";
    const long strikeFrame = world().clock().frameCount;
    const std::vector<DemoPin*> stuck = thrower().pinsOnDisc();
    ASSERT_EQ(stuck.size(), 1u);
    pw::GameObject& pin = stuck[0]->gameObject();
    EXPECT_EQ(pin.transform().parent(), &disc->transform());
    EXPECT_EQ(pin.name(), "Pin(Clone)");
    EXPECT_EQ(pin.getComponent<pw::RigidBody>(), nullptr) << "its body goes at the contact";
    EXPECT_TRUE(pin.getComponent<DemoPin>()->stuck);
    EXPECT_TRUE(flyingPins().empty());

    // It struck the rim nearest the launch (the disc has turned since, so
    // measure in the disc's own space): its tip lies just inside the disc.
    const glm::vec3 local = disc->transform().inverseTransformPoint(pin.transform().position());
    const float fromAxis = glm::length(glm::vec2(local.x, local.y));  // the disc's axis is its local z
    EXPECT_GT(fromAxis, kDemoDiscRadius + kDemoPinLength * 0.5f - 0.1f);
    EXPECT_LT(fromAxis, kDemoDiscRadius + kDemoPinLength * 0.5f + 0.05f);
    EXPECT_NEAR(local.z, 0, 0.05f);

    // It turns with the disc: the same place on the disc, a place in the
    // world that has gone round the up axis by the disc's turn.
    const glm::vec3 before = pin.transform().position();
    const glm::vec3 localBefore = pin.transform().localPosition();
    frames(30);
    const glm::vec3 after = pin.transform().position();
    EXPECT_LT(glm::distance(pin.transform().localPosition(), localBefore), 1e-5f);
    const float turned = glm::degrees(std::atan2(before.z, before.x) - std::atan2(after.z, after.x));
    EXPECT_NEAR(std::remainder(turned, 360.f), disc->getComponent<DemoSpinner>()->degreesPerSecond * 0.5f,
                0.5f);
    EXPECT_NEAR(after.y, before.y, 1e-4f);

    // One knock, in the frame it stuck; the counter shows it.
    ASSERT_EQ(sound->history().size(), 1u);
    EXPECT_EQ(fs::path(sound->history()[0].path).filename(), "Clip2.wav");
    EXPECT_EQ(sound->history()[0].frame, strikeFrame);
    EXPECT_EQ(describe("Canvas/Counter")["text"], "Pins: 1");
}

// Left running, the timed pins ring the disc each in a place of its own,
// every one in the rim rather than in a pin before it, and the oldest makes
// way once the ring is full.
TEST_F(DemoScene, TimedPinsRingTheDiscWithoutStrikingEachOther) {
    open(true);
    frames(40 * 60);
    pw::GameObject* disc = world().find("Disc");
    ASSERT_NE(disc, nullptr);
    EXPECT_TRUE(flyingPins().empty()) << "every pin thrown has stuck";
    EXPECT_GT(thrower().pinsStuck, thrower().maxPinsOnDisc);
    const std::vector<DemoPin*> ring = thrower().pinsOnDisc();
    ASSERT_EQ(int(ring.size()), thrower().maxPinsOnDisc);
    std::vector<float> angles;
    for (DemoPin* pin : ring) {
        EXPECT_EQ(pin->transform().parent(), &disc->transform());
        const glm::vec3 p = pin->transform().localPosition();  // the disc's axis is its local z
        const float fromAxis = glm::length(glm::vec2(p.x, p.y));
        EXPECT_GT(fromAxis, kDemoDiscRadius + kDemoPinLength * 0.5f - 0.1f) << pin->gameObject().name();
        EXPECT_LT(fromAxis, kDemoDiscRadius + kDemoPinLength * 0.5f + 0.05f) << "a pin stuck in another pin";
        angles.push_back(glm::degrees(std::atan2(p.y, p.x)));
    }
    std::sort(angles.begin(), angles.end());
    for (size_t i = 1; i < angles.size(); ++i)
        EXPECT_GT(angles[i] - angles[i - 1], 10.f) << "two pins in one place";
}

TEST_F(DemoScene, TheButtonThrowsAtOnceUnlessItIsNotInteractable) {
    open(true);
    frames(5);  // before the first timed throw
    auto* ui = world().system<pw::ui::UiSystem>();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(flyingPins().empty());

    ASSERT_TRUE(ui->pressByName("Throw"));
    EXPECT_EQ(flyingPins().size(), 1u) << "a press launches a pin at once";

    world().input().key(pw::Key::Digit2);
    frames(1);
    EXPECT_FALSE(world().find("Canvas/Throw")->getComponent<pw::ui::Button>()->interactable());
    EXPECT_FALSE(ui->pressByName("Throw"));
    EXPECT_EQ(flyingPins().size(), 1u);

    // The pin thrown sticks before the first timed throw leaves; the timed
    // throws go on whatever the button's state.
    frames(21);
    EXPECT_EQ(thrower().pinsStuck, 1);
    EXPECT_TRUE(flyingPins().empty());
    frames(33);
    EXPECT_EQ(thrower().pinsStuck, 2);
}

}  // namespace
