// What a thrown pin's first contact means on each kind of wheel.
#include "PlayFixture.h"

#include "game/play/PartLooks.h"

using namespace playtest;

namespace {

const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kBlue{0, 0, 1, 1};

WheelProprties withPrePins(WheelProprties w, int pins) {
    w.PrePinsCount = pins;
    return w;
}

WheelProprties coloured(int kind, std::vector<glm::vec4> colours) {
    WheelProprties w = ordinaryWheel(kind, 20);
    w.Colours = std::move(colours);
    return w;
}

// Kind 2 makes a wheel of eight parts, so each spans 45 degrees and has room for several pins side
// by side.
WheelProprties hitCount(int hits) {
    WheelProprties w = ordinaryWheel(2, 20);
    w.PinHitCount = hits;
    return w;
}

/// Paints the waiting pin, as if it had drawn `colour`.
void paintWaitingPin(PlayScene& play, glm::vec4 colour) {
    // A failed assertion leaves only this helper; the test that called it runs on.
    pw::GameObject* pin = play.flow().waitingPin();
    ASSERT_NE(pin, nullptr);
    PartLooks::giveOwnColour(pin->transform().child(0)->gameObject(), colour);
    PartLooks::giveOwnColour(pin->transform().child(1)->gameObject(), colour);
}

// Finds the first part of `colour` that is free, or already held when `free` is false, passing
// over the power-up's part. That part is recognised by comparing the whole list of holders with
// {i}, which works only for a wheel with a single power-up. Returns -1 when no part fits.
int partOfColour(PlayScene& play, glm::vec4 colour, bool free = true) {
    for (int i = 0; i < play.parts(); ++i)
        if (PartLooks::sameColour(PartLooks::colourOf(play.part(i)), colour) &&
            play.ring(i)._HasCollided != free && play.partsHolding("PowerObj(Clone)") != std::vector<int>{i})
            return i;
    return -1;
}

}  // namespace

