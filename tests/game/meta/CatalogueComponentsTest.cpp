// The catalogue's components in a scene: PinMeshHandler seating heads and
// mirroring them in the main menu, DataManager.AssignWheelTextures filling
// the shared materials, the pin counter's and the shop's images, and what a
// missing asset does.

#include "MetaFixtures.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"
#include "engine/render/Assets.h"
#include "game/core/DataManager.h"
#include "game/core/GameLevelState.h"
#include "game/meta/PinMeshHandler.h"
#include "game/meta/StoreSprites.h"
#include "game/meta/WheelMaterials.h"
#include "game/meta/pinIndicator.h"

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

namespace {

// A world in a named scene, the assets root on the generated art, and the
// catalogue's combinations {"3-12", "4-11"} on a DataManager.
class CatalogueScene : public ::testing::Test {
  protected:
    // The assets root and the level state are static and outlive a test, so they are set afresh
    // before each one.
    void SetUp() override {
        pw::Assets::setRoot(metatest::generatedAssets());
        GameLevelState::resetForNewRun();
        // The scenes have empty builders, so a world holds just what the test itself creates.
        for (const char* name : {"GamePlayScene", "MainMenuScene", "InfiniteMode"})
            world.registerScene(name, [](pw::World&) {});
    }
    // Undoes the shared state, so later tests in the same process don't inherit a level or cached
    // assets. It runs before the fixture's world is destroyed.
    void TearDown() override {
        GameLevelState::resetForNewRun();
        pw::Assets::clear();
    }

    // Loads the scene first and then creates the DataManager in it. Tests call this before they
    // make a pin or touch dm, which is null until then.
    void enter(const std::string& scene) {
        world.loadSceneNow(scene);
        pw::GameObject& dmObject = world.createObject("DataManager");
        dm = &dmObject.addComponent<DataManager>();
        dm->PinHeadTailCombinations = {"3-12", "4-11"};
        // Gives the DataManager the materials that AssignWheelTextures later fills.
        WheelMaterials::Create(*dm);
    }

    // A pin: the handler on the root, the head and tail as children with renderers.
    PinMeshHandler& makePin() {
        pw::GameObject& pin = world.createObject("Pin");
        pw::GameObject& tail = world.createObject("Tail", &pin.transform());
        pw::GameObject& head = world.createObject("Head", &pin.transform());
        // A scale other than 1, so that the check on the mirrored head's scale can't pass by
        // default.
        head.transform().setLocalScale({0.5f, 0.5f, 0.5f});
        // Both renderers start without a mesh, so a mesh found later was put there by the handler.
        // Each gets its own material, so a texture set on the tail doesn't show on the head.
        auto& tailRenderer = tail.addComponent<pw::MeshRenderer>(nullptr, pw::Material::create("Standard"));
        auto& headRenderer = head.addComponent<pw::MeshRenderer>(nullptr, pw::Material::create("Standard"));
        auto& handler = pin.addComponent<PinMeshHandler>();
        // The handler is used through these two references, so both are set before a test calls
        // AssignPinMesh.
        handler._PintailMeshFilter = tailRenderer;
        handler._PinHeadMeshFilter = headRenderer;
        return handler;
    }

    // Leaves out children already marked for destruction, which can stay in the hierarchy for a
    // while. Each remaining child adds 1.
    static size_t childCount(const pw::GameObject& o) {
        size_t n = 0;
        for (const pw::Transform* child : o.transform().children())
            n += !child->gameObject().isBeingDestroyed();
        return n;
    }

