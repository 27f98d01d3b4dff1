/*
 * Drives the play display on a headless world and reads back what it shows: texts, colours,
 * positions, hearts and indicators. A test first writes saved numbers or level state, then builds
 * the display, usually through buildHud, and moves time on with frame or run, whose 1/60 s steps
 * explain many of the tolerances below. GameLevelState, SavedState, Prefs and
 * GamePlayHandler::Instance are reached statically, so the order of writing, building and stepping
 * matters. Some tests call the display's methods directly, while others go through a pin contact,
 * a wheel, the input or a registered scene.
 */
#include "HudFixture.h"

#include "engine/store/StoreFixtures.h"

#include "engine/physics/Contact.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameLevelState.h"
#include "game/core/Keys.h"
#include "game/core/Prefs.h"
#include "game/core/SavedState.h"
#include "game/play/GameManager.h"
#include "game/play/Levelhandler.h"
#include "game/play/PinHandler.h"
#include "game/play/WheelController.h"
#include "game/screens/ItweenTransistion.h"
#include "game/screens/MoveToPos.h"

#include <nlohmann/json.hpp>

namespace hudtest {
namespace {

using pw::GameObject;
using pw::Handle;

// Children already marked for destruction can still hang on the parent, so they are left out and
// the list holds only what will remain.
std::vector<std::string> childNames(const GameObject& parent) {
    std::vector<std::string> out;
    for (pw::Transform* c : parent.transform().children())
        if (!c->gameObject().isBeingDestroyed()) out.push_back(c->gameObject().name());
    return out;
}

// The saved values go in before the display is built, because it is expected to start with them. A
// played level of 12 gives 12 on the left marker and 12 + 1 = 13 on the right.
TEST_F(HudTest, TheDisplayShowsItsObjectsWithTheSavedNumbers) {
    SavedState::set(Keys::TotalCoins, 28672);
    SavedState::set(Keys::TotalDiamonds, 7);
    Prefs::setPlayedLevel(12);
    GamePlayHandler& hud = buildHud();
    frame();

    EXPECT_EQ(GamePlayHandler::Instance.get(), &hud);
    for (const char* name :
         {"Back", "CoinIcon", "DiamondIcon", "ProgressDotsObject", "PinsHolder", "TotalPinsHolder",
          "PinsIndiacatorHolder", "HeartsNormal", "ScoreText", "TutorialText", "bg"})
        EXPECT_NE(world.find(name), nullptr) << name;
    EXPECT_EQ(numberOn(hud.LeftlevelIndicator), "12");
    EXPECT_EQ(numberOn(hud.RightlevelIndicator), "13");
    EXPECT_EQ(textOf(hud.CoinsText), "28672");
    EXPECT_EQ(textOf(hud.DiamondsText), "7");
    EXPECT_EQ(textOf(hud.ScoreText), "0");
    EXPECT_EQ(textOf(hud.TutorialText.get()), "TAP TO THROW");
    ASSERT_TRUE(hud.HeartsNormal);
    // childCount counts the heart objects and heartsShown the ones still visible. They agree only
    // at the start, since a lost heart keeps its object and has its image disabled.
    EXPECT_EQ(hud.HeartsNormal->transform().childCount(), 3);
    EXPECT_EQ(hud.heartsShown(), 3);
    // The row holds the two level indicators; the hit counter waits for a hit-count wheel.
    EXPECT_EQ(childNames(*hud.ProgressDotsObject),
              (std::vector<std::string>{"LeftlevelIndicator", "RightlevelIndicator"}));
    ASSERT_TRUE(hud.TotalHitsHolder && hud.TotalHitsText);
    EXPECT_FALSE(hud.TotalHitsHolder->activeSelf());
    EXPECT_TRUE(hud.TotalHitsText->transform().isChildOf(hud.TotalHitsHolder->transform()));
    // The pin column is child 0 of child 0 of the pin counter, where the indicators go.
    EXPECT_EQ(&hud.TotalPinsHolder->transform().child(0)->child(0)->gameObject(),
              hud.PinsIndiacatorHolder.get());
    EXPECT_TRUE(hud.pinIdicator && hud.StageIndicator && hud.Addscoreobj);
    EXPECT_TRUE(hud.bg && hud.bg->getComponent<pw::Colorable>());
    EXPECT_FALSE(hud.SideAlpha->activeSelf());
    // The texts are visible to the automation snapshot.
    nlohmann::json snapshot;
    hud.ScoreText->describe(snapshot);
    EXPECT_EQ(snapshot["text"], "0");
}

TEST_F(HudTest, TintingTheBackgroundColoursWhatIsBehindTheWheel) {
    GameObject& cameraObject = world.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    pw::Camera& camera = cameraObject.addComponent<pw::Camera>();
    GamePlayHandler& hud = buildHud();
    frame();
    // Taken after a first frame and before any tint, so it is the colour that the darkened and
    // restored values are measured against.
    const glm::vec4 resting = camera.clearColor;
    // The power-up's tint, as the level flow fades it in: the background darkens towards red.
    hud.bg->getComponent<pw::Colorable>()->setColor({0xF0 / 255.f, 0x72 / 255.f, 0x55 / 255.f, 1});
    frame();
    // The tint's blue is 0x55 / 255 = 0.33 and its red 0xF0 / 255 = 0.94, so blue must fall below
    // half while the red-to-blue ratio grows.
    EXPECT_LT(camera.clearColor.b, resting.b * 0.5f);
    EXPECT_GT(camera.clearColor.r / camera.clearColor.b, resting.r / resting.b);
    hud.bg->getComponent<pw::Colorable>()->setColor(kWhite);
    frame();
    // Exact equality shows that each tint is worked out from the resting colour. If it were
    // applied to the already tinted colour, white would leave the background dark.
    EXPECT_EQ(camera.clearColor, resting);
}

// Passing a template to buildHud makes the display spawn its clone at once, as a child of the
// display's root. CurrentLevel refers to that clone and decides whether a later activation spawns
// another.
TEST_F(HudTest, ActivationSpawnsTheLevelFlowOncePerAttempt) {
    GameObject& flowTemplate = world.createTemplate("LevelHandler");
    GamePlayHandler& hud = buildHud(&flowTemplate);
    ASSERT_TRUE(hud.CurrentLevel);
    EXPECT_EQ(hud.CurrentLevel->name(), "LevelHandler(Clone)");
    EXPECT_EQ(hud.CurrentLevel->transform().parent(), &hudRoot->transform());

    // Shown again while the flow runs: still one flow.
    hudRoot->setActive(false);
    hudRoot->setActive(true);
    frame();
    int flows = 0;
    // Counts by adding the comparison's result, 1 for a match and 0 otherwise. A second spawn
    // would raise the count to 2 even if CurrentLevel still looked right.
    for (const std::string& n : childNames(*hudRoot)) flows += n == "LevelHandler(Clone)";
    EXPECT_EQ(flows, 1);

    // Once that flow is gone, the next activation starts a new one.
    world.destroyImmediate(*hud.CurrentLevel);
    // No frame runs between the immediate destroy and the check after this toggle, so the
    // activation itself has to spawn the new flow, not some later update.
    hudRoot->setActive(false);
    hudRoot->setActive(true);
    EXPECT_TRUE(hud.CurrentLevel);
}

TEST_F(HudTest, LandingsInARowScoreOneTwoThreeAndAFailureStartsTheRunAgain) {
    GamePlayHandler& hud = buildHud();
    frame();
    // The popups are added to the parent of the score digits, where children 1 and 2 are the first
    // two of them.
    GameObject& holder = hud.ScoreText->transform().parent()->gameObject();
    auto popups = [&] {
        std::vector<std::string> out;
        for (pw::Transform* c : holder.transform().children())
            if (c->gameObject().name() == "Addscoreobj(Clone)") out.push_back(textOf(&c->gameObject()));
        return out;
    };
    // Each call adds its argument to the total and raises the multiplier by one. From 1 the three
    // calls add 1, 2 and 3, which makes 6 and leaves the multiplier at 4 for the next landing.
    for (int i = 0; i < 3; ++i) hud.Addscore(hud.ScoreMultiplier);
    EXPECT_EQ(textOf(hud.ScoreText), "6");
    EXPECT_EQ(popups(), (std::vector<std::string>{"+1", "+2", "+3"}));
    EXPECT_EQ(hud.ScoreMultiplier, 4);

    // They rise beside the digits, left and right in turn.
    GameObject& first = holder.transform().child(1)->gameObject();
    GameObject& second = holder.transform().child(2)->gameObject();
    EXPECT_EQ(first.transform().localPosition(), glm::vec3(-150, -100, 0));
    EXPECT_EQ(second.transform().localPosition().x, 150);
    // All three landings fell in one frame, yet the digits peak at 1.5 and not at a multiple of
    // it, so overlapping pulses must not build on each other's scale.
    run(0.15f);
    EXPECT_NEAR(hud.ScoreText->transform().localScale().x, 1.5f, 1e-4);  // the pulse at its height
    // Now 0.6 s after the landings: the pulse is over and the 0.5 s fade is complete, but the 1 s
    // rise is still under way, hence a y still below 0.
    run(0.45f);
    EXPECT_EQ(hud.ScoreText->transform().localScale(), glm::vec3(1));
    EXPECT_EQ(colourOf(&first).a, 0.f);  // faded after half a second
    EXPECT_LT(first.transform().localPosition().y, 0.f);
    run(0.4f);
    EXPECT_EQ(first.transform().localPosition().y, 0.f);  // risen after a second

    // A failed pin resets the run (the failure sequence does this); the next landing scores 1.
    hud.ScoreMultiplier = 1;
    // Only the step falls back to 1 while the total is kept, so 6 + 1 = 7. The newest popup is
    // read alone, so it does not matter whether the earlier ones are still there.
    hud.Addscore(hud.ScoreMultiplier);
    EXPECT_EQ(textOf(hud.ScoreText), "7");
    EXPECT_EQ(popups().back(), "+1");
}

// The two cases differ in whether the pins outlive their failure. The hearts must play the same
// way in both, so nothing in a loss may depend on its pin still being alive.
struct HeartCase {
    const char* name;
    bool pinsDestroyedAtOnce;  // the wheel-cleared sequence removes every pin
};

class HeartLoss : public HudTest, public ::testing::WithParamInterface<HeartCase> {};

TEST_P(HeartLoss, ThreeFailuresTakeTheHeartsOneAfterAnother) {
    SavedState::set(Keys::SoundEnabled, 1);
    GamePlayHandler& hud = buildHud();
    GameObject& obstacle = world.createObject("Obstacle");
    obstacle.setTag("RingPartObstacle");
    frame();

    // Three pins fail in the same frame: each costs a heart.
    std::vector<Handle<GameObject>> pins;
    for (int i = 0; i < 3; ++i) {
        GameObject& pin = world.createObject("pin");
        pin.setTag("pin");
        PinHandler& handler = pin.addComponent<PinHandler>();
        // The contact is handed to the pin directly instead of letting bodies collide, so all
        // three failures arrive with no frame between them and the losses have to queue up.
        pw::Contact hit;
        hit.other = &obstacle;
        hit.otherBody = &obstacle;
        handler.onContact(hit);
        pins.emplace_back(&pin);
    }
    // PlayerHearts is not the number of hearts on screen: it reads 2 after three failures, while
    // the display goes on to show 0.
    EXPECT_EQ(hud.PlayerHearts, 2);
    // The pins are destroyed before any frame has run, so the losses have yet to play out when
    // their pins go.
    if (GetParam().pinsDestroyedAtOnce)
        for (auto& pin : pins) world.destroy(*pin);

    // The losses play one after another, 0.3 s each: child 2, then 1, then 0.
    std::vector<int> shown;
    std::vector<bool> secondHeartStillThere;
    for (int step = 0; step < 3; ++step) {
        // Slightly more than one loss, so that each sample falls after a loss has ended. In whole
        // frames it is 19 steps, which puts the samples near 0.32, 0.63 and 0.95 s, past the ends
        // at 0.3, 0.6 and 0.9 s.
        run(0.31f);
        shown.push_back(hud.heartsShown());
        secondHeartStillThere.push_back(
            hud.HeartsNormal->transform().child(1)->gameObject().getComponent<pw::ui::Image>()->enabled());
    }
    EXPECT_EQ(shown, (std::vector<int>{2, 1, 0}));
    // The counts alone would not show which heart went. Child 1 surviving the first loss and
    // missing after the second fixes the order from the last child to the first.
    EXPECT_EQ(secondHeartStillThere, (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(hud.heartAnimationRunning());
    EXPECT_FALSE(hud.SideAlpha->activeSelf());
    // A heart is lifted and enlarged while it is being lost. Although hidden afterwards, it has to
    // be back at its resting height and size.
    for (pw::Transform* heart : hud.HeartsNormal->transform().children()) {
        EXPECT_EQ(heart->localPosition().y, 0.f);
        EXPECT_EQ(heart->localScale(), glm::vec3(1));
    }
}

INSTANTIATE_TEST_SUITE_P(Hearts, HeartLoss,
                         ::testing::Values(HeartCase{"PinsStay", false}, HeartCase{"PinsRemoved", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Looks inside a single loss, at 0.1, 0.15 and 0.35 s. The sequence is started directly on the
// heart that goes first, child 2, with no failing pin involved.
TEST_F(HudTest, AHeartLossFlashesTheOverlayAndLiftsTheHeart) {
    GamePlayHandler& hud = buildHud();
    frame();
    GameObject& heart = hud.HeartsNormal->transform().child(2)->gameObject();
    hud.startSequence(hud.MoveUpAnimation(&heart));
    run(0.1f);
    EXPECT_NEAR(heart.transform().localPosition().y, 40.f, 1e-3);
    run(0.05f);
    EXPECT_TRUE(hud.SideAlpha->activeSelf());
    EXPECT_GT(heart.transform().localScale().x, 1.f);
    // The total is now 0.35 s, past the 0.3 s a loss lasts, so the overlay must be off again and
    // one heart gone.
    run(0.2f);
    EXPECT_FALSE(hud.SideAlpha->activeSelf());
    EXPECT_EQ(hud.heartsShown(), 2);
}

struct TutorialCase {
    // A saved 0 means the hint is still wanted and 1 that it is done with, the opposite of what
    // the key's name may suggest.
    int firstTimeTutorial;
    bool hintShown;
};

class TutorialHint : public HudTest, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(TutorialHint, ShowsOnlyUntilThePlayerHasThrown) {
    SavedState::set(Keys::FirstTimeTutorial, GetParam().firstTimeTutorial);
    GamePlayHandler& hud = buildHud();
    // Checked without running a frame, so the choice has to be made while the display is being
    // built.
    EXPECT_EQ(hud.TutorialText->activeSelf(), GetParam().hintShown);
}

INSTANTIATE_TEST_SUITE_P(Hint, TutorialHint,
                         ::testing::Values(TutorialCase{0, true}, TutorialCase{1, false}),
                         [](const auto& info) { return info.param.hintShown ? "NotYetThrown" : "AlreadyThrown"; });

// A wheel with a hit count swaps the pin counter for the hit counter. The target, 5, comes from
// the definition in GameLevelState and the hits so far, 3, from the wheel, which gives "3/5".
TEST_F(HudTest, AHitCountWheelShowsItsHitCounter) {
    GamePlayHandler& hud = buildHud();
    WheelProprties definition;
    definition.PinHitCount = 5;
    GameLevelState::wheelProprties = definition;
    GameObject& wheelObject = world.createObject("Wheel");
    WheelController& wheel = wheelObject.addComponent<WheelController>();
    wheel.setEnabled(false);
    wheel._WheelPinHitCount = 3;
    // Called by hand on a disabled wheel with no frame run afterwards, so both the swap of the
    // counters and the text must be done when this returns.
    wheel.IntialConditions();
    EXPECT_TRUE(hud.TotalHitsHolder->activeSelf());
    EXPECT_FALSE(hud.TotalPinsHolder->activeSelf());
    EXPECT_EQ(textOf(hud.TotalHitsText.get()), "3/5");
}

// ---- Pin indicators ------------------------------------------------------------

struct IndicatorCase {
    const char* name;
    // Whether the wheel's definition lists colours. Without that list the indicators stay white.
    bool coloured;
};

class PinIndicators : public HudTest, public ::testing::WithParamInterface<IndicatorCase> {
  protected:
    /// The play scene's pieces the indicators reach: the level flow (spawned by
    /// the display from its template) and the registry's launch point and pin.
    void buildPlayPieces() {
        // These objects have to exist before buildHud is called, because building the display
        // spawns the flow from its template straight away.
        GameObject& registry = world.createObject("GameManager");
        GameManager& gm = registry.addComponent<GameManager>();
        gm.PinGenerationPOint = &world.createObject("GenerationPoint");
        gm.pin = &world.createTemplate("pin");
        flowTemplate = &world.createTemplate("LevelHandler");
        flowTemplate->addComponent<Levelhandler>().setEnabled(
            false);  // no wheels here: the flow only places pins
    }
    // Owned by the world and null until buildPlayPieces has run, so that call must come before the
    // pointer is handed to buildHud.
    GameObject* flowTemplate = nullptr;
};

TEST_P(PinIndicators, OnePerFreePartEveryFiftiethOfASecondThenTheFirstPin) {
    buildPlayPieces();
    GamePlayHandler& hud = buildHud(flowTemplate);
    ASSERT_TRUE(Levelhandler::_Instance);
    const std::vector<glm::vec4> colours{{1, 0, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    WheelProprties definition;
    if (GetParam().coloured) definition.Colours = colours;
    GameLevelState::wheelProprties = definition;

    // A wheel of 8 parts, 2 of them holding pre-placed pins.
    GameObject& wheelObject = world.createObject("Wheel");
    WheelController& wheel = wheelObject.addComponent<WheelController>();
    wheel.setEnabled(false);
    // The number of indicators follows these 6 free parts, not the 8 colours below. The colours
    // are filled in for both cases, so an ordinary wheel also shows that they alone do not tint
    // the pins.
    for (int i = 0; i < 6; ++i) wheel._EXistingWheels.emplace_back(&world.createObject("part"));
    for (int i = 0; i < 8; ++i) wheel._EXistingColors.push_back(colours[size_t(i) % 3]);
    frame();

    GameObject& launch = *world.find("GenerationPoint");
    auto* column = hud.PinsIndiacatorHolder->getComponent<pw::ui::VerticalLayoutGroup>();
    wheel.startSequence(hud.GeneratePinsIndiactors(&wheelObject));
    // The sequence runs up to its first wait inside startSequence, so one indicator is there
    // before any frame has passed.
    EXPECT_EQ(hud._pinIndiactors.size(), 1u);
    EXPECT_TRUE(column->enabled());
    std::vector<size_t> built;
    // Negative means that no pin has been placed yet. The first frame that finds a child under the
    // launch point sets the time, and later frames leave it alone.
    double placedAt = -1;
    const double begun = world.clock().time;
    for (int f = 0; f < 12; ++f) {
        frame();
        built.push_back(hud._pinIndiactors.size());
        if (placedAt < 0 && launch.transform().childCount() > 0) placedAt = world.clock().time - begun;
    }
    EXPECT_EQ(built.back(), 6u);
    // built[5] is the count after six frames, 0.1 s. The tolerance of one is needed because a 0.02
    // s wait is 1.2 frames long and cannot end exactly on a frame.
    EXPECT_NEAR(double(built[5]), 5, 1);  // one every 0.02 s: about five in the first 0.1 s
    // Six indicators at 0.02 s each make 0.12 s, so the first pin appears once the column is
    // complete. One and a half frames either way are allowed.
    EXPECT_NEAR(placedAt, 0.12, 1.5 / 60);
    EXPECT_FALSE(column->enabled());  // indicators keep their places now

    for (size_t i = 0; i < hud._pinIndiactors.size(); ++i) {
        GameObject& indicator = *hud._pinIndiactors[i];
        EXPECT_EQ(indicator.name(), std::to_string(i));
        EXPECT_EQ(indicator.transform().parent(), &hud.PinsIndiacatorHolder->transform());
        EXPECT_EQ(indicator.transform().localScale(), glm::vec3(0.5f));
        // Child 1 of an indicator is its pin. The MoveToPos on it waits disabled, and enabling it
        // is what sends the pin off, as done further down.
        GameObject& pin = indicator.transform().child(1)->gameObject();
        EXPECT_NE(pin.getComponent<MoveToPos>(), nullptr);
        EXPECT_FALSE(pin.getComponent<MoveToPos>()->enabled());
        // Indicator i takes the colour of part i, and the parts repeat three colours: indicator 4
        // expects colours[1], blue.
        const glm::vec4 expected = GetParam().coloured ? colours[i % 3] : kWhite;
        for (pw::Transform* image : pin.transform().children())
            EXPECT_EQ(colourOf(&image->gameObject()), expected);
    }

    // A landing sends the first indicator away: it flies off and is gone 0.15 s later.
    GameObject& firstPin = hud._pinIndiactors[0]->transform().child(1)->gameObject();
    const float x0 = firstPin.transform().position().x;
    // The pin is destroyed at the end of its flight. The handle then reads as empty, whereas the
    // reference firstPin may no longer be used.
    Handle<GameObject> flying(&firstPin);
    firstPin.getComponent<MoveToPos>()->setEnabled(true);
    // Two frames, about 0.03 s, are enough to see the pin move left while it still exists. The 0.2
    // s that follow carry it past its 0.15 s end.
    frame();
    frame();
    ASSERT_TRUE(flying);
    EXPECT_LT(flying->transform().position().x, x0);
    run(0.2f);
    EXPECT_FALSE(flying);
}

INSTANTIATE_TEST_SUITE_P(Wheels, PinIndicators,
                         ::testing::Values(IndicatorCase{"Ordinary", false}, IndicatorCase{"Coloured", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Stage indicators ----------------------------------------------------------

struct StageCase {
    int subLevels;
    int currentSubLevel;
    int stages;
    int green;
};

class Stages : public HudTest, public ::testing::WithParamInterface<StageCase> {};

TEST_P(Stages, OneLessThanTheWheelsWithTheClearedOnesGreen) {
    GamePlayHandler& hud = buildHud();
    GameLevelState::maxSubLevel = GetParam().subLevels;
    GameLevelState::currentSubLevel = GetParam().currentSubLevel;
    hud.StageIndicators();
    hud.StageIndicators();  // rebuilding replaces, never adds
    ASSERT_EQ(int(hud._StageIndicators.size()), GetParam().stages);
    const auto& row = hud.ProgressDotsObject->transform();
    // childCount includes whatever is still attached and no frame has run since the rebuild, so
    // the old stages must leave the row at once. The extra 2 are the level markers at its ends.
    ASSERT_EQ(row.childCount(), GetParam().stages + 2);
    EXPECT_EQ(&row.child(0)->gameObject(), hud.LeftlevelIndicator.get());
    EXPECT_EQ(&row.child(row.childCount() - 1)->gameObject(), hud.RightlevelIndicator.get());
    int green = 0;
    for (int i = 0; i < GetParam().stages; ++i) {
        EXPECT_EQ(&row.child(i + 1)->gameObject(), hud._StageIndicators[size_t(i)].get());
        const glm::vec4 c = colourOf(hud._StageIndicators[size_t(i)].get());
        if (c == kGreen) {
            // A green stage may only stand at an index below the expected number. Together with
            // the total checked after the loop, this means the green ones are exactly the
            // leftmost.
            EXPECT_LT(i, GetParam().green);
            ++green;
        }
    }
    EXPECT_EQ(green, GetParam().green);
}

INSTANTIATE_TEST_SUITE_P(Levels, Stages,
                         ::testing::Values(StageCase{1, 0, 0, 0}, StageCase{4, 0, 3, 0},
                                           StageCase{4, 2, 3, 2}, StageCase{6, 1, 5, 1}),
                         [](const auto& info) {
                             // Both numbers go into the name because gtest needs distinct ones,
                             // and two of the cases share four sub-levels.
                             return "Of" + std::to_string(info.param.subLevels) + "At" +
                                    std::to_string(info.param.currentSubLevel);
                         });

// ---- Level advance -------------------------------------------------------------

TEST_F(HudTest, TheLevelAdvanceWhitensTheStagesThenReloadsTheLevel) {
    int builds = 0;
    // The display is built through a registered scene so that the level advance can really reload
    // it. Each build is counted and hudRoot is moved to the new display.
    world.registerScene("GamePlayScene", [&](pw::World& w) {
        ++builds;
        hudRoot = &buildGamePlayHud(w, {});
    });
    Prefs::setPlayedLevel(3);
    world.loadSceneNow("GamePlayScene");
    // Valid only until the reload, which replaces the display. The checks after it therefore go
    // through Instance again.
    GamePlayHandler* hud = GamePlayHandler::Instance.get();
    GameLevelState::maxSubLevel = 4;
    // Three of the four wheels are cleared, so all three stages start green.
    GameLevelState::currentSubLevel = 3;
    hud->StageIndicators();
    frame();
    // The level is won: the next-level marker is green and the played level has gone up.
    hud->RightlevelIndicator->getComponent<pw::Colorable>()->setColor(kGreen);
    Prefs::setPlayedLevel(4);

    hud->MoveLevelIndicators();
    const auto& row = hud->ProgressDotsObject->transform();
    // One left marker, three stages, one right marker and the copy made by the call. The copy is
    // last, keeping the old marker's 4 and green, while the marker beneath it turns white and
    // moves on to 5.
    ASSERT_EQ(row.childCount(), 6);
    GameObject& copy = row.child(5)->gameObject();
    EXPECT_EQ(numberOn(&copy), "4");
    EXPECT_EQ(colourOf(&copy), kGreen);
    EXPECT_EQ(numberOn(hud->RightlevelIndicator), "5");
    EXPECT_EQ(colourOf(hud->RightlevelIndicator.get()), kWhite);
    EXPECT_EQ(copy.transform().localPosition(), hud->RightlevelIndicator->transform().localPosition());

    // Right to left, one every 0.3 s: the stages 3, 2, 1 (the marker is already white).
    auto greens = [&] {
        int n = 0;
        for (const auto& stage : hud->_StageIndicators) n += colourOf(stage.get()) == kGreen;
        return n;
    };
    std::vector<int> left;
    for (int step = 0; step < 4; ++step) {
        run(0.3f);
        left.push_back(greens());
    }
    // The first 0.3 s step falls to the right marker, which is white already, so the count stays
    // at 3. The next three steps whiten one stage each, ending at 1.2 s.
    EXPECT_EQ(left, (std::vector<int>{3, 2, 1, 0}));
    const float leftX = hud->LeftlevelIndicator->transform().localPosition().x;
    // Brings the time to 1.9 s, just short of the reload at 2 s, so the copy can still be read
    // close to its goal.
    run(0.7f);
    EXPECT_EQ(copy.transform().localScale(), glm::vec3(1));  // grown to 1.5 and back by 1.5 s
    EXPECT_EQ(builds, 1);
    EXPECT_NEAR(copy.transform().localPosition().x, leftX, 25.f);
    run(0.1f);
    // At 2 s the copy has reached the current-level place and the level reloads.
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(numberOn(GamePlayHandler::Instance->LeftlevelIndicator), "4");
    EXPECT_EQ(numberOn(GamePlayHandler::Instance->RightlevelIndicator), "5");
}

// ---- Back ----------------------------------------------------------------------

struct BackCase {
    const char* name;
    bool menuRegistered;
    bool escapeKey;  // Escape (the desktop's back key) instead of the button
};

class BackButton : public HudTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackButton, LeavesForTheMainMenuOrChangesNothingWithoutOne) {
    const BackCase c = GetParam();
    int menus = 0;
    if (c.menuRegistered) world.registerScene("MainMenuScene", [&](pw::World&) { ++menus; });
    pw::testing::LogCapture log;
    GamePlayHandler& hud = buildHud();
    // The resting position is read below, and it would still be changing while the display slides
    // in.
    run(1.f);  // the display has slid in
    // Values other than 0, so that a reset, or the lack of one, can be seen afterwards.
    GameLevelState::currentLevel = 17;
    GameLevelState::currentSubLevel = 3;
    GameLevelState::pinSubCount = 5;
    hud.PlayerHearts = 2;
    GameObject& back = *world.find("Back");
    const glm::vec3 shown = back.transform().localPosition();

    if (c.escapeKey) {
        world.input().key(pw::Key::Back);
    } else {
        ASSERT_TRUE(ui->pressByName("Back"));
    }
    frame();
    if (!c.menuRegistered) {
        // Nowhere to go: the attempt stays as it was and can still be played on.
        run(0.5f);
        EXPECT_EQ(hud.PlayerHearts, 2);
        EXPECT_EQ(GameLevelState::currentSubLevel, 3);
        EXPECT_EQ(GameLevelState::pinSubCount, 5);
        EXPECT_EQ(SavedState::get(Keys::LastSelectedLevel), 0);
        EXPECT_EQ(back.transform().localPosition(), shown) << "the display stays";
        EXPECT_FALSE(world.sceneLoadPending());
        EXPECT_EQ(log.count(pw::log::Level::Error, {"MainMenuScene"}), 1);
        return;
    }
    // Cleared as soon as the press is handled, while the saved level and the other two counters
    // wait for the 0.25 s of closing.
    EXPECT_EQ(hud.PlayerHearts, 0);
    EXPECT_FALSE(back.getComponent<ItweenTransistion>()->_CanTransistionsHappen);  // its closing has begun
    run(0.2f);
    EXPECT_EQ(SavedState::get(Keys::LastSelectedLevel), 0);  // not before 0.25 s
    EXPECT_LT(back.transform().localPosition().x, shown.x);  // sliding out meanwhile
    // Together with the frame and the 0.2 s before, about 0.32 s have passed. Once past 0.25 s the
    // level is saved, the counters are zeroed and the menu is built once.
    run(0.1f);
    EXPECT_EQ(SavedState::get(Keys::LastSelectedLevel), 17);
    EXPECT_EQ(GameLevelState::currentSubLevel, 0);
    EXPECT_EQ(GameLevelState::pinSubCount, 0);
    EXPECT_EQ(menus, 1);
}

INSTANTIATE_TEST_SUITE_P(Menus, BackButton,
                         ::testing::Values(BackCase{"MenuThere", true, false}, BackCase{"NoMenuYet", false, false},
                                           BackCase{"EscapeToMenu", true, true},
                                           BackCase{"EscapeNoMenuYet", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Buttons are told apart by the name of their object. Half a second is twice the delay before
// leaving, so a delayed exit would show up as well.
TEST_F(HudTest, OtherButtonNamesAreIgnored) {
    GamePlayHandler& hud = buildHud();
    hud.PlayerHearts = 1;
    GameObject& other = world.createObject("Pause");
    hud.OnSelectedEvent(other);
    run(0.5f);
    EXPECT_EQ(hud.PlayerHearts, 1);
    EXPECT_FALSE(world.sceneLoadPending());
}

// Five-digit balances at every window shape, the narrow phone's 0.46 too,
// where the small font is hinted wider: each number, drawn from the right of
// its panel, stops short of its icon.
class CounterShapes : public HudTest, public ::testing::WithParamInterface<glm::vec2> {};

TEST_P(CounterShapes, FiveDigitBalancesStopShortOfTheirIcons) {
    // Set before the display is built, so the panels are laid out for this window from the start.
    world.input().setScreenSize(GetParam());
    SavedState::set(Keys::TotalCoins, 88888);
    SavedState::set(Keys::TotalDiamonds, 99999);
    GamePlayHandler& hud = buildHud();
    run(1);  // the panels have slid in
    for (const auto& [value, iconName] :
         {std::pair{hud.CoinsText.get(), "CoinIcon"}, std::pair{hud.DiamondsText.get(), "DiamondIcon"}}) {
        ASSERT_NE(value, nullptr);
        SCOPED_TRACE(iconName);
        // Five characters exactly: the balance is written without separators and is not shortened.
        ASSERT_EQ(value->text.size(), 5u);
        const pw::GameObject* icon = world.find(iconName);
        ASSERT_NE(icon, nullptr);
        const auto* rect = value->gameObject().getComponent<pw::ui::RectTransform>();
        const pw::ui::Rect box = rect->screenRect();
        // Turns layout units into pixels. With 2 pixels per unit, a box ending at 300 and a number
        // 40 units wide, the digits start at 300 - 80 = 220, and the icon must end at 216 or
        // earlier to keep the 2-unit gap.
        const float pixelsPerUnit = box.size().x / rect->size().x;
        const float left = box.max.x - value->preferredSize().x * pixelsPerUnit;
        const float iconRight = icon->getComponent<pw::ui::RectTransform>()->screenRect().max.x;
        EXPECT_GE(left, iconRight + 2 * pixelsPerUnit) << "the number runs into its icon";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, CounterShapes,
                         ::testing::Values(glm::vec2{720, 1280}, glm::vec2{390, 844}, glm::vec2{960, 1280},
                                           glm::vec2{1280, 720}),
                         [](const auto& info) {
                             return std::to_string(int(info.param.x)) + "by" + std::to_string(int(info.param.y));
                         });

}  // namespace
}  // namespace hudtest
