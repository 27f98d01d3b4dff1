/*
 * Assembles the screens that follow an attempt from a few shared pieces: an inactive root canvas,
 * a dimmed content layer that shrinks in short windows, a card, and a row of two buttons under it.
 * Each builder puts a handler component on the root, stores in it handles to the parts it works
 * on, and points the buttons at one method of that handler. After the build, control passes only
 * through those presses and the handler's own work. The reward screen is the exception in layout:
 * it lays its parts straight on the root, with no dim, content layer or card.
 */
#include "game/scenes/LevelEndScreens.h"

#include "engine/render/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/meta/LevelSuccessHandler.h"
#include "game/meta/Rewardhandler.h"
#include "game/screens/LevelfailedHandler.h"
#include "game/screens/ReviveHandler.h"
#include "game/screens/ScreenFit.h"
#include "game/screens/ScreenKit.h"

using pw::GameObject;
using pw::World;
namespace ui = pw::ui;
using namespace screenkit;

namespace {

// The screens lie over the play screen and under the pop-ups of the HUD.
constexpr int kScreenOrder = 10;
// A card in the middle with the title above it and the buttons below: 630
// units in all, so the stack fits the 720 units a landscape window has.
constexpr float kCardHeight = 400;
// The title's centre stands 64 above the card's top edge: 400 / 2 + 64 = 264 from the middle of
// the screen.
constexpr float kTitleY = kCardHeight / 2 + 64;
// The row's centre lies 80 below the card's bottom edge, at -(200 + 80) = -280. Both positions
// follow kCardHeight, so a taller card pushes title and buttons apart by itself.
constexpr float kButtonsY = -(kCardHeight / 2 + 80);
constexpr glm::vec2 kCard{560, kCardHeight};
constexpr glm::vec2 kWide{400, kButtonHeight};
constexpr float kSlideFrom = -1400;  // below any window

// The root is switched off before a handler or child is added, so a builder can finish its wiring
// before the screen first comes alive.
GameObject& screenRoot(World& world, const std::string& name) {
    GameObject& root = screenCanvas(world, name, kScreenOrder);
    root.setActive(false);
    return root;
}

/// The pop-up's content over the dimmed play: what the title, the card and
/// the buttons go under, shrunk to fit a short window.
GameObject& content(World& world, GameObject& root) {
    // The dim hangs on the root and not on the content, because ScreenFit sits on the content:
    // shrinking the pop-up must not shrink the dim with it.
    dimOverlay(world, root);
    GameObject& c = stretched(world, "Content", root);
    auto& fit = c.addComponent<ScreenFit>();
    // Title and button row are 264 + 280 = 544 apart, centre to centre; the rest allows for the
    // parts that reach beyond those centres. Moving either one changes the fitted height too.
    fit.Height = kTitleY - kButtonsY + 88 + kButtonHeight;
    fit.Margin = 110;  // clear of the play screen's top row
    return c;
}

// The position given to the panel is its resting place; slideIn brings it there from kSlideFrom.
GameObject& card(World& world, GameObject& root, glm::vec2 size = kCard) {
    GameObject& c = panel(world, root, "Panel", kCentre, {0, 0}, size);
    slideIn(c, {0, kSlideFrom});
    return c;
}

// Returns the text so that a caller can keep a handle to it, as the failed screen does for its
// TitleText.
ui::Text& titled(World& world, GameObject& root, const std::string& text) {
    ui::Text& t = title(world, root, text, kCentre, {0, kTitleY});
    popIn(t.gameObject());
    return t;
}

/// A row of buttons below the card: a round secondary button at the left of
/// the wide primary one; returns the two.
std::pair<GameObject*, GameObject*> buttonRow(World& world, GameObject& root, const std::string& side,
                                              const std::string& sideIcon, const std::string& main,
                                              const std::string& mainText, const std::string& mainIcon) {
    // The row is exactly as wide as its contents: the round button, a gap of 24 and the wide
    // button of 400. Each button is anchored to its own end and moved inwards by half its width,
    // so the gap stays 24 if either size changes.
    GameObject& row = ui::createElement(world, "Buttons", root, kCentre, {0, kButtonsY}, {kIconButton + 24 + kWide.x, kButtonHeight});
    GameObject& round = iconButton(world, row, side, ButtonStyle::Secondary, sideIcon, kLeft, {kIconButton / 2, 0});
    GameObject& wide =
        button(world, row, main, ButtonStyle::Primary, mainText, mainIcon, kRight, {-kWide.x / 2, 0}, kWide);
    // The row slides as one object and carries both buttons, which therefore need no motion of
    // their own.
    slideIn(row, {0, kSlideFrom}, 0.05f);
    return {&round, &wide};
}

// T is deduced from the handler, so the method must belong to that same handler type. The object
// passed must carry a ui::Button, as the result of getComponent is used without a check.
template <class T>
void pressesTo(GameObject& button, T& handler, void (T::*method)(GameObject&)) {
    button.getComponent<ui::Button>()->addTarget(handler, method);
}

}  // namespace

