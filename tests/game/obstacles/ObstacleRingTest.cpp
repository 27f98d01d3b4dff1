// How the creator lays out the rings: names, start angles, spacing, the
// outer ring's adjustments by kind, the path circles and the read-out.
#include "ObstacleFixture.h"

#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/time/Random.h"
#include "game/core/WheelTemplates.h"
#include "game/screens/CircularLineRenderer.h"

#include <set>

using namespace obstacletest;

namespace {

// Each case builds its own ObstacleWorld, gives the creator an inner and an outer ring, and reads
// the outcome back from the scene. Layout is checked from two sides: the local transforms under
// each set, and the bodies that the set's ObstacleController reports as seen from the wheel
// centre. The start-angle test alone instantiates and starts the creator by hand, because there
// the angle must be read before a frame has turned the set. Angles are collected in child order,
// so the expected lists are matched index by index.
std::vector<float> localAngles(const pw::GameObject& set) {
    std::vector<float> out;
    for (pw::Transform* t : set.transform().children()) out.push_back(t->localEulerAngles().y);
    return out;
}

}  // namespace

// One ring and the local angles it must give: obstacle i stands at i * space, folded into 0 to
// 360. With 5 obstacles 90 apart the last is at 4 * 90 = 360, which is listed as 0.
struct SpacingCase {
    int count;
    int space;
    std::vector<float> expected;
};

TEST(ObstacleRing, ObstaclesStandSpaceAmongObsApartFromTheStartAngle) {
    const SpacingCase cases[] = {
        {4, 90, {0, 90, 180, 270}},
        {5, 90, {0, 90, 180, 270, 0}},  // the fifth stands on the first
        {3, 120, {0, 120, 240}},
        {2, 180, {0, 180}},
    };
    for (const SpacingCase& c : cases) {
        ObstacleWorld w;
        OstacleCreator& creator = w.spawn(ring(1, c.count, c.space));
        ASSERT_NE(creator.innerSet(), nullptr);
        // These angles are relative to the set, so its random start angle and its turning do not
        // enter into them.
        const std::vector<float> got = localAngles(*creator.innerSet());
        ASSERT_EQ(got.size(), c.expected.size()) << c.count << " obstacles";
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(std::abs(angleStep(c.expected[i], got[i])), 0, 0.01f)
                << "obstacle " << i << " of " << c.count << " at " << c.space;

        // Seen from the wheel centre the bodies stand at the same spacing around the set's own angle
        // (each body sits on its obstacle's -x axis, a quarter turn back).
        const ObstacleController::RingState s =
            creator.innerSet()->getComponent<ObstacleController>()->ringState();
        // Kind 1 yields one body per obstacle. The sizes must agree before the loop, which uses
        // the same index for both lists.
        ASSERT_EQ(s.bodies.size(), c.expected.size());
        for (size_t i = 0; i < s.bodies.size(); ++i) {
            // The sum may pass a full circle: a set at 200 degrees with an obstacle at 270 gives
            // 200 + 270 + 270 = 740. That is why the two are compared as directions through
            // angleStep and not subtracted directly.
            EXPECT_NEAR(std::abs(angleStep(s.angle + c.expected[i] + 270.f, s.bodies[i].angle)), 0, 0.05f);
            // The path radius is in the creator's own units, so it takes the creator's scale to
            // match a body's world radius.
            EXPECT_NEAR(s.bodies[i].radius, OstacleCreator::kInnerPathRadius * kObstacleCreatorScale, 1e-3f);
        }
    }
}