    pw::World world;
    // Points at a component that the world owns; the fixture never deletes it.
    DataManager* dm = nullptr;
};

TEST_F(CatalogueScene, HeadsAreSeatedByTheirIdOutsideTheMenu) {
    enter("GamePlayScene");
    PinMeshHandler& pin = makePin();
    pin.AssignPinMesh(0);  // "3-12"
    EXPECT_EQ(pin.CurrentSelectedMeshIds, (std::vector<float>{3, 12}));
    // Asking Assets for the same path must give the same mesh object, so comparing the pointers is
    // enough to identify it.
    EXPECT_EQ(pin._PinHeadMeshFilter->mesh(), pw::Assets::mesh("Pins/Heads/PinHead12"));
    EXPECT_EQ(pin._PintailMeshFilter->mesh(), pw::Assets::mesh("Pins/Tails/Pin3"));
    // Two null pointers would also have compared equal above; this makes sure that a mesh was
    // really loaded.
    ASSERT_TRUE(pin._PinHeadMeshFilter->mesh());
    EXPECT_EQ(pin._PinHeadMeshFilter->transform().localPosition(), glm::vec3(0, 0, -1));
    pin.AssignPinMesh(1);  // "4-11"
    // Head 11 is a flat head and sits at -1.25, while the solid head 12 sits at -1. The second
    // call also shows that a pin can be dressed again and its seat moves with the new head.
    EXPECT_EQ(pin._PinHeadMeshFilter->transform().localPosition(), glm::vec3(0, 0, -1.25f));
    EXPECT_FALSE(pin.TempObj);
}

TEST_F(CatalogueScene, AFlatHeadGetsAMirroredSecondHeadInTheMainMenu) {
    enter("MainMenuScene");
    PinMeshHandler& pin = makePin();
    pw::Transform& head = pin._PinHeadMeshFilter->transform();
    // A position that differs from both seats and from the origin, so the comparison below shows
    // that the mirrored head takes it from the real one.
    head.setLocalPosition({0, 0, -1.1f});
    pin.AssignPinMesh(1);  // head 11
    // The angles are compared with a tolerance, because converting between angles and quaternions
    // rounds.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(head.localEulerAngles(), glm::vec3(90, 180, 0), 1e-3f)));
    ASSERT_TRUE(pin.TempObj);
    pw::Transform& mirrored = pin.TempObj->transform();
    EXPECT_EQ(mirrored.parent(), &pin.transform());
    EXPECT_EQ(mirrored.localPosition(), head.localPosition());
    EXPECT_EQ(mirrored.localScale(), head.localScale());
    // The head's own turn of (90, 180, 0) with a further half turn on the last axis.
    const glm::quat want = pw::eulerToQuat({90, 180, 180});
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // dropped. A value above 0.9999 allows a difference of about 1.6 degrees.
    EXPECT_GT(std::abs(glm::dot(mirrored.localRotation(), want)), 0.9999f);

    // Dressing the pin again replaces the mirrored head; a solid head gets none.
    pin.AssignPinMesh(1);
    // Runs a frame so that the destruction of the replaced head can finish. The three children
    // left are the tail, the head and one mirrored head; a leaked copy would make four.
    world.runFrame(1 / 60.f);
    EXPECT_EQ(childCount(pin.gameObject()), 3u);
    pin.AssignPinMesh(0);  // head 12
    world.runFrame(1 / 60.f);
    EXPECT_FALSE(pin.TempObj);
    EXPECT_EQ(childCount(pin.gameObject()), 2u);
}

TEST_F(CatalogueScene, AnAnimatedPinInTheSceneLeavesTheHeadWhereItIs) {
    enter("GamePlayScene");
    // The object needs no components: its name alone makes the handler leave the head unplaced.
    world.createObject("Animatedpin(Clone)");
    PinMeshHandler& pin = makePin();
    // -3 is neither seat, so any placement by the handler would show. The mesh is still assigned,
    // which the last check confirms.
    pin._PinHeadMeshFilter->transform().setLocalPosition({0, 0, -3});
    pin.AssignPinMesh(1);
    EXPECT_EQ(pin._PinHeadMeshFilter->transform().localPosition(), glm::vec3(0, 0, -3));
    EXPECT_TRUE(pin._PinHeadMeshFilter->mesh());
}

TEST_F(CatalogueScene, TheTailTakesItsTextureInLevelsWithoutColours) {
    enter("GamePlayScene");
    PinMeshHandler& pin = makePin();
    // Two textures with id 1 chosen, so a handler that just took the first one would fail.
    pin.pinTail = {pw::Assets::texture("Pins/Textures/Tail0"), pw::Assets::texture("Pins/Textures/Tail1")};
    pin.PinTailtextureId = 1;
    pin.AssignPinMesh(0);  // no level loaded: untouched
    EXPECT_FALSE(pin._PintailMeshFilter->material()->texture());
    // Goes through the remaining states in turn: a level with colours still leaves the tail
    // untouched, and the same level with its colours cleared lets the texture through.
    GameLevelState::wheelProprties = WheelProprties{};
    GameLevelState::wheelProprties->Colours = {{1, 0, 0, 1}};
    pin.AssignPinMesh(0);
    EXPECT_FALSE(pin._PintailMeshFilter->material()->texture());
    GameLevelState::wheelProprties->Colours.clear();
    pin.AssignPinMesh(0);
    EXPECT_EQ(pin._PintailMeshFilter->material()->texture(), pin.pinTail[1]);
}

TEST_F(CatalogueScene, AMissingMeshLeavesItsSlotEmptyWithOneLogLine) {
    enter("GamePlayScene");
    // Tail 3 exists and head 99 does not, so one half of the entry loads and the other fails.
    dm->PinHeadTailCombinations = {"3-99"};
    PinMeshHandler& pin = makePin();
    metatest::LogCapture log;
    pin.AssignPinMesh(0);
    // The second call asks for the same absent mesh again; the counts below show that it adds no
    // further log line.
    pin.AssignPinMesh(0);
    EXPECT_FALSE(pin._PinHeadMeshFilter->mesh());
    EXPECT_TRUE(pin._PintailMeshFilter->mesh());
    EXPECT_EQ(log.count("Pins/Heads/PinHead99"), 1);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(CatalogueScene, WheelTexturesGoIntoTheSharedMaterials) {
    enter("MainMenuScene");
    // A null material or one without a texture gives "(none)", so a check fails with a plain
    // result instead of following a null pointer.
    auto path = [](const std::shared_ptr<pw::Material>& m) {
        return m && m->texture() ? m->texture()->sourcePath() : std::string("(none)");
    };
    // The source path begins with the assets root, which differs between machines, so just the end
    // is compared. The length test comes first because the unsigned subtraction would wrap for a
    // shorter string.
    auto endsWith = [](const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    };
    dm->AssignWheelTextures(16);
    EXPECT_TRUE(endsWith(path(dm->WheelCentreMaterial), "WheelTextures/Wheels/WheelCentre16.png"));
    EXPECT_TRUE(endsWith(path(dm->WheelPartMaterial), "WheelTextures/parts/WheelPart16.png"));
    // Kept to show that the skull look below leaves this material as it was.
    const std::shared_ptr<pw::Texture> ordinaryPart = dm->WheelPartMaterial->texture();

    // Look 24 borrows centre 17 but has part images of its own, one normal and one for a part that
    // was hit.
    dm->AssignWheelTextures(24);
    EXPECT_TRUE(endsWith(path(dm->WheelCentreMaterial), "WheelTextures/Wheels/WheelCentre17.png"));
    EXPECT_TRUE(endsWith(path(dm->SkullTextureNormal), "WheelTextures/parts/WheelPart24.png"));
    EXPECT_TRUE(
        endsWith(path(dm->SkullTextureDisabled), "WheelTextures/parts/WheelPartsHit/WheelPart24.png"));
    EXPECT_EQ(dm->WheelPartMaterial->texture(), ordinaryPart);  // left as it was

    // Going back to an ordinary look after a skull look must fill the part material again.
    dm->AssignWheelTextures(0);
    EXPECT_TRUE(endsWith(path(dm->WheelCentreMaterial), "WheelTextures/Wheels/WheelCentre0.png"));
    EXPECT_TRUE(endsWith(path(dm->WheelPartMaterial), "WheelTextures/parts/WheelPart0.png"));

    // The DataManager made by enter() stays in use across this load and the next.
    world.loadSceneNow("GamePlayScene");
    GameLevelState::wheelProprties = WheelProprties{};
    // A hit count above 0 is what selects the second part type in a level.
    GameLevelState::wheelProprties->PinHitCount = 4;
    dm->AssignWheelTextures(5);
    EXPECT_TRUE(endsWith(path(dm->WheelPartMaterial), "WheelTextures/parts/WheelPartsType2/WheelPart5.png"));
    world.loadSceneNow("InfiniteMode");
    // With the hit count back at 0, InfiniteMode alone must bring about the second part type.
    GameLevelState::wheelProprties->PinHitCount = 0;
    dm->AssignWheelTextures(5);
    EXPECT_TRUE(endsWith(path(dm->WheelPartMaterial), "WheelTextures/parts/WheelPartsType2/WheelPart5.png"));
}

TEST_F(CatalogueScene, PinCounterAndShopImages) {
    enter("GamePlayScene");
    // A loaded level without colours, the case in which the second pair of images is shown in
    // colour.
    GameLevelState::wheelProprties = WheelProprties{};
    pw::GameObject& holder = world.createObject("Indicator");
    auto image = [&](const char* name) {
        return &world.createObject(name, &holder.transform()).addComponent<pw::ui::Image>();
    };
    pw::ui::Image *t1 = image("t1"), *h1 = image("h1"), *t2 = image("t2"), *h2 = image("h2");
    auto& indicator = holder.addComponent<pinIndicator>();
    indicator._Pintail1 = t1;
    indicator._PinHead1 = h1;
    indicator._Pintail2 = t2;
    indicator._PinHead2 = h2;
    // The counter takes an entry index, so 1 means "4-11". The shop call further down takes a pin
    // number, so there 1 means "3-12".
    indicator.AssignPinSprites(1);  // "4-11"
    EXPECT_EQ(h1->texture, pw::Assets::texture("Pins/Heads2D_Grey/11"));
    EXPECT_EQ(t1->texture, pw::Assets::texture("Pins/Tails2d_Grey/White4"));
    EXPECT_EQ(h2->texture, pw::Assets::texture("Pins/Heads2D/11"));
    EXPECT_EQ(t2->texture, pw::Assets::texture("Pins/Tails2d/Blue4"));
    EXPECT_EQ(indicator.Headpath, "Pins/Heads2D/11");
    // Guards against the comparisons above passing with two null textures.
    ASSERT_TRUE(h2->texture);

    StoreSprites::AssignPinSprites(1, h1, t1, true);  // pin number 1: "3-12"
    EXPECT_EQ(h1->texture, pw::Assets::texture("Pins/Heads2D/12"));
    EXPECT_EQ(t1->texture, pw::Assets::texture("Pins/Tails2d/Blue3"));
    // Without ownership the id has no effect: the result is the shared grey wheel, whatever the
    // look.
    StoreSprites::AssignWheelSprites(7, h1, false);
    EXPECT_EQ(h1->texture, pw::Assets::texture("Wheels/Grey"));
    StoreSprites::AssignWheelSprites(7, h1, true);
    EXPECT_EQ(h1->texture, pw::Assets::texture("Wheels/Wheel7"));
    ASSERT_TRUE(h1->texture);
}

}  // namespace
