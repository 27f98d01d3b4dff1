// What happens around the end of a wheel and of a level: part flashes and
// the bounce, the parts bursting away, removing kinds, stacks, and the
// falling layers with the camera's approach.
#include "PlayFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/WheelTemplates.h"
#include "game/play/PartLooks.h"
#include "game/screens/CameraZoom.h"

using namespace playtest;

// Throws with throwAt rather than hit, because hit runs one more frame after the contact, while
// the flash is checked in the very frame the part reports its collision.
TEST(LevelEnd, ALandedPartFlashesThenShowsItsPinAndTheBodyBouncesBack) {
    PlayScene play;
    play.start(levelOf({ordinaryWheel(2)}));
    ASSERT_TRUE(play.ready());
    const int target = play.freePart();
    play.throwAt(target);
    ASSERT_TRUE(play.runUntil([&] { return play.ring(target)._HasCollided; }, 1));
    EXPECT_EQ(PartLooks::materialOf(play.part(target)), PartLooks::shared(PartLooks::Look::Flash));
    // The wheel's first child is its body, the object that bounces. Its height is read 0.4 s after
    // the contact (0.1 + 0.3), by which time the bounce must have returned to local y 0.
    pw::Transform& body = *play.wheel()->transform().child(0);
    play.seconds(0.1f);
    EXPECT_EQ(PartLooks::materialOf(play.part(target)), PartLooks::shared(PartLooks::Look::Hit));
    play.seconds(0.3f);
    EXPECT_NEAR(body.localPosition().y, 0.f, 1e-4f) << "the bounce ends where it began";
}

// The wheel has six parts and five start pinned, so one throw clears it. The second wheel keeps
// that clear from also ending the level.
TEST(LevelEnd, AClearedWheelBurstsItsPartsAwayAndTheyFade) {
    PlayScene play;
    WheelProprties w = ordinaryWheel(1);
    w.PrePinsCount = 5;
    play.start(levelOf({w, ordinaryWheel(1)}));
    ASSERT_TRUE(play.ready());
    // The groups are the parents of the parts, held by handles taken before the throw. Afterwards
    // play.part() would soon lead to the next wheel, which replaces this one about a quarter of a
    // second after the clear, and a handle also turns false once its object is destroyed.
    std::vector<pw::Handle<pw::GameObject>> groups;
    for (int i = 0; i < play.parts(); ++i)
        groups.emplace_back(&play.part(i).transform().parent()->gameObject());
    play.hit(play.freePart());
    for (const auto& g : groups) {
        ASSERT_TRUE(g);
        EXPECT_EQ(g->transform().parent(), nullptr) << "detached from the wheel";
    }
    const glm::vec3 before = groups[1]->transform().position();
    play.seconds(1);
    EXPECT_GT(glm::distance(groups[1]->transform().position(), before), 0.5f) << "flies off";
    // The part is the first child of its group, so the faded material is read there and not on the
    // group itself.
    auto material = PartLooks::materialOf(groups[1]->transform().child(0)->gameObject());
    ASSERT_TRUE(material);
    EXPECT_EQ(material->shaderName(), "Unlit/UnlitAlphaWithFade");
    EXPECT_LT(material->color().a, 0.2f);
    // Together with the second above this makes 2.1 s after the hit, just past the two seconds the
    // groups last.
    play.seconds(1.1f);
    for (const auto& g : groups) EXPECT_FALSE(g) << "gone after two seconds";
}

TEST(LevelEnd, OnARemovingWheelALandedPartVanishesAtOnce) {
    PlayScene play;
    play.start(levelOf({ordinaryWheel(5)}));
    ASSERT_TRUE(play.ready());
    const int target = play.freePart();
    // Taken before the throw, since the handle has to tell afterwards that this very object is
    // gone. Reading the part through the wheel again could not show that.
    pw::Handle<pw::GameObject> part(&play.part(target));
    play.hit(target);
    EXPECT_FALSE(part);
}