// Each case pins two of the eight parts beforehand and throws at the first of them, in a fresh
// scene so that the hearts and the landing count start from 0.
TEST(HitRules, AHeldPartFailsOnOrdinaryAndColouredWheelsAndTakesThePinOnAHitCountWheel) {
    const struct {
        const char* name;
        WheelProprties wheel;
        bool lands;
    } cases[] = {
        {"ordinary", withPrePins(ordinaryWheel(2), 2), false},
        {"coloured", withPrePins(coloured(2, {kRed, kBlue}), 2), false},
        {"hit count", withPrePins(hitCount(3), 2), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayScene play;
        play.start(levelOf({c.wheel}));
        ASSERT_TRUE(play.ready());
        const int held = play.heldPart();
        ASSERT_GE(held, 0);
        // On the coloured wheel the pin matches the held part, so only the pin in it decides.
        if (!c.wheel.Colours.empty()) paintWaitingPin(play, PartLooks::colourOf(play.part(held)));
        pw::Handle<pw::GameObject> pin = play.hit(held);
        ASSERT_TRUE(pin);
        // A landed pin becomes a child of the part it struck, so its parent tells a landing from a
        // failure.
        const bool landed = pin->transform().parent() == &play.part(held).transform();
        EXPECT_EQ(landed, c.lands);
        // PlayerHearts goes up with a failure: 0 after a landing, 1 after the failed throw.
        EXPECT_EQ(play.hud().PlayerHearts, c.lands ? 0 : 1);
        if (c.lands) {
            EXPECT_EQ(play.wheel()->_WheelPinHitCount, 1);
        }
        EXPECT_NE(play.flow().waitingPin(), nullptr) << "a new pin waits either way";
    }
}

// The three throws share one scene, so the failure counted by the first keeps PlayerHearts at 1
// through the later checks. The pin is painted before each throw because a new one draws its own
// colour.
TEST(HitRules, AWrongColourFailsUnlessThePartHoldsThePowerUp) {
    // Twelve parts in two colours carry the power-up on one of them.
    PlayScene play;
    play.start(levelOf({coloured(3, {kRed, kBlue})}));
    ASSERT_TRUE(play.ready());
    ASSERT_EQ(play.parts(), 12);
    const std::vector<int> power = play.partsHolding("PowerObj(Clone)");
    ASSERT_EQ(power.size(), 1u);
    const glm::vec4 powerColour = PartLooks::colourOf(play.part(power[0]));
    const glm::vec4 other = PartLooks::sameColour(powerColour, kRed) ? kBlue : kRed;

    // The wrong colour on a plain part: a failure.
    const int wrong = partOfColour(play, powerColour);
    // `wrong` has the colour of the power-up's part but not the power-up, so the first and last
    // throws try the same mismatch without and with it.
    ASSERT_GE(wrong, 0);
    paintWaitingPin(play, other);
    play.hit(wrong);
    EXPECT_FALSE(play.ring(wrong)._HasCollided);
    EXPECT_EQ(play.hud().PlayerHearts, 1);

    // The right colour lands.
    const int right = partOfColour(play, other);
    paintWaitingPin(play, other);
    play.hit(right);
    EXPECT_TRUE(play.ring(right)._HasCollided);
    EXPECT_EQ(play.hud().PlayerHearts, 1);

    // The wrong colour on the power-up's part lands and starts the power-up.
    paintWaitingPin(play, other);
    play.hit(power[0]);
    EXPECT_TRUE(play.ring(power[0])._HasCollided);
    EXPECT_TRUE(play.flow()._hasPowerupEnabled);
    EXPECT_EQ(play.hud().PlayerHearts, 1);
}

// The throws go at part 0, which never holds a pickup. A second wheel follows, so clearing the
// first moves on to sub-level 2 and does not end the level.
TEST(HitRules, AHitCountWheelClearsAtItsCountOfLandingsInOnePart) {
    PlayScene play;
    play.start(levelOf({hitCount(5), ordinaryWheel(2)}));
    ASSERT_TRUE(play.ready());
    pw::Handle<WheelController> wheel(play.wheel());
    // Pins aimed 7 degrees apart within a tolerance of 1.5 stay at least 4 degrees from each
    // other. The outermost lies at most 15.5 degrees off the middle, inside the part's 22.5. The
    // default tolerance of 6 could bring two pins together.
    const float offsets[] = {-14, -7, 0, 7, 14};
    for (int landing = 1; landing <= 5; ++landing) {
        SCOPED_TRACE(landing);
        pw::Handle<pw::GameObject> pin = play.hit(0, offsets[landing - 1], 1.5f);
        // The fifth landing clears the wheel, so the wheel, the part and the pin are looked at
        // only after the first four.
        if (landing < 5) {
            ASSERT_EQ(wheel->_WheelPinHitCount, landing);
            EXPECT_EQ(pin->transform().parent(), &play.part(0).transform());
            EXPECT_EQ(GameLevelState::pinSubCount, 0) << "hit-count landings are counted apart";
            EXPECT_FALSE(play.ring(0)._HasCollided);
        }
    }
    EXPECT_EQ(play.hud().PlayerHearts, 0);
    EXPECT_TRUE(play.world.findAllWithTag("pin").empty()) << "the fifth landing cleared the wheel";
    EXPECT_TRUE(play.runUntil([&] { return GameLevelState::currentSubLevel == 2; }, 1));
}

TEST(HitRules, OnlyTheFirstContactCounts) {
    PlayScene play;
    play.start(levelOf({ordinaryWheel(2)}));
    ASSERT_TRUE(play.ready());
    const int target = play.freePart();
    pw::Handle<pw::GameObject> pin = play.hit(target);
    ASSERT_TRUE(pin);
    // A second report for the same pin changes nothing.
    pw::Contact again;
    // The target is taken by now, so freePart names a different part; a second landing would show
    // in both the count and the pin's parent.
    again.other = pw::Handle<pw::GameObject>(&play.part(play.freePart()));
    pin->getComponent<PinHandler>()->onContact(again);
    EXPECT_EQ(GameLevelState::pinSubCount, 1);
    EXPECT_EQ(pin->transform().parent(), &play.part(target).transform());
}
