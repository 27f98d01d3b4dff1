// A player's way through the shop, drawn offscreen by the real app: the
// main menu's "Store", a random pin won for 200 coins and selected, "Back",
// "Playevent", and the pin thrown in level 1 wears the won look (in the
// snapshot, and drawn in the head's colour where the head is on screen);
// then the main menu, the collection and a completed painting paid once.
// Set PINWHEEL_KEEP_SCREENSHOTS to a folder to keep the pictures of the hop
// and of the throw.
#include "engine/object/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Script.h"
#include "engine/platform/Snapshot.h"
#include "engine/render/Camera.h"
#include "engine/render/Capture.h"
#include "engine/render/Image.h"
#include "game/core/Keys.h"
#include "game/core/SavedState.h"
#include "game/meta/PinLooks.h"
#include "game/meta/PinMeshHandler.h"
#include "game/meta/assetgen/PinDesign.h"

#include "support/InProcessApp.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>

namespace {

using nlohmann::json;

struct Player {
    pwtest::TempFolder folder;
    std::unique_ptr<pw::App> app = pwtest::openApp("MainMenuScene", folder.file("data"), false);
    pw::World& world() { return app->world(); }
    void seconds(float s) {
        for (int i = 0; i < int(s * 60 + 0.5f); ++i) world().runFrame(1 / 60.f);
    }
    bool press(const std::string& name) {
        const bool pressed = pw::AutomationHooks::current().pressButton(name);
        seconds(1 / 60.f);
        return pressed;
    }
};

/// Every object of the snapshot that has a PinMeshHandler, with its fields.
void pinLooks(const json& objects, std::vector<json>& out) {
    for (const json& o : objects) {
        if (o.contains("components"))
            for (const json& c : o["components"])
                if (c == "PinMeshHandler") out.push_back(o);
        if (o.contains("children")) pinLooks(o["children"], out);
    }
}

TEST(ShopRun, ARandomPinWonInTheShopIsThePinThrownInPlayAndThePaintingPaysOnce) {
    Player run;
    for (int p = 1; p <= 9; ++p) SavedState::set(Keys::PaintingPart(1, p), 1);
    SavedState::set(Keys::Frame(1), 1);
    run.seconds(0.5f);
    const int coins = SavedState::get(Keys::TotalCoins);

    ASSERT_TRUE(run.press("Store"));
    run.seconds(0.5f);
    ASSERT_TRUE(run.press("UnlockButtonForCoins"));
    run.seconds(0.5f);
    // Mid-hop: the page blocked, only the pins tab lit.
    if (const char* keep = std::getenv("PINWHEEL_KEEP_SCREENSHOTS"))
        pw::captureScreenPng((std::filesystem::path(keep) / "shop-run-hop.png").string());
    run.seconds(1.f);
    int won = 0;
    for (int n = 2; n <= 9; ++n)
        if (SavedState::get(Keys::UnlockedPin(n)) == 1) {
            EXPECT_EQ(won, 0) << "one pin won";
            won = n;
        }
    ASSERT_NE(won, 0);
    EXPECT_EQ(SavedState::get(Keys::TotalCoins), coins - 200);
    EXPECT_EQ(SavedState::get(Keys::CurrentSelectedPinNumber), won);

    ASSERT_TRUE(run.press("Back"));
    run.seconds(0.5f);
    ASSERT_TRUE(run.press("Playevent"));
    run.seconds(1);
    ASSERT_EQ(run.world().activeSceneName(), "GamePlayScene");
    // The pin thrown lands in the wheel.
    run.world().input().press({180, 100});
    run.seconds(1 / 60.f);
    run.world().input().release({180, 100});
    run.seconds(0.4f);
    const PinMeshHandler* look = nullptr;
    for (const PinMeshHandler* p : run.world().findObjectsOfType<PinMeshHandler>())
        if (p->gameObject().getComponent<pw::RigidBody>() && !p->gameObject().getComponent<pw::RigidBody>()->isKinematic)
            look = p;
    for (const pw::GameObject* p : run.world().findAllWithTag("pin"))
        if (!look) look = p->getComponent<PinMeshHandler>();
    ASSERT_TRUE(look);

    const std::string combo = defaultPinHeadTailCombinations()[size_t(won - 1)];
    const int headId = std::stoi(combo.substr(combo.find('-') + 1));
    std::vector<json> looks;
    pinLooks(pw::makeSnapshot(run.world())["objects"], looks);
    ASSERT_FALSE(looks.empty());
    for (const json& look : looks) {
        EXPECT_EQ(look["headMesh"], "Pins/Heads/PinHead" + std::to_string(headId));
        EXPECT_EQ(look["tailMesh"], "Pins/Tails/Pin" + combo.substr(0, combo.find('-')));
    }
    // On screen, the head is drawn in its look's colour (lit, so only near it).
    const pw::Camera* camera = pw::Camera::main();
    ASSERT_TRUE(camera);
    const glm::vec3 head = look->_PinHeadMeshFilter->transform().position();
    const glm::vec3 at = camera->worldToScreen(head);
    const pw::Image shot = pw::captureScreen();
    if (const char* keep = std::getenv("PINWHEEL_KEEP_SCREENSHOTS"))
        pw::captureScreenPng((std::filesystem::path(keep) / "shop-run-throw.png").string());
    const glm::vec4 colour = art::headColour(headId);
    int near = 0;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            const int x = int(at.x) + dx, y = shot.height - 1 - (int(at.y) + dy);
            if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
            const uint8_t* p = shot.pixel(x, y);
            const glm::vec3 c(p[0] / 255.f, p[1] / 255.f, p[2] / 255.f);
            // The same hue: the channels in the same order as the look's colour.
            const glm::vec3 want(colour);
            if (glm::length(glm::normalize(c + 1e-3f) - glm::normalize(want + 1e-3f)) < 0.25f) ++near;
        }
    EXPECT_GT(near, 0) << "head " << headId << " at " << at.x << "," << at.y;

    ASSERT_TRUE(run.press("Back"));
    run.seconds(0.5f);
    ASSERT_EQ(run.world().activeSceneName(), "MainMenuScene");
    ASSERT_TRUE(run.press("Collection"));
    run.seconds(0.2f);
    ASSERT_EQ(run.world().activeSceneName(), "Collectionscene");
    const int before = SavedState::get(Keys::TotalCoins);
    ASSERT_TRUE(run.press("Collect1"));
    EXPECT_FALSE(run.press("Collect1"));
    EXPECT_EQ(SavedState::get(Keys::TotalCoins), before + 100);
}

}  // namespace