TEST(LevelEnd, InAStackedLevelTheClearedWheelShrinksUnderTheNext) {
    PlayScene play;
    WheelProprties w = ordinaryWheel(1);
    w.PrePinsCount = 5;
    play.start(levelOf({w, w}, true));
    ASSERT_TRUE(play.ready());
    // play.wheel() returns the newest wheel, so the first one must be remembered here to be found
    // once it is nested.
    pw::Handle<pw::GameObject> first(&play.wheel()->gameObject());
    play.hit(play.freePart());
    ASSERT_TRUE(play.runUntil([&] { return GameLevelState::currentSubLevel == 2; }, 1));
    play.frame();
    ASSERT_TRUE(first);
    // This scale is local to the next wheel's body, so that wheel's own growing in does not
    // disturb the number.
    EXPECT_NEAR(first->transform().localScale().x, 0.1538461f, 1e-6f);
    EXPECT_EQ(first->transform().parent(), play.wheel()->transform().child(0));
    EXPECT_EQ(first->getComponent<WheelController>(), nullptr);
}

// Clears three of the four wheels in the loop and checks the nesting while the fourth is in play,
// then clears the fourth to end the level and checks that the stack comes apart.
TEST(LevelEnd, AStackedLevelKeepsEveryClearedWheelNestedAndDropsThemAllAtTheEnd) {
    PlayScene play;
    WheelProprties w = ordinaryWheel(1);
    w.PrePinsCount = 5;
    play.start(levelOf({w, w, w, w}, true));
    std::vector<pw::Handle<pw::GameObject>> wheels;
    for (int cleared = 0; cleared < 3; ++cleared) {
        ASSERT_TRUE(play.ready());
        wheels.emplace_back(&play.wheel()->gameObject());
        play.hit(play.freePart());
        // Sub-levels count from 1, so clearing the first wheel (cleared = 0) leads to sub-level 2
        // and clearing the third to sub-level 4.
        ASSERT_TRUE(play.runUntil([&] { return GameLevelState::currentSubLevel == cleared + 2; }, 1));
        play.frames(2);
    }
    // The fourth wheel has no successor to wait for, so it is recorded outside the loop. The
    // nesting check needs it as the parent of the third.
    wheels.emplace_back(&play.wheel()->gameObject());
    // Each wheel sits in the body of the one after it: 1 in 2, 2 in 3, 3 in 4.
    for (size_t i = 0; i + 1 < wheels.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(wheels[i]) << "the stack keeps every wheel";
        EXPECT_EQ(wheels[i]->transform().parent(), wheels[i + 1]->transform().child(0));
        EXPECT_EQ(wheels[i]->transform().find("Body/Layers"), nullptr) << "only its layers went";
    }
    ASSERT_TRUE(play.ready());
    play.hit(play.freePart());
    ASSERT_TRUE(play.runUntil([&] { return play.flow().gameOverHappened(); }, 1));
    play.seconds(0.5f);
    for (const auto& wheel : wheels) {
        ASSERT_TRUE(wheel);
        // Nested wheels would move with their parent, so each must be detached as well as given a
        // rigid body to fall by itself.
        EXPECT_EQ(wheel->transform().parent(), nullptr);
        EXPECT_NE(wheel->getComponent<pw::RigidBody>(), nullptr) << "every wheel of the stack falls";
    }
}