TEST(ObstacleRing, EachRingStartsAtItsOwnWholeDegreeAngle) {
    std::set<int> starts;
    for (int seed = 1; seed <= 12; ++seed) {
        // Seeding before the world is built makes the drawn angles the same on every run of the
        // test.
        pw::Random::seed(uint32_t(seed));
        ObstacleWorld each;
        // Read the start before the controller first turns the set.
        WheelProprties def;
        // Assigning through the base reference replaces only the ObstacleRing part of the field
        // and leaves the rest of it at its defaults.
        static_cast<ObstacleRing&>(def._InnerObstacles) = ring(2, 2, 180);
        static_cast<ObstacleRing&>(def._OuterObstacles) = ring(2, 2, 180);
        // The rings reach the creator through this global, so it has to be set before start() is
        // called.
        GameLevelState::wheelProprties = def;
        auto& creator = *each.world.instantiate(*each.creatorTemplate).getComponent<OstacleCreator>();
        creator.start();
        for (pw::GameObject* set : {creator.innerSet(), creator.outerSet()}) {
            ASSERT_NE(set, nullptr);
            const float y = set->transform().eulerAngles().y;
            EXPECT_NEAR(y, std::round(y), 1e-3f);
            // Rounding comes first so that 89.9999 counts as 90 and not 89; the modulo then makes
            // 360 and 0 the same start.
            starts.insert(int(std::lround(y)) % 360);
        }
    }
    // Twelve seeds with two sets each give 24 draws. If both sets of a creator shared one angle
    // there could be at most 12 different values, so more than 12 also shows that the rings draw
    // separately.
    EXPECT_GT(starts.size(), 12u) << "start angles are drawn, not fixed";
}

TEST(ObstacleRing, SetsAndPathCirclesHangUnderTheCreator) {
    ObstacleWorld w;
    OstacleCreator& creator = w.spawn(ring(1, 3, 120), ring(4, 2, 180));
    pw::Transform& root = creator.transform();
    ASSERT_TRUE(root.find("Set1") && root.find("Set2"));
    EXPECT_EQ(creator.innerSet(), &root.find("Set1")->gameObject());
    EXPECT_EQ(creator.gameObject().tag(), "ObstaclesCreator");

    std::vector<float> radii;
    std::vector<pw::Transform*> paths;
    for (pw::Transform* c : root.children())
        if (auto* circle = c->gameObject().getComponent<CircularLineRenderer>()) {
            // The sets are children of the same root, so the circles are picked out by component.
            // Their order matters: the inner radius is expected first.
            radii.push_back(circle->xradius);
            EXPECT_EQ(circle->xradius, circle->yradius);
            paths.push_back(c);
        }
    EXPECT_EQ(radii, (std::vector<float>{2.5f, 3.1f}));

    // The circles do not turn with the sets; they are drawn around the centre, flat.
    const glm::quat before = paths[0]->rotation();
    w.frames(30);
    EXPECT_GT(std::abs(angleStep(0, creator.innerSet()->transform().eulerAngles().y)) +
                  std::abs(angleStep(0, creator.outerSet()->transform().eulerAngles().y)),
              0.f);
    // A quaternion and its negative are the same rotation, hence the absolute value; 1 means the
    // circle has not turned.
    EXPECT_NEAR(std::abs(glm::dot(paths[0]->rotation(), before)), 1, 1e-6f);
    const auto* line = paths[0]->gameObject().getComponent<pw::LineRenderer>();
    ASSERT_GT(line->positionCount(), 2);
    for (glm::vec3 p : line->worldPositions()) {
        // The distance is taken from the world origin in the x-z plane, and the local radius of
        // 2.5 is scaled up to world units.
        EXPECT_NEAR(glm::length(glm::vec2(p.x, p.z)), 2.5f * kObstacleCreatorScale, 1e-3f);
        EXPECT_NEAR(p.y, line->worldPositions()[0].y, 1e-4f);
    }
}

