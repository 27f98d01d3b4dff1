// The small per-object behaviours, each run on a bare object.
#include "engine/object/World.h"
#include "game/screens/AspectRatioHandler.h"
#include "game/screens/AutoRotation.h"
#include "game/screens/DestroyAfterDelay.h"
#include "game/screens/FixedRotation.h"
#include "game/screens/MoveToPos.h"
#include "game/screens/PartsRotation.h"
#include "game/screens/ScaleUpDownAnimation.h"

#include <gtest/gtest.h>

namespace {

struct Scene {
    pw::World world;
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.runFrame(1 / 60.f);
    }
};

}  // namespace

TEST(VisualBehaviours, AspectRatioScalesByTheScreensShapeAgainstThreeToFour) {
    const struct {
        // The factor is width over height, divided by 3/4. 1080 by 1920 is 0.5625, which gives
        // 0.75 and turns 1, 2, 3 into 0.75, 1.5, 2.25; 768 by 1024 is exactly 3/4 and changes
        // nothing.
        glm::vec2 screen;
        glm::vec3 scale;
    } cases[] = {{{1080, 1920}, {0.75f, 1.5f, 2.25f}}, {{768, 1024}, {1, 2, 3}}};
    for (const auto& c : cases) {
        Scene s;
        // Set before the component is added, so that it finds this shape when it starts.
        s.world.input().setScreenSize(c.screen);
        pw::GameObject& o = s.world.createObject("o");
        o.transform().setLocalScale({1, 2, 3});
        o.addComponent<AspectRatioHandler>();
        s.frames(1);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(o.transform().localScale()[k], c.scale[k], 1e-5f);
    }
}

TEST(VisualBehaviours, ScaleUpDownPulsesBetweenOneAndOnePointTwo) {
    Scene s;
    pw::GameObject& o = s.world.createObject("o");
    auto& pulse = o.addComponent<ScaleUpDownAnimation>();
    float highest = 0;
    int framesToTop = 0;
    // Stops at the frame where the pulse turns downwards. If it never turns, the limit of 30
    // frames gives 0.5 s, which fails the check for 0.4 s below.
    for (int i = 0; i < 30 && !pulse.IsScaleDown; ++i, ++framesToTop) s.frames(1);
    highest = o.transform().localScale().x;
    EXPECT_NEAR(framesToTop / 60.f, 0.4f, 0.05f);
    EXPECT_GE(highest, 1.2f - 1e-4f);
    // 24 frames are another 0.4 s, the time of the way back down.
    s.frames(24);
    EXPECT_LE(o.transform().localScale().x, 1.01f);
}

TEST(VisualBehaviours, MoveToPosFliesAboutOneUnitAndIsGoneAfterAHundredAndFiftyMilliseconds) {
    Scene s;
    pw::GameObject& o = s.world.createObject("o");
    o.addComponent<MoveToPos>().Pos = {0, 1, 0};
    pw::Handle<pw::GameObject> h(&o);
    float last = 0;
    // The height is read before each frame, so once the handle is empty it still holds the last
    // position the object had. Twelve frames, 0.2 s, leave room beyond the 150 ms.
    for (int i = 0; i < 12 && h; ++i) {
        last = h->transform().localPosition().y;
        s.frames(1);
    }
    EXPECT_FALSE(h);
    EXPECT_NEAR(last, 1.05f, 0.15f);
}

TEST(VisualBehaviours, PartsRotationTipsOverWithinFourThirdsOfASecondAndStays) {
    Scene s;
    pw::GameObject& o = s.world.createObject("o");
    o.transform().setLocalEulerAngles({0, 30, 0});
    o.addComponent<PartsRotation>();
    // Four thirds of a second are 80 frames; one more lets the turn finish. The 30 after it show
    // that it does not go on past 90 degrees.
    s.frames(81);
    const glm::vec3 e = o.transform().localEulerAngles();
    EXPECT_NEAR(e.x, 90, 0.5f);
    s.frames(30);
    EXPECT_NEAR(o.transform().localEulerAngles().x, 90, 0.5f);
}

TEST(VisualBehaviours, FixedRotationKeepsTheWorldOrientationUnderATurningParent) {
    Scene s;
    pw::GameObject& parent = s.world.createObject("wheel");
    parent.addComponent<AutoRotation>().Yspeed = 5;
    pw::GameObject& box = s.world.createObject("box", &parent.transform());
    box.addComponent<FixedRotation>();
    s.frames(20);
    // 20 frames of 5 degrees make 100: the speed counts per frame, not per second.
    EXPECT_NEAR(parent.transform().localEulerAngles().y, 100, 1e-3f) << "five degrees a frame";
    // A quaternion and its negative are the same rotation, so the absolute dot product with the
    // identity must be 1.
    EXPECT_NEAR(glm::abs(glm::dot(box.transform().rotation(), glm::quat(1, 0, 0, 0))), 1.f, 1e-5f);
}

TEST(VisualBehaviours, DestroyAfterDelayEndsItsObjectOnTime) {
    Scene s;
    pw::GameObject& o = s.world.createObject("o");
    o.addComponent<DestroyAfterDelay>(0.5f);
    // The handle empties when the object is destroyed, whereas the plain reference must not be
    // used after that.
    pw::Handle<pw::GameObject> h(&o);
    // 29 frames are 0.48 s, just before the delay ends; three more make 0.53 s, just after it.
    s.frames(29);
    EXPECT_TRUE(h);
    s.frames(3);
    EXPECT_FALSE(h);
}
