// Where a landed pin sits: wherever it strikes a part's outer face, its tip
// ends on the round rim the player sees, pointing the way it flew.
#include "PlayFixture.h"

#include "game/scenes/PlayTemplates.h"

using namespace playtest;

TEST(LandingPlace, ThePinsTipEndsOnTheRimWhereverItStrikesThePart) {
    // A six-part wheel: a part's flat face stands up to 15 % outside the rim at its ends.
    for (const float offset : {0.f, 20.f, -20.f}) {
        SCOPED_TRACE(offset);
        PlayScene play;
        play.start(levelOf({ordinaryWheel(1, 20), ordinaryWheel(1, 20)}));
        ASSERT_TRUE(play.ready());
        pw::Handle<pw::GameObject> pin = play.hit(play.freePart(), offset, 4);
        ASSERT_TRUE(pin);
        ASSERT_NE(play.heldPart(), -1) << "it landed";
        const glm::vec3 centre = play.wheel()->transform().position();
        const pw::Transform& t = pin->transform();
        const float half = t.lossyScale().z * playscene::kPinLength / 2;
        auto radius = [&](glm::vec3 p) { return glm::length(glm::vec2(p.x - centre.x, p.z - centre.z)); };
        EXPECT_NEAR(radius(t.position() + t.forward() * half), playscene::kPartOuterRadius, 0.01f);
        EXPECT_GT(radius(t.position() - t.forward() * half), playscene::kPartOuterRadius + 0.5f);
    }
}