GameObject& buildRewardScreen(World& world) {
    GameObject& root = screenRoot(world, "Reward");
    auto& handler = root.addComponent<Rewardhandler>();
    // No dim: the reward itself stands in the scene behind. The line sits low,
    // clear of the reward and of the play screen's counters.
    GameObject& ribbon = ui::createElement(world, "Ribbon", root, {0.5f, 0.24f}, {0, 0}, {600, 120});
    auto& back = ribbon.addComponent<ui::Image>();
    back.texture = pw::Assets::texture("UI/PanelDark");
    back.border = {28, 28, 28, 28};
    back.setColor({1, 1, 1, 0.85f});
    // The ribbon is only for show, so it must not catch presses meant for something else.
    back.raycastTarget = false;
    label(world, ribbon, "RewardText", "You got a Diamond!", kButtonSize + 4, kCyan, kCentre, {0, 0}, {576, 100});
    // This handle refers to the whole ribbon, not to the label of the same name inside it, so
    // hiding or showing it takes the dark box and the words together.
    handler.RewardText = pw::Handle<GameObject>(&ribbon);
    popIn(ribbon);
    GameObject& collect = button(world, root, "Collect", ButtonStyle::Primary, "Collect", "UI/Icons/Collection",
                                 kBottom, {0, 160}, kWide);
    pressesTo(collect, handler, &Rewardhandler::OnSelectedEvent);
    slideIn(collect, {0, kSlideFrom});
    handler.CollectButton = pw::Handle<GameObject>(&collect);
    return root;
}

// The knives handle is only passed on to the handler; no knife is created here.
GameObject& buildLevelSuccessScreen(World& world, pw::Handle<GameObject> knives) {
    GameObject& root = screenRoot(world, "LevelSuccess");
    auto& handler = root.addComponent<LevelSuccessHandler>();
    GameObject& box = content(world, root);
    titled(world, box, "Level Complete!");
    // From here on the local name hides screenkit's panel function, so a further panel in this
    // builder has to be made before this line or under a qualified name.
    GameObject& panel = card(world, box);
    ui::Image& reward = picture(world, panel, "RewardText", "UI/Rewards/Trophy", kCentre, {0, 24}, {300, 300});
    reward.raycastTarget = false;
    label(world, panel, "Cleared", "Well played!", kLabelSize, kInkSoft, kBottom, {0, 44}, {480, 48});
    // Despite its name, RewardText is the picture on the card. It starts as the trophy, which is
    // also the first entry of the Rewards list filled below.
    handler.RewardText = pw::Handle<ui::Image>(&reward);
    for (const char* name : {"Trophy", "Stars", "Crown", "Medal"})
        handler.Rewards.push_back(pw::Assets::texture(std::string("UI/Rewards/") + name));
    handler.AnimatedKnives = knives;
    const auto [home, next] = buttonRow(world, box, "Home", "UI/Icons/Home", "NextLevel", "Next Level", "UI/Icons/Play");
    pressesTo(*home, handler, &LevelSuccessHandler::OnSelectedEvent);
    pressesTo(*next, handler, &LevelSuccessHandler::OnSelectedEvent);
    return root;
}

