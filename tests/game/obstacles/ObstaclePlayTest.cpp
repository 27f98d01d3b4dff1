// The obstacle rings in the play scene: they come with the wheel, stop a pin
// that meets them, freeze on a failed attempt and drop with the auto-hit
// power-up.
#include "game/play/PlayFixture.h"

#include "ObstacleFixture.h"
#include "engine/physics/RigidBody.h"
#include "game/scenes/PlayTemplates.h"

using namespace playtest;
using obstacletest::angleStep;

namespace {

// Plays levels in the full scene and checks the rings against the wheel, the pins and the end of
// an attempt. The shared wheel carries two rings at a steady 20 degrees per second, which makes
// their positions predictable enough to time a shot. Tests start the level, wait for both
// controllers to exist, then act through the flow or a tap and compare the obstacle bodies with
// poses recorded earlier. The last test uses a ring without bodies instead, so that only its
// effect on pin size is seen.
WheelProprties wheelWithRings() {
    WheelProprties w = ordinaryWheel(2, 15);
    // Rings turning steadily at 20 degrees per second, no draws, no pauses.
    static_cast<ObstacleRing&>(w._InnerObstacles) = obstacletest::ring(1, 3, 120);
    static_cast<ObstacleRing&>(w._OuterObstacles) = obstacletest::ring(3, 2, 180);
    return w;
}

struct ObstacleScene : PlayScene {
    std::vector<ObstacleController*> rings() { return world.findObjectsOfType<ObstacleController>(); }

    /// Starts a level of one wheel with two rings and waits for the rings.
    void startWithRings() {
        start(levelOf({wheelWithRings()}));
        // A creator template is built only if the scene has not registered one already.
        if (!registry()._obstacleCreator)
            registry()._obstacleCreator = pw::Handle<pw::GameObject>(&buildObstacleCreatorTemplate(world));
        ASSERT_TRUE(ready());
        ASSERT_TRUE(runUntil([&] { return rings().size() == 2; }));
        frames(10);
    }
};

// Where a body stood at one moment. The handle tests false once its object is destroyed, so a
// recorded pose can be kept while frames run and checked before use.
struct Pose {
    pw::Handle<pw::GameObject> object;
    glm::vec3 position;
    glm::quat rotation;
};

std::vector<Pose> posesOf(pw::World& world) {
    std::vector<Pose> out;
    for (pw::GameObject* body : world.findAllWithTag("RingPartObstacle"))
        out.push_back(
            {pw::Handle<pw::GameObject>(body), body->transform().position(), body->transform().rotation()});
    return out;
}

}  // namespace

TEST(ObstaclesInPlay, RingsComeWithTheWheelAroundItsCentre) {
    ObstacleScene s;
    s.startWithRings();
    pw::GameObject* creator = s.world.findWithTag("ObstaclesCreator");
    ASSERT_NE(creator, nullptr);
    EXPECT_EQ(creator->name(), "ObstaclesCreator(Clone)");
    // The inner ring gives one body for each of its 3 obstacles; the outer kind gives two for each
    // of its 2, so 3 + 4 = 7.
    EXPECT_EQ(s.world.findAllWithTag("RingPartObstacle").size(), 3u + 2u * 2u);
    const glm::vec3 centre = s.wheel()->transform().position();
    for (ObstacleController* ring : s.rings()) {
        const ObstacleController::RingState st = ring->ringState();
        EXPECT_NEAR(glm::distance(st.centre, centre), 0, 1e-4f);
        // Clear of the wheel and of the pin waiting at the launch point.
        pw::GameObject* waiting = s.flow().waitingPin();
        ASSERT_NE(waiting, nullptr);
        // A pin's position is its middle, so half its scaled length is taken off to get the end
        // nearest the wheel.
        const float tip = glm::distance(waiting->transform().position(), centre) -
                          waiting->transform().lossyScale().z * playscene::kPinLength / 2;
        for (const ObstacleController::Body& b : st.bodies) {
            // The whole body, half its size to either side of its radius, must fit between the rim
            // and that tip.
            EXPECT_GT(b.radius - b.halfSize, playscene::kPartOuterRadius);
            EXPECT_LT(b.radius + b.halfSize, tip);
        }
    }
}

TEST(ObstaclesInPlay, APinThatMeetsAnObstacleFailsThere) {
    ObstacleScene s;
    s.startWithRings();
    ObstacleController* inner = nullptr;
    for (ObstacleController* r : s.rings())
        if (r->gameObject().name() == "Set1") inner = r;
    ASSERT_NE(inner, nullptr);
    // Wait until an inner obstacle will stand in the pin's path (angle 180) when the pin gets there.
    const float lead = 0.15f;
    // In the 0.15 s lead the ring turns 3 degrees. The accepted window is also 3 degrees wide,
    // about nine frames, so it can't slip by between two checks. With three obstacles 120 degrees
    // apart one passes every 6 s, well inside the 20 s limit.
    ASSERT_TRUE(s.runUntil(
        [&] {
            for (float a : inner->predictedAngles(lead))
                if (std::abs(angleStep(180, a)) < 1.5f) return true;
            return false;
        },
        20));
    pw::Handle<pw::GameObject> pin(s.flow().waitingPin());
    ASSERT_TRUE(pin);
    s.tap();
    // The wait also ends if the pin is destroyed; the assertion after it then tells that case from
    // a collision.
    ASSERT_TRUE(s.runUntil([&] { return !pin || pin->getComponent<PinHandler>()->collided(); }, 2));
    ASSERT_TRUE(pin);
    const glm::vec3 at = pin->transform().position();
    // The distance is taken from the world's origin in the horizontal plane, so this relies on the
    // wheel's axis standing there.
    const float tip =
        glm::length(glm::vec2(at.x, at.z)) - pin->transform().lossyScale().z * playscene::kPinLength / 2;
    EXPECT_NEAR(tip, OstacleCreator::kInnerPathRadius * kObstacleCreatorScale, 0.3f) << "struck at the ring";
    s.frames(30);
    EXPECT_EQ(s.heldPart(), -1) << "the pin did not land";
}

