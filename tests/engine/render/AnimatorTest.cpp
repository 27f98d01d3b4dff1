/*
 * Plays a two-second clip on a box with a lid as its child and checks the poses and the clock that
 * result. Time passes only through fixed world frames, so a pose follows from the number of frames
 * run since the trigger. The tests cover the start, the hold at the end, a repeated trigger, a
 * disabled animator and a copied tree.
 */
#include "engine/object/World.h"
#include "engine/render/Animator.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

AnimationClip openClip() {
    AnimationClip clip;
    clip.name = "Open";
    clip.curves.push_back({"Lid", AnimationCurve::Property::Position, {{0, {0, 0, 0}}, {1, {0, 2, 0}}, {2, {4, 2, 0}}}});
    clip.curves.push_back({"Lid", AnimationCurve::Property::Rotation, {{0, {0, 0, 0}}, {2, {-90, 0, 0}}}});
    clip.curves.push_back({"", AnimationCurve::Property::Scale, {{0, {1, 1, 1}}, {2, {2, 2, 2}}}});
    return clip;
}

// Members are initialised in the order declared: the lid needs the box's transform as its parent,
// and both need the world.
struct AnimatorFixture : ::testing::Test {
    World world;
    GameObject& box = world.createObject("Box");
    GameObject& lid = world.createObject("Lid", &box.transform());
    Animator& animator = box.addComponent<Animator>();
    void SetUp() override { animator.addClip("Open", openClip()); }
    void run(float seconds) {
        // Rounds to the nearest frame, so 0.5 s is 25 frames and a product just under a whole
        // number loses none.
        for (int i = 0; i < int(seconds * 50 + 0.5f); ++i) world.runFrame(0.02f);
    }
};

TEST_F(AnimatorFixture, TriggerMovesAlongTheKeysAndHoldsAtTheEnd) {
    run(0.5f);
    EXPECT_EQ(lid.transform().localPosition(), glm::vec3(0)) << "nothing plays before the trigger";
    EXPECT_FALSE(animator.finished());
    ASSERT_TRUE(animator.setTrigger("Open"));
    struct Step {
        float seconds;
        glm::vec3 position, scale;
    };
    // The steps add up: at 1.5 s the lid is halfway from (0, 2, 0) to (4, 2, 0), and the scale is
    // 1 + 1.5 / 2 = 1.75.
    for (const Step& s : {Step{0.5f, {0, 1, 0}, glm::vec3(1.25f)}, Step{1.f, {2, 2, 0}, glm::vec3(1.75f)},
                          Step{1.f, {4, 2, 0}, glm::vec3(2)}, Step{1.f, {4, 2, 0}, glm::vec3(2)}}) {
        run(s.seconds);
        const glm::vec3 p = lid.transform().localPosition(), sc = box.transform().localScale();
        EXPECT_NEAR(glm::distance(p, s.position), 0, 1e-3f) << animator.clipTime();
        EXPECT_NEAR(glm::distance(sc, s.scale), 0, 1e-3f) << animator.clipTime();
    }
    EXPECT_TRUE(animator.finished());
    EXPECT_NEAR(glm::angle(lid.transform().localRotation() * glm::inverse(eulerToQuat({-90, 0, 0}))), 0, 1e-3f);
}

TEST_F(AnimatorFixture, RepeatedTriggerDoesNotRestartAndDisabledDoesNotAdvance) {
    animator.setTrigger("Open");
    run(1.f);
    animator.setTrigger("Open");  // e.g. set every frame by a caller
    EXPECT_NEAR(animator.clipTime(), 1.f, 1e-3f);
    animator.setEnabled(false);
    run(1.f);
    EXPECT_NEAR(animator.clipTime(), 1.f, 1e-3f);
    animator.setEnabled(true);
    // This brings the clip to 2.1 s; the spare 0.1 s covers rounding in the summed frame times.
    run(1.1f);
    EXPECT_TRUE(animator.finished());
    EXPECT_FALSE(animator.setTrigger("Close")) << "no clip bound";
    EXPECT_EQ(animator.currentTrigger(), "Open");
}

TEST_F(AnimatorFixture, CopiesAnimateTheirOwnTree) {
    GameObject& copy = world.instantiate(box);
    Animator* a = copy.getComponent<Animator>();
    ASSERT_NE(a, nullptr);
    a->setTrigger("Open");
    run(2.1f);
    EXPECT_EQ(copy.transform().find("Lid")->localPosition(), glm::vec3(4, 2, 0));
    EXPECT_EQ(lid.transform().localPosition(), glm::vec3(0)) << "the original is untouched";
}

}  // namespace
}  // namespace pw