// The one value of seconds sets the handler's wait, the slider's upper end and its starting value.
// They have to agree, or the bar would not start full and run out together with the wait.
GameObject& buildReviveScreen(World& world, float seconds) {
    GameObject& root = screenRoot(world, "Revive");
    auto& handler = root.addComponent<ReviveHandler>();
    handler.WaitTimer = seconds;
    GameObject& box = content(world, root);
    titled(world, box, "Continue?");
    GameObject& panel = card(world, box);
    picture(world, panel, "Heart", "UI/Heart", kCentre, {0, 88}, {160, 160}).raycastTarget = false;
    handler.TimerText = pw::Handle<ui::Text>(
        &label(world, panel, "TimerText", "5 SEC", kTitleSize - 16, kInk, kCentre, {0, -40}, {360, 64}));

    // The time left: a bar that empties.
    GameObject& bar = ui::createElement(world, "Slider", panel, kCentre, {0, -116}, {440, 32});
    auto& track = bar.addComponent<ui::Image>();
    track.texture = pw::Assets::texture("UI/PanelDark");
    track.border = {28, 28, 28, 28};
    track.setColor({1, 1, 1, 0.35f});
    track.raycastTarget = false;
    // The fill starts stretched over the whole track; the slider gets its rect as fillRect and so
    // governs how much of the track it covers.
    GameObject& fill = stretched(world, "Fill", bar);
    auto& fillImage = fill.addComponent<ui::Image>();
    fillImage.texture = pw::Assets::texture("UI/ButtonRed");
    fillImage.border = {32, 40, 32, 40};
    fillImage.raycastTarget = false;
    auto& slider = bar.addComponent<ui::Slider>();
    // The slider only displays the time: the player must not be able to drag it and change what it
    // shows.
    slider.interactable = false;
    slider.maxValue = seconds;
    slider.fillRect = pw::Handle<ui::RectTransform>(fill.getComponent<ui::RectTransform>());
    // The range is set first, so that seconds lies inside it here. Setting the value without
    // notice keeps listeners from taking the setup for a change.
    slider.setValueWithoutNotify(seconds);
    handler.Slider = pw::Handle<ui::Slider>(&slider);

    const auto [close, watch] =
        buttonRow(world, box, "Close", "UI/Icons/Close", "WatchVideo", "Revive", "UI/Icons/Video");
    pressesTo(*close, handler, &ReviveHandler::OnSelecetedEvent);
    pressesTo(*watch, handler, &ReviveHandler::OnSelecetedEvent);
    return root;
}

// Title, card and bottom row are common to both modes; only the card's contents differ. The
// handler's Score and Best are set in endless mode alone, and Heart, ReasonText, SkipLevelButton
// and TryAgainText in level mode alone, so code that uses these fields must allow for the other
// group being unset.
GameObject& buildLevelfailedScreen(World& world, const std::string& name, bool endless) {
    GameObject& root = screenRoot(world, name);
    auto& handler = root.addComponent<LevelfailedHandler>();
    GameObject& box = content(world, root);
    handler.TitleText = pw::Handle<ui::Text>(&titled(world, box, endless ? "Game Over" : "Level Failed"));
    GameObject& panel = card(world, box);
    if (endless) {
        // The four lines are placed by their centres inside a card that reaches from 200 to -200:
        // the top one ends at 136 + 24 = 160, the lowest at -112 - 40 = -152.
        label(world, panel, "ScoreLabel", "SCORE", kLabelSize, kInkSoft, kCentre, {0, 136}, {480, 48});
        handler.Score = pw::Handle<ui::Text>(&label(world, panel, "Score", "0", kScoreSize, kInk, kCentre, {0, 56}, {480, 120}));
        label(world, panel, "BestLabel", "BEST", kLabelSize, kInkSoft, kCentre, {0, -48}, {480, 48});
        handler.Best = pw::Handle<ui::Text>(&label(world, panel, "Best", "0", kTitleSize, kGold, kCentre, {0, -112}, {480, 80}));
    } else {
        ui::Image& heart = picture(world, panel, "Heart", "UI/HeartEmpty", kCentre, {0, 96}, {150, 150});
        heart.raycastTarget = false;
        handler.Heart = pw::Handle<GameObject>(&heart.gameObject());
        handler.ReasonText = pw::Handle<ui::Text>(
            &label(world, panel, "OutOfHearts", "Out of hearts", kLabelSize, kInkSoft, kCentre, {0, -4}, {480, 48}));
        GameObject& skip = button(world, panel, "SkipLevel", ButtonStyle::Secondary, "Skip Level", "UI/Icons/Skip",
                                  kBottom, {0, 88}, {360, 104});
        pressesTo(skip, handler, &LevelfailedHandler::OnSelectedEvent);
        handler.SkipLevelButton = pw::Handle<GameObject>(&skip);
        ui::Text& hint = label(world, panel, "TryAgainText", "Try Again !", kLabelSize, kInk, kBottom, {0, 88}, {360, 64});
        // The hint has the same anchor and position as the skip button and would lie over it, so
        // it starts hidden; only one of the two should be shown at a time.
        hint.gameObject().setActive(false);
        handler.TryAgainText = pw::Handle<ui::Text>(&hint);
    }
    const auto [home, retry] = buttonRow(world, box, "Home", "UI/Icons/Home", "Retry", "Retry", "UI/Icons/Retry");
    pressesTo(*home, handler, &LevelfailedHandler::OnSelectedEvent);
    pressesTo(*retry, handler, &LevelfailedHandler::OnSelectedEvent);
    return root;
}
