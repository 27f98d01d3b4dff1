// A thin, fast pin thrown at a thin ring of separate parts turning on a
// wheel: the first contact must be reported every time, once, at a point on
// what was struck.
#include "PhysicsFixture.h"

#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

using namespace pw;
using namespace pw::test;

namespace {

const glm::vec3 kPinSize{0.05f, 0.05f, 0.6f};
constexpr float kRingRadius = 1.f;
constexpr float kPartThickness = 0.1f;

// Turns the wheel about its up axis, each physics step or each frame.
class Spinner : public Behaviour<Spinner> {
  public:
    float degreesPerSecond = 0;
    bool perFrame = false;
    float pulse = 0;  // the wheel's bounce: its scale swells and shrinks by this much
    void fixedUpdate() override {
        if (!perFrame) transform().rotate({0, degreesPerSecond * Time::fixedDeltaTime(), 0});
        if (pulse > 0) transform().setLocalScale(glm::vec3(1 + pulse * std::sin(float(Time::time()) * 25)));
    }
    void update() override {
        if (perFrame) transform().rotate({0, degreesPerSecond * Time::deltaTime(), 0});
    }
};

// What the game's pin does at its first contact: stick in what it struck and
// lose its body, so that it turns with the wheel from then on.
class Sticker : public Behaviour<Sticker> {
  public:
    bool stuck = false;
    glm::vec3 tip{0}, centre{0};
    void onContact(const Contact& c) override {
        if (stuck) return;
        stuck = true;
        // Where the pin's tip and centre were as it struck, in the struck object's space.
        tip =
            c.other->transform().inverseTransformPoint(transform().position() + transform().forward() * 0.3f);
        centre = c.other->transform().inverseTransformPoint(transform().position());
        gameObject().transform().setParent(&c.other->transform(), true);
        World::current().destroyImmediate(*gameObject().getComponent<RigidBody>());
    }
};

// Bounds of what can be struck, in its local space.
struct Bounds {
    glm::vec3 lo, hi;
    // How far a local point lies outside.
    float outside(glm::vec3 p) const { return glm::length(glm::max(glm::max(lo - p, p - hi), glm::vec3(0))); }
};

struct Ring {
    GameObject* wheel;
    Bounds part;
};

constexpr float kObstacleRadius = 0.12f;

// A ring of parts on a turning wheel: boxes, or convex ring segments; and
// optionally three round obstacles circling outside it the other way.
Ring makeRing(PhysicsWorld& w, int parts, float phaseDegrees, float degreesPerSecond, bool perFrame,
              float pulse, bool convex, bool obstacles) {
    GameObject& wheel = w.world.createObject("Wheel");
    auto& spin = wheel.addComponent<Spinner>();
    spin.degreesPerSecond = degreesPerSecond;
    spin.perFrame = perFrame;
    spin.pulse = pulse;
    // A little wider than their share of the ring: no gaps between parts.
    const float half = std::numbers::pi_v<float> / float(parts) * 1.02f;
    const float inner = kRingRadius - kPartThickness / 2, outer = kRingRadius + kPartThickness / 2;
    std::vector<glm::vec3> segment;
    for (float side : {-1.f, 1.f})
        for (float r : {inner, outer})
            for (float y : {-0.15f, 0.15f})
                segment.push_back({r * std::sin(side * half), y, r * std::cos(side * half) - kRingRadius});
    const glm::vec3 boxSize{2 * outer * std::tan(half), 0.3f, kPartThickness};
    Bounds bounds{-boxSize / 2.f, boxSize / 2.f};
    if (convex) {
        bounds = {segment[0], segment[0]};
        for (glm::vec3 p : segment) {
            bounds.lo = glm::min(bounds.lo, p);
            bounds.hi = glm::max(bounds.hi, p);
        }
    }
    for (int i = 0; i < parts; ++i) {
        const float a = phaseDegrees + float(i) * 360.f / float(parts);
        GameObject& part = w.world.createObject("Part" + std::to_string(i), &wheel.transform());
        part.setTag("RingPart");
        part.transform().setLocalPosition(
            {kRingRadius * std::sin(glm::radians(a)), 0, kRingRadius * std::cos(glm::radians(a))});
        part.transform().setLocalEulerAngles({0, a, 0});
        if (convex) {
            part.addComponent<ConvexMeshCollider>(segment);
        } else {
            part.addComponent<BoxCollider>(boxSize);
        }
        part.addComponent<ContactLog>();
    }
    if (obstacles) {
        GameObject& set = w.world.createObject("Obstacles");
        auto& turn = set.addComponent<Spinner>();
        turn.degreesPerSecond = -0.5f * degreesPerSecond + 60;
        for (int i = 0; i < 3; ++i) {
            GameObject& o = w.world.createObject("Obstacle" + std::to_string(i), &set.transform());
            o.setTag("RingPartObstacle");
            const float a = glm::radians(phaseDegrees + 120.f * float(i));
            o.transform().setLocalPosition({1.45f * std::sin(a), 0, 1.45f * std::cos(a)});
            o.addComponent<SphereCollider>(kObstacleRadius);
            o.addComponent<ContactLog>();
        }
    }
    return {&wheel, bounds};
}

GameObject& makePin(PhysicsWorld& w, Transform& launchPoint, int index) {
    GameObject& pin = w.world.createObject("Pin" + std::to_string(index), &launchPoint);
    pin.setTag("pin");
    pin.addComponent<BoxCollider>(kPinSize);
    auto& rb = pin.addComponent<RigidBody>();
    rb.isKinematic = true;
    rb.useGravity = false;
    rb.continuousCollision = true;
    rb.mass = 1;
    pin.addComponent<ContactLog>();
    pin.addComponent<Sticker>();
    return pin;
}

void throwPin(GameObject& pin, float speed) {
    auto* rb = pin.getComponent<RigidBody>();
    rb->isKinematic = false;
    rb->addForce(pin.transform().forward() * speed * rb->mass, ForceMode::Impulse);
}

}  // namespace

