/*
 * Checks the animation that brings an element in when its screen becomes active and takes it back
 * out when Transitions is called on that screen. An element either moves from Source to
 * Destination after a delay or scales between 0 and 1. Each test sets up its elements under an
 * inactive screen, activates it and samples the element as time runs. The flag
 * _CanTransistionsHappen is up while an element is open and drops when its closing begins, which
 * is how a repeated request is kept from closing it twice.
 */
#include "HudFixture.h"

#include "game/screens/ItweenTransistion.h"

namespace hudtest {
namespace {

using pw::GameObject;

/// A screen with one animated element, built hidden and then shown.
class Transition : public HudTest {
  protected:
    // A scaled element starts at size 0, so that its growth can be seen. The parent should still
    // be inactive here, since the settings are made after the component is added and activation
    // starts the opening.
    ItweenTransistion& element(const std::string& name, GameObject& parent, bool scaled) {
        GameObject& g = world.createObject(name, &parent.transform());
        if (scaled) g.transform().setLocalScale(glm::vec3(0));
        auto& t = g.addComponent<ItweenTransistion>();
        t.IsScaledAnim = scaled;
        t.StartDelay = 0.1f;
        t.TransitionTime = 0.5f;
        t.Destination = {100, 0, 0};
        t.easeTypein = 21;  // linear
        t.easeTypeOut = 21;
        return t;
    }
    GameObject& screen() {
        GameObject& s = world.createObject("Screen");
        s.setActive(false);
        return s;
    }
};

struct Sample {
    // Counted from the start of the phase, not from the previous sample, so samples must be listed
    // in rising order.
    float at;         // seconds after the step
    float value;      // x of the local position, or of the scale
    float tolerance;  // 0: exactly
};

struct TimingCase {
    const char* name;
    bool scaled;
    std::vector<Sample> opening;  // after the screen is shown
    std::vector<Sample> closing;  // after Transitions on the screen
};

class TransitionTiming : public Transition, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(TransitionTiming, OpensWhenShownAndClosesOnRequest) {
    const TimingCase& c = GetParam();
    GameObject& s = screen();
    ItweenTransistion& t = element("Element", s, c.scaled);
    auto value = [&] { return c.scaled ? t.transform().localScale().x : t.transform().localPosition().x; };
    auto check = [&](const std::vector<Sample>& samples, const char* phase) {
        float elapsed = 0;
        for (const Sample& sample : samples) {
            // Runs only the time since the previous sample: after one at 0.09 s, a sample at 0.36
            // s needs 0.27 s more.
            run(sample.at - elapsed);
            elapsed = sample.at;
            if (sample.tolerance == 0)
                EXPECT_EQ(value(), sample.value) << phase << " at " << sample.at;
            else
                EXPECT_NEAR(value(), sample.value, sample.tolerance) << phase << " at " << sample.at;
        }
    };
    s.setActive(true);
    check(c.opening, "opening");
    Transitions(s);
    check(c.closing, "closing");
    // Closing never hides the element.
    EXPECT_TRUE(t.gameObject().activeInHierarchy());
}

// The moving element at 0.36 s has waited 0.1 s and moved for 0.26 of its 0.5 s, so a linear move
// of 100 is near 52, within 50 ± 7.5. Samples in the wait or after the end must match exactly.
INSTANTIATE_TEST_SUITE_P(
    Elements, TransitionTiming,
    ::testing::Values(
        // Waits 0.1 s, then moves for 0.5 s (linear here: half-way 0.25 s into the move).
        TimingCase{"Move",
                   false,
                   {{0.09f, 0, 0}, {0.36f, 50, 7.5f}, {0.62f, 100, 0}, {1.5f, 100, 0}},
                   {{0.09f, 100, 0}, {0.36f, 50, 7.5f}, {0.62f, 0, 0}}},
        // Grows from nothing to full size over 1 s and shrinks back over 1 s, starting in the next frame.
        TimingCase{"Scale",
                   true,
                   {{0.02f, 0.5f, 0.5f}, {0.5f, 0.97f, 0.03f}, {1.02f, 1, 0}},
                   {{0.02f, 0.5f, 0.5f}, {1.02f, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Transition, ScaleClosingStartsInTheNextFrame) {
    GameObject& s = screen();
    ItweenTransistion& t = element("Element", s, true);
    s.setActive(true);
    run(1.1f);
    ASSERT_EQ(t.transform().localScale(), glm::vec3(1));
    Transitions(s);
    // The request alone does not lower the flag; the next frame does, and the frame after that
    // shows the element shrinking.
    EXPECT_TRUE(t._CanTransistionsHappen);
    frame();
    EXPECT_FALSE(t._CanTransistionsHappen);
    frame();
    EXPECT_LT(t.transform().localScale().x, 1.f);
}

TEST_F(Transition, InactiveElementsAreLeftAlone) {
    GameObject& s = screen();
    ItweenTransistion& shown = element("Shown", s, false);
    ItweenTransistion& hidden = element("Hidden", s, false);
    hidden.gameObject().setActive(false);
    s.setActive(true);
    run(1.f);
    Transitions(s);
    EXPECT_TRUE(shown._CanTransistionsHappen);
    // The flag was never raised because the element was not active when its screen was shown, so
    // the request passes it by.
    EXPECT_FALSE(hidden._CanTransistionsHappen);
    run(1.f);
    EXPECT_EQ(shown.transform().localPosition().x, 0.f);
    EXPECT_EQ(hidden.transform().localPosition().x, 0.f);  // never opened, never closed
    EXPECT_EQ(pw::tweens().count(&hidden.gameObject()), 0u);
}

TEST_F(Transition, ARequestMadeTwiceBeforeAFrameClosesOnce) {
    GameObject& s = screen();
    ItweenTransistion& t = element("Element", s, false);
    s.setActive(true);
    run(1.f);
    Transitions(s);
    Transitions(s);
    frame();
    EXPECT_FALSE(t._CanTransistionsHappen);
    // The 0.1 s delay is over by now, so a doubled closing would show as two tweens on the
    // element.
    run(0.12f);
    EXPECT_EQ(pw::tweens().count(&t.gameObject()), 1u);
    run(0.52f);
    EXPECT_EQ(t.transform().localPosition().x, 0.f);
    // No second closing is left to start later.
    EXPECT_EQ(pw::tweens().count(&t.gameObject()), 0u);
    // Leaves time for a closing that was queued late to start and move the element.
    run(0.5f);
    EXPECT_EQ(t.transform().localPosition().x, 0.f);
}

TEST_F(Transition, ShowingAgainOpensFromWhereItIsWithTheRestingPlaceKept) {
    GameObject& s = screen();
    ItweenTransistion& t = element("Element", s, false);
    s.setActive(true);
    run(1.f);
    s.setActive(false);
    // Moved while the screen is off, so the new opening starts at 30. Source must stay 0 all the
    // same, or a later closing would end at 30.
    t.transform().setLocalPosition({30, 0, 0});
    s.setActive(true);
    EXPECT_EQ(t.Source, glm::vec3(0));
    run(0.36f);
    EXPECT_NEAR(t.transform().localPosition().x, 65.f, 3.f);  // half-way from 30 to 100
}

}  // namespace
}  // namespace hudtest
