// Pins of one colour that land as neighbours merge into the newest and score.
#include "EndlessFixture.h"

#include "engine/physics/Collider.h"

using namespace endlesstest;

namespace {

// An entry whose pin has been destroyed tests false and is skipped, so the result can be lower
// than CurrentPins.size().
int livePins(EndlessScene& play) {
    int n = 0;
    for (const auto& pin : play.wheel().CurrentPins) n += pin ? 1 : 0;
    return n;
}

}  // namespace

TEST(EndlessMatching, ANewPinBetweenTwoOfItsColourTakesThemInAndScoresOne) {
    EndlessScene play;
    play.start();
    ASSERT_TRUE(play.ready());
    pw::Handle<pw::GameObject> first = play.throwAt(0, kRed);
    pw::Handle<pw::GameObject> second = play.throwAt(60, kRed);
    play.throwAt(180, kBlue);
    // In order of angle the wheel now holds red 0, red 60, blue 180: no three neighbours share a
    // colour, so nothing has scored yet.
    EXPECT_EQ(play.score().Score, 0);
    pw::Handle<pw::GameObject> newest = play.throwAt(30, kRed);

    EXPECT_EQ(play.score().Score, 1);
    EXPECT_EQ(play.wheel().angles.size(), 2u) << "the two older reds' angles leave at once";
    ASSERT_TRUE(play.runUntil([&] { return !first && !second; }, 1)) << "the older reds fly in and vanish";
    ASSERT_TRUE(newest) << "the newest red stays";
    EXPECT_EQ(newest->transform().parent(), &play.wheel().transform());
    EXPECT_EQ(livePins(play), 2);
    EXPECT_NE(play.waitingPin(), nullptr) << "the next pin waits";
}

TEST(EndlessMatching, HowManyPinsOfOneColourScoreWhat) {
    // Each set of three neighbours in angle order, wrapping past 360, is worth a point. Reds at 0,
    // 120 and 240 form three such triples (240-0-120, 0-120-240, 120-240-0), hence 3 points and
    // one pin left. In the last row only 300-0-40 is all red, which gives 1 point and leaves the
    // newest red and the blue.
    const struct {
        const char* name;
        std::vector<std::pair<float, glm::vec4>> throws;
        int score;
        int pinsLeft;
    } cases[] = {
        {"two pins compare nothing", {{0, kRed}, {90, kRed}}, 0, 2},
        {"three of one colour: every wrapped triple matches", {{0, kRed}, {120, kRed}, {240, kRed}}, 3, 1},
        {"two colours alternating never match", {{0, kRed}, {90, kBlue}, {180, kRed}, {270, kBlue}}, 0, 4},
        {"a red after a red pair, across 0 degrees: the wrap makes the run",
         {{0, kRed}, {40, kRed}, {200, kBlue}, {300, kRed}},
         1,
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EndlessScene play;
        play.start();
        ASSERT_TRUE(play.ready());
        for (const auto& [angle, colour] : c.throws) play.throwAt(angle, colour);
        // Angles leave the list at the match, but the merged pins still need time to fly in before
        // livePins stops counting them.
        play.seconds(0.3f);
        EXPECT_EQ(play.score().Score, c.score);
        EXPECT_EQ(livePins(play), c.pinsLeft);
        EXPECT_EQ(play.wheel().angles.size(), size_t(c.pinsLeft));
    }
}

TEST(EndlessMatching, AnglesStaySortedWithTheirPins) {
    EndlessScene play;
    play.start();
    ASSERT_TRUE(play.ready());
    // The landings come out of order on purpose. Sorted, the colours run red 20, red 100, blue
    // 200, blue 310, so no triple matches and all four pins stay.
    for (float angle : {200.f, 20.f, 310.f, 100.f}) play.throwAt(angle, angle < 150 ? kRed : kBlue);
    const auto& angles = play.wheel().angles;
    ASSERT_EQ(angles.size(), 4u);
    EXPECT_TRUE(std::is_sorted(angles.begin(), angles.end()));
    for (size_t k = 0; k < angles.size(); ++k) {
        const pw::GameObject& pin = *play.wheel().CurrentPins[k];
        // angles and CurrentPins are parallel lists, so index k must mean the same pin in both;
        // Clamp0360 removes any whole-turn difference in the angle read back.
        EXPECT_NEAR(PinHandler::Clamp0360(pin.transform().localEulerAngles().y), angles[k], 1e-3f);
    }
}