TEST(LevelEnd, TheLayersOfTheLevelFallThreeTimesOverAndTheCameraHeadsForTheBox) {
    PlayScene play;
    WheelProprties w = ordinaryWheel(1);
    w.PrePinsCount = 5;
    play.start(levelOf({w, w}));
    for (int wheel = 0; wheel < 2; ++wheel) {
        ASSERT_TRUE(play.ready());
        play.hit(play.freePart());
        // Half a second covers the quarter-second wait before the next wheel comes in. After the
        // last wheel it gives the end of the level time to begin.
        play.seconds(0.5f);
    }
    ASSERT_TRUE(play.flow().gameOverHappened());
    // Two sub-levels: layers 0 to 2 fall, each with two copies; layers 3 and 4 go.
    ASSERT_EQ(play.flow().Animatedwheels.size(), 9u);
    // The list is grouped by layer, three entries for each, and the copies bear the plain layer
    // name with no "(Clone)" added.
    const char* names[] = {"Layer0", "Layer0", "Layer0", "Layer1", "Layer1",
                           "Layer1", "Layer2", "Layer2", "Layer2"};
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(play.flow().Animatedwheels[i]->name(), names[i]);
        // Every falling layer is drawn, whether or not it had risen.
        EXPECT_TRUE(play.flow().Animatedwheels[i]->getComponent<pw::MeshRenderer>()->enabled()) << names[i];
    }
    pw::GameObject* camera = play.world.findWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    auto* zoom = camera->getComponent<CameraZoom>();
    EXPECT_TRUE(zoom->_CanZoom);
    pw::GameObject* box = play.world.find("TreasureBox(Clone)");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->transform().parent(), nullptr) << "the box stays where it was";
    ASSERT_TRUE(play.runUntil([&] { return zoom->arrived(); }, 3));
    EXPECT_LE(glm::distance(camera->transform().position(), box->transform().position()), 17.f + 1e-3f);
    // Within a few seconds every falling layer, the wide base layer too, has
    // dropped out of the bottom of the picture, clear of the reward cards.
    const auto* view = camera->getComponent<pw::Camera>();
    ASSERT_NE(view, nullptr);
    // Returns the greatest screen height reached by the bounding boxes of the layer's meshes.
    // Screen y grows upwards from 0 at the bottom edge, so a negative result means that the whole
    // layer is below the picture.
    auto highestOnScreen = [&](const pw::GameObject& layer) {
        // Starts far below any real screen height, so the first projected corner replaces it. A
        // layer without a mesh would return this value.
        float top = -1e9f;
        for (const auto* r : layer.getComponentsInChildren<pw::MeshRenderer>(true)) {
            if (!r->mesh()) continue;
            const glm::vec3 lo = r->mesh()->boundsMin(), hi = r->mesh()->boundsMax();
            for (int corner = 0; corner < 8; ++corner) {
                // The three bits of the counter pick the low or high bound of each axis, so 0 to 7
                // visits all eight corners. Corner 5 (binary 101) gives hi.x, lo.y, hi.z.
                const glm::vec3 local{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
                const glm::vec4 world = r->transform().localToWorld() * glm::vec4(local, 1);
                top = std::max(top, view->worldToScreen(glm::vec3(world)).y);
            }
        }
        return top;
    };
    play.seconds(3);
    for (const auto& layer : play.flow().Animatedwheels) {
        ASSERT_TRUE(layer);
        SCOPED_TRACE(layer->name());
        EXPECT_LT(highestOnScreen(*layer), 0.f) << "below the bottom edge";
    }
}

TEST(LevelEnd, AClearedWheelDropsWhatCarriesTheObstacleTags) {
    // An ordinary wheel lets its obstacles fall; a removing wheel (kind 5 and
    // up) drops nothing, but its obstacle rings go with it all the same.
    for (const int kind : {1, kFirstRemovingKind}) {
        SCOPED_TRACE(kind);
        PlayScene play;
        WheelProprties w = ordinaryWheel(kind);
        w.PrePinsCount = 5;
        play.start(levelOf({w, w}));
        ASSERT_TRUE(play.ready());
        // The obstacles are built by hand as creator, ring and obstacle. The tags sit on the
        // creator and on the obstacle, while the ring between them has none, yet it is the ring
        // that is expected to come loose and fall.
        pw::GameObject& creator = play.world.createObject("ObstaclesCreator");
        creator.setTag("ObstaclesCreator");
        pw::GameObject& ring = play.world.createObject("Ring", &creator.transform());
        ring.transform().setPosition({0, 0, 1.5f});
        pw::GameObject& obstacle = play.world.createObject("Obstacle", &ring.transform());
        obstacle.setTag("RingPartObstacle");
        obstacle.addComponent<pw::BoxCollider>(glm::vec3(0.2f));
        // The references above dangle once the clear destroys their objects, so everything after
        // the throw goes through these handles.
        pw::Handle<pw::GameObject> creatorRef(&creator), ringRef(&ring);

        play.hit(play.freePart());
        EXPECT_FALSE(creatorRef) << "the creator goes with the wheel";
        if (kind >= kFirstRemovingKind) {
            EXPECT_FALSE(ringRef) << "and its rings with it";
            continue;
        }
        ASSERT_TRUE(ringRef) << "its obstacles drop first";
        // The ring has to leave the creator before the creator is destroyed, or it would go with
        // it as on the removing wheel.
        EXPECT_EQ(ringRef->transform().parent(), nullptr);
        const glm::vec3 at = ringRef->transform().position();
        play.seconds(0.5f);
        ASSERT_TRUE(ringRef);
        EXPECT_GT(glm::distance(ringRef->transform().position(), at), 0.1f);
        // The ring is still there after 0.5 s and must be gone after 2.1 s in all.
        play.seconds(1.6f);
        EXPECT_FALSE(ringRef);
    }
}
