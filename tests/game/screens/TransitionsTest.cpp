// Screen transitions: an element's opening when shown, its closing when its
// screen closes, and the one press pattern that changes screens.
#include "engine/object/World.h"
#include "engine/tween/Tween.h"
#include "game/screens/ItweenTransistion.h"

#include <gtest/gtest.h>

namespace {

struct Screen {
    pw::World world;
    Screen() { pw::tweens(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.runFrame(1 / 60.f);
    }
    /// A sliding element under `parent` resting at x = 0, opening to x = 100.
    /// Like a scene's, it is set up before it first shows.
    ItweenTransistion& slider(pw::GameObject& parent, const std::string& name, float delay = 0.1f) {
        pw::GameObject& g = world.createObject(name, &parent.transform());
        g.setActive(false);
        auto& t = g.addComponent<ItweenTransistion>();
        t.Destination = {100, 0, 0};
        t.StartDelay = delay;
        t.TransitionTime = 0.5f;
        g.setActive(true);
        return t;
    }
    static float x(const ItweenTransistion& t) { return t.transform().localPosition().x; }
};

TEST(Transitions, AMoveWaitsItsDelayArrivesOnTimeAndReturnsAfterTheDelayWhenClosed) {
    Screen s;
    pw::GameObject& screen = s.world.createObject("Menu");
    ItweenTransistion& t = s.slider(screen, "Play");
    s.frames(6);  // 0.1 s: still resting
    EXPECT_EQ(Screen::x(t), 0);
    s.frames(2);
    EXPECT_GT(Screen::x(t), 0);
    s.frames(30);  // 0.6 s after being shown
    EXPECT_FLOAT_EQ(Screen::x(t), 100);

    Transitions(screen);
    s.frames(7);  // the flag is taken in the next frame, the move starts 0.1 s later
    EXPECT_FLOAT_EQ(Screen::x(t), 100);
    s.frames(2);
    EXPECT_LT(Screen::x(t), 100);
    s.frames(40);
    EXPECT_FLOAT_EQ(Screen::x(t), 0);
    EXPECT_TRUE(t.gameObject().activeSelf());  // closing never hides
}

TEST(Transitions, InactiveElementsAreLeftAloneAndTwoRequestsCloseOnce) {
    Screen s;
    pw::GameObject& screen = s.world.createObject("Menu");
    ItweenTransistion& shown = s.slider(screen, "Shown", 0);
    ItweenTransistion& hidden = s.slider(screen, "Hidden", 0);
    hidden.gameObject().setActive(false);
    s.frames(40);
    Transitions(screen);
    Transitions(screen);
    EXPECT_TRUE(shown._CanTransistionsHappen);
    EXPECT_FALSE(hidden._CanTransistionsHappen);
    s.frames(1);
    EXPECT_FALSE(shown._CanTransistionsHappen);  // consumed: one closing
    s.frames(40);
    EXPECT_FLOAT_EQ(Screen::x(shown), 0);
    EXPECT_FLOAT_EQ(Screen::x(hidden), 0);
}

TEST(Transitions, AScaleElementGrowsOverASecondAndShrinksFromTheNextFrame) {
    Screen s;
    pw::GameObject& screen = s.world.createObject("Popup");
    pw::GameObject& card = s.world.createObject("Card", &screen.transform());
    card.setActive(false);
    card.transform().setLocalScale(glm::vec3(0));
    card.addComponent<ItweenTransistion>().IsScaledAnim = true;
    card.setActive(true);
    s.frames(30);
    const float half = card.transform().localScale().x;
    EXPECT_GT(half, 0.9f);  // easeOutExpo: most of the way at half time
    EXPECT_LT(half, 1);
    s.frames(31);
    EXPECT_FLOAT_EQ(card.transform().localScale().x, 1);
    Transitions(screen);
    s.frames(2);
    EXPECT_LT(card.transform().localScale().x, 1);
    s.frames(60);
    EXPECT_FLOAT_EQ(card.transform().localScale().y, 0);
}

TEST(Transitions, ShowingAgainOpensFromWhereverTheElementIs) {
    Screen s;
    pw::GameObject& screen = s.world.createObject("Menu");
    ItweenTransistion& t = s.slider(screen, "Play", 0);
    s.frames(40);
    Transitions(screen);
    s.frames(10);  // halfway back
    const float between = Screen::x(t);
    EXPECT_GT(between, 0);
    EXPECT_LT(between, 100);
    screen.setActive(false);
    screen.setActive(true);
    EXPECT_EQ(t.Source, glm::vec3(0));
    s.frames(40);
    EXPECT_FLOAT_EQ(Screen::x(t), 100);
}

struct Menu : pw::Behaviour<Menu> {
    int followUps = 0;
    void Press() { closeScreenThen(*this, gameObject(), &Menu::Next); }
    void Next() { ++followUps; }
};

TEST(Transitions, APressClosesTheScreenAndSwitchesAQuarterSecondLater) {
    Screen s;
    pw::GameObject& screen = s.world.createObject("Menu");
    ItweenTransistion& t = s.slider(screen, "Play", 0);
    auto& menu = screen.addComponent<Menu>();
    s.frames(40);
    menu.Press();
    EXPECT_TRUE(t._CanTransistionsHappen);
    s.frames(14);
    EXPECT_EQ(menu.followUps, 0);
    menu.Press();  // a second press meanwhile schedules a second follow-up
    s.frames(2);
    EXPECT_EQ(menu.followUps, 1);
    s.frames(14);
    EXPECT_EQ(menu.followUps, 2);
}

}  // namespace