TEST(ObstaclesInPlay, AFailedAttemptFreezesTheRingsWhereTheyAre) {
    ObstacleScene s;
    s.startWithRings();
    s.flow().Levelfailed();
    // Recorded before another frame runs, so any turn after the failure would show: 2 s at 20
    // degrees per second would be 40 degrees.
    const std::vector<Pose> before = posesOf(s.world);
    s.seconds(2);
    EXPECT_TRUE(s.rings().empty()) << "the controllers are removed";
    for (pw::GameObject* set : {s.world.find("RingHolder/Set1"), s.world.find("RingHolder/Set2")})
        EXPECT_NE(set, nullptr) << "the sets hang under the wheel holder";
    EXPECT_EQ(posesOf(s.world).size(), before.size());
    for (const Pose& was : before) {
        ASSERT_TRUE(was.object);
        EXPECT_NEAR(glm::distance(was.position, was.object->transform().position()), 0, 1e-4f);
        // A quaternion and its negative are the same rotation, so the size of the dot product is
        // compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(was.rotation, was.object->transform().rotation())), 1, 1e-6f);
    }
}

TEST(ObstaclesInPlay, TheAutoHitPowerUpDropsTheObstacles) {
    ObstacleScene s;
    s.startWithRings();
    const std::vector<Pose> before = posesOf(s.world);
    s.flow().startSequence(s.flow().AutoHit());
    s.frame();
    EXPECT_EQ(s.world.findWithTag("ObstaclesCreator"), nullptr) << "the creator is gone";
    for (const Pose& p : before) {
        ASSERT_TRUE(p.object);
        // The tagged body is a child of the obstacle; it is the parent that gets detached and
        // carries the rigid body.
        pw::Transform* obstacle = p.object->transform().parent();
        EXPECT_EQ(obstacle->parent(), nullptr) << "each obstacle is detached";
        EXPECT_NE(obstacle->gameObject().getComponent<pw::RigidBody>(), nullptr);
    }
    s.seconds(0.5f);
    for (const Pose& p : before) {
        if (!p.object) continue;
        EXPECT_GT(glm::distance(p.object->transform().position(), p.position), 0.5f) << "it falls away";
    }
    // Together with the half second above this makes 2.5 s, past the 2 s after which the obstacles
    // are destroyed.
    s.seconds(2);
    EXPECT_TRUE(s.world.findAllWithTag("RingPartObstacle").empty()) << "and is destroyed after 2 seconds";
}

TEST(ObstaclesInPlay, PinsOfARingedWheelAreHalvedAboutTheirTipsWhichStayOnTheRim) {
    ObstacleScene s;
    WheelProprties w = ordinaryWheel(2, 15);
    // A ring with no bodies: the wheel counts as ringed, and nothing stops a pin.
    static_cast<ObstacleRing&>(w._InnerObstacles) = obstacletest::ring(1, 0, 120);
    w.PrePinsCount = 2;
    s.start(levelOf({w, ordinaryWheel(2)}));
    ASSERT_TRUE(s.ready());
    const glm::vec3 centre = s.wheel()->transform().position();
    // The tip's and the back's distances from the wheel's axis.
    auto reach = [&](const pw::Transform& pin) {
        // The world scale is used, so a halved pin yields half the reach; forward points from the
        // pin's middle to its tip.
        const float half = pin.lossyScale().z * playscene::kPinLength / 2;
        const glm::vec3 tip = pin.position() + pin.forward() * half,
                        back = pin.position() - pin.forward() * half;
        // Height is left out, giving distances from the axis: x holds the tip's and y the back's.
        return glm::vec2(glm::length(glm::vec2(tip.x - centre.x, tip.z - centre.z)),
                         glm::length(glm::vec2(back.x - centre.x, back.z - centre.z)));
    };
    const float halfLength = playscene::kPinLength / 2;
    int prePlaced = 0;
    for (const auto& part : s.wheel()->_Parts) {
        const pw::Transform* holder = part->transform().parent()->find("PinHolder");
        if (holder->childCount() == 0) continue;
        const pw::Transform& pin = *holder->child(0);
        EXPECT_NEAR(pin.lossyScale().z, 0.5f, 1e-4f);
        const glm::vec2 r = reach(pin);
        EXPECT_NEAR(r.x, playscene::kPartOuterRadius, 0.03f) << "the tip on the rim";
        // At scale 0.5 the pin is half of kPinLength long, so with its tip on the rim the back
        // lies that far out. A pin halved about its middle would leave the rim by a quarter of its
        // full length.
        EXPECT_NEAR(r.y, playscene::kPartOuterRadius + halfLength, 0.03f) << "the back half a pin out";
        ++prePlaced;
    }
    // Empty holders are skipped above, so without this count the loop could pass having checked no
    // pin.
    EXPECT_EQ(prePlaced, 2);

    pw::Handle<pw::GameObject> pin = s.hit(s.freePart());
    ASSERT_TRUE(pin);
    ASSERT_NE(s.heldPart(), -1);
    EXPECT_NEAR(pin->transform().lossyScale().z, 0.5f, 1e-4f);
    const glm::vec2 r = reach(pin->transform());
    // It struck the part's flat outer face near its middle: the tip stays there.
    EXPECT_NEAR(r.x, playscene::kPartOuterRadius, 0.04f);
    // The difference checks the pin's length apart from where exactly the tip came to rest.
    EXPECT_NEAR(r.y - r.x, halfLength, 0.02f);
}