TEST(PinStrike, EveryThrowReportsItsFirstContactOnceOnWhatItStruck) {
    struct Case {
        float speed;
        float wheelSpeed;
        int parts;
        bool perFrame = false;  // the wheel turns each frame instead of each physics step
        bool convex = false;    // ring segments instead of boxes
        bool obstacles = false;
        float pulse = 0;
    };
    const Case cases[] = {
        {10, 0, 8},
        {10, 400, 16},
        {25, 120, 8},
        {25, -250, 12},
        {40, 400, 8},
        {40, -400, 16},
        {50, 300, 12, true},
        {60, 0, 16},
        {60, 200, 8},
        {60, -400, 12},
        {60, 400, 16},
        {60, 400, 8, true},
        {15, 90, 8, false, true},
        {60, -400, 12, false, true},
        {60, 400, 16, true, true},
        {30, 200, 8, false, false, true},
        {60, -300, 12, false, true, true},
        {60, 400, 16, true, false, true},
        {40, 250, 8, false, false, false, 0.08f},
        {60, -400, 12, false, true, true, 0.1f},
    };
    const float phases[] = {0, 7, 16.f};
    const float lateral[] = {0, 0.12f, -0.2f, 0.31f, 0.03f};
    float worstOutside = 0;
    int throws = 0, seamHits = 0;
    std::map<std::string, int> struck;
    float minSpeedRatio = 1;
    for (const Case& c : cases)
        for (float phase : phases) {
            SCOPED_TRACE(testing::Message()
                         << "speed " << c.speed << " wheel " << c.wheelSpeed << " parts " << c.parts
                         << " per frame " << c.perFrame << " convex " << c.convex << " obstacles "
                         << c.obstacles << " pulse " << c.pulse << " phase " << phase);
            PhysicsWorld w;
            Ring ring = makeRing(w, c.parts, phase, c.wheelSpeed, c.perFrame, c.pulse, c.convex, c.obstacles);
            GameObject& launch = w.world.createObject("GenerationPoint");
            w.frames(3);
            for (int k = 0; k < int(std::size(lateral)); ++k) {
                SCOPED_TRACE(testing::Message() << "throw " << k);
                launch.transform().setPosition({lateral[k], 0, -4});
                GameObject& pin = makePin(w, launch.transform(), k);
                w.frames(1);
                throwPin(pin, c.speed);
                auto* log = pin.getComponent<ContactLog>();
                int flown = 0;
                while (log->heard.empty() && flown < 90) {
                    w.frames(1);
                    ++flown;
                }
                ASSERT_FALSE(log->heard.empty()) << "no contact: the pin flew through";
                const size_t first = log->heard.size();
                w.frames(20);  // stuck: nothing more to say
                ASSERT_EQ(log->heard.size(), first);
                ++throws;

                // Striking the seam between two parts touches both in one step:
                // one report per pair, all in that step, in a fixed order.
                for (const HeardContact& h : log->heard) {
                    EXPECT_EQ(h.frame, log->heard[0].frame);
                    ASSERT_TRUE(h.otherTag == "RingPart" || h.otherTag == "pin" ||
                                h.otherTag == "RingPartObstacle")
                        << h.other;
                    EXPECT_EQ(h.contact.collider.get(), &pin);
                    EXPECT_EQ(h.contact.otherBody.get(), h.contact.other.get()) << "parts carry no body";
                    float out = 0;
                    if (h.otherTag == "RingPart") out = ring.part.outside(h.pointInOther);
                    if (h.otherTag == "pin")
                        out = Bounds{-kPinSize / 2.f, kPinSize / 2.f}.outside(h.pointInOther);
                    if (h.otherTag == "RingPartObstacle")
                        out = std::max(glm::length(h.pointInOther) - kObstacleRadius, 0.f);
                    ++struck[h.otherTag];
                    worstOutside = std::max(worstOutside, out);
                    EXPECT_LT(out, 0.02f) << h.other;
                    EXPECT_GT(h.contact.relativeVelocity.z, 0.3f * c.speed) << "moving into what it struck";
                    EXPECT_LT(h.contact.normal.z, 1e-3f) << "never pulls the pin on";
                    minSpeedRatio = std::min(minSpeedRatio, h.contact.relativeVelocity.z / c.speed);
                    int fromThisPin = 0;  // the struck object heard of this pin once
                    for (auto& p : h.contact.other->getComponent<ContactLog>()->heard)
                        fromThisPin += p.contact.other.get() == &pin;
                    EXPECT_EQ(fromThisPin, 1);
                }
                // A pin striking a part stopped at its surface: tip at the box,
                // centre well outside. (A stuck pin turning with the wheel may
                // also sweep into a flying pin's side.)
                if (log->heard[0].otherTag == "RingPart") {
                    const auto* sticker = pin.getComponent<Sticker>();
                    EXPECT_LT(ring.part.outside(sticker->tip), 0.03f);
                    EXPECT_GT(ring.part.outside(sticker->centre), 0.2f);
                }
                seamHits += log->heard.size() > 1;
                for (size_t i = 1; i < log->heard.size(); ++i)
                    EXPECT_NE(log->heard[i].other, log->heard[0].other);
                // The pin now turns with what it struck.
                EXPECT_TRUE(pin.transform().isChildOf(log->heard[0].contact.other->transform()));
            }
        }
    std::printf(
        "throws %d (parts %d, pins %d, obstacles %d), seam hits %d, slowest strike %.2f of the throw speed, "
        "worst point outside %.4f\n",
        throws, struck["RingPart"], struck["pin"], struck["RingPartObstacle"], seamHits,
        double(minSpeedRatio), double(worstOutside));
}