TEST(ObstacleRing, OuterRingIsAdjustedByKind) {
    struct Case {
        int kind;
        float scale;
        bool childrenMoved;
    };
    // Kinds 1 and 2 grow the whole outer obstacle, kind 3 keeps its scale but moves its children,
    // and kind 4 stays as its template. The inner ring uses the same kind and must show no
    // adjustment.
    const Case cases[] = {{1, 1.25f, false}, {2, 1.8f, false}, {3, 1.f, true}, {4, 1.f, false}};
    for (const Case& c : cases) {
        ObstacleWorld w;
        OstacleCreator& creator = w.spawn(ring(c.kind, 2, 180), ring(c.kind, 2, 180));
        // Kinds count from 1 and the template list from 0, so kind 3 is found at index 2.
        const pw::GameObject& templ = *creator._ListOfObstacles[size_t(c.kind - 1)];
        for (pw::GameObject* set : {creator.innerSet(), creator.outerSet()}) {
            const bool outer = set == creator.outerSet();
            for (pw::Transform* obstacle : set->transform().children()) {
                EXPECT_EQ(obstacle->localPosition(), glm::vec3(0));
                EXPECT_EQ(obstacle->localScale(), glm::vec3(outer ? c.scale : 1.f)) << "kind " << c.kind;
                ASSERT_EQ(obstacle->childCount(), templ.transform().childCount());
                for (int i = 0; i < obstacle->childCount(); ++i) {
                    const glm::vec3 was = templ.transform().child(i)->localPosition();
                    const glm::vec3 now = obstacle->child(i)->localPosition();
                    // Only x is replaced; y and z must still come from the template.
                    const glm::vec3 expected =
                        outer && c.childrenMoved ? glm::vec3(-3.2f, was.y, was.z) : was;
                    EXPECT_EQ(now, expected) << "kind " << c.kind << (outer ? " outer" : " inner");
                }
            }
        }
    }
}

TEST(ObstacleRing, EveryKindLooksDifferentAndCarriesTaggedColliders) {
    ObstacleWorld w;
    auto& creator = *w.creatorTemplate->getComponent<OstacleCreator>();
    ASSERT_EQ(creator._ListOfObstacles.size(), size_t(kObstacleTemplateCount));
    // A repeated name would collapse in the set and leave it smaller than the number of templates.
    std::set<std::string> names;
    for (const auto& kind : creator._ListOfObstacles) {
        names.insert(kind->name());
        ASSERT_GT(kind->transform().childCount(), 0);
        for (pw::Transform* body : kind->transform().children()) {
            EXPECT_EQ(body->gameObject().tag(), "RingPartObstacle") << kind->name();
            EXPECT_NE(body->gameObject().getComponent<pw::Collider>(), nullptr) << kind->name();
        }
    }
    EXPECT_EQ(names.size(), size_t(kObstacleTemplateCount));
}

TEST(ObstacleRing, NoRingForKindZeroAndAClearMessageForAKindWithoutTemplate) {
    ObstacleWorld w;
    LogLines log;
    // Kind 0 means no ring, while a kind one past the last template is a mistake in the level that
    // must be logged. Neither may leave a set or a path circle behind.
    OstacleCreator& creator = w.spawn(ring(0, 4, 90), ring(kObstacleTemplateCount + 1, 2, 180));
    EXPECT_EQ(creator.innerSet(), nullptr);
    EXPECT_EQ(creator.outerSet(), nullptr);
    EXPECT_EQ(creator.transform().childCount(), 0);
    EXPECT_TRUE(log.contains("asks for kind 5, but there are 4 obstacle templates"));
    // The creator must also get through its updates with no sets to work on.
    w.frames(5);
}

TEST(ObstacleRing, EveryKindStaysBetweenTheRimAndTheWaitingPin) {
    // The wheel's rim is at radius 1 and the waiting pin's tip 2.85 from the centre.
    for (int kind = 1; kind <= kObstacleTemplateCount; ++kind) {
        ObstacleWorld w;
        OstacleCreator& creator = w.spawn(ring(kind, 3, 120), ring(kind, 2, 180));
        for (pw::GameObject* set : {creator.innerSet(), creator.outerSet()})
            for (const ObstacleController::Body& b :
                 set->getComponent<ObstacleController>()->ringState().bodies) {
                // The nearest edge of a body keeps 0.2 clear of the rim, and its farthest edge,
                // checked next, stays 0.05 short of the waiting pin. The outer ring is included,
                // so its adjustments by kind must respect both limits.
                EXPECT_GT(b.radius - b.halfSize, 1.2f) << "kind " << kind;
                EXPECT_LT(b.radius + b.halfSize, 2.8f) << "kind " << kind;
            }
    }
}
