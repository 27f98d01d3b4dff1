/*
 * Builds two hidden pop-ups, the offer to play on and the failed screen, and returns handles to
 * the pieces that later code must drive. Both go through the same steps: a hidden root canvas with
 * a dimmed backdrop, a card that pops in, a heading, then the card's own labels and buttons. No
 * behaviour is attached here, so the buttons do nothing until the caller wires them. The mode
 * decides which handles are set; those of the other mode stay null.
 */
#include "game/scenes/AttemptScreens.h"

#include "engine/object/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/screens/ScreenKit.h"

#include <fmt/format.h>

using pw::GameObject;
using pw::World;
namespace ui = pw::ui;
using namespace screenkit;

namespace {

/// Pop-ups sit over the play's display and its effects.
constexpr int kPopUpOrder = 20;
/// Fits a landscape window's 720 rows with room to spare.
constexpr glm::vec2 kCard{592, 624};
// Leaves 64 on either side of the 592 wide card.
constexpr glm::vec2 kWideButton{464, kButtonHeight};

// The root is hidden before anything is added to it, so the pop-up cannot show half built. Callers
// put their card in after the backdrop, which keeps the card in front.
GameObject& popUp(World& world, const std::string& name) {
    GameObject& root = screenCanvas(world, name, kPopUpOrder);
    root.addComponent<ui::RectTransform>().stretch();
    root.setActive(false);
    dimOverlay(world, root);
    return root;
}

/// A card's title, on the card in its ink.
void heading(World& world, GameObject& card, const std::string& text) {
    label(world, card, "Title", text, kTitleSize - 8, kInk, kTop, {0, -80}, {kCard.x - 64, 80});
}

/// The countdown bar: a dark track with the fill the slider moves.
ui::Slider& countdownBar(World& world, GameObject& parent, float seconds) {
    // The fill starts with no size of its own and is stretched over the track; the slider then
    // drives that rectangle through fillRect.
    GameObject& bar = ui::createElement(world, "Slider", parent, kTop, {0, -304}, {400, 24});
    bar.addComponent<ui::Image>().setColor({kInk.r, kInk.g, kInk.b, 0.18f});
    GameObject& fill = ui::createElement(world, "Fill", bar, kCentre, {0, 0}, {0, 0});
    auto* rect = fill.getComponent<ui::RectTransform>();
    rect->stretch();
    fill.addComponent<ui::Image>().setColor(kGold);
    auto& slider = bar.addComponent<ui::Slider>();
    // The bar only displays the time left, so the player cannot drag it.
    slider.interactable = false;
    slider.maxValue = seconds;
    slider.fillRect = rect;
    // Starts full, since the value equals the maximum set above, and does so without telling
    // listeners of a change.
    slider.setValueWithoutNotify(seconds);
    return slider;
}

}  // namespace

AttemptScreens buildAttemptScreens(World& world, bool endless, const std::string& failedName,
                                   float reviveSeconds) {
    AttemptScreens out;

    GameObject& revive = popUp(world, "Revive");
    GameObject& offer = panel(world, revive, "Panel", kCentre, {0, 0}, kCard);
    popIn(offer);
    heading(world, offer, "PLAY ON?");
    label(world, offer, "Hint", "Watch a video to play on", kLabelSize, kInkSoft, kTop, {0, -152}, {520, 48});
    out.timerText = &label(world, offer, "TimerText", fmt::format("{} SEC", reviveSeconds), kTitleSize, kInk, kTop,
                           {0, -232}, {400, 88});
    out.slider = &countdownBar(world, offer, reviveSeconds);
    button(world, offer, "WatchVideo", ButtonStyle::Primary, "REVIVE", "UI/Icons/Video", kBottom, {0, 200},
           kWideButton);
    button(world, offer, "Close", ButtonStyle::Secondary, "NO THANKS", "", kBottom, {0, 72}, kWideButton);
    // The handle is the root and not the card, so activating it brings up the backdrop as well.
    out.revive = &revive;

    GameObject& failed = popUp(world, failedName);
    GameObject& card = panel(world, failed, "Panel", kCentre, {0, 0}, kCard);
    popIn(card);
    heading(world, card, endless ? "GAME OVER" : "LEVEL FAILED");
    if (endless) {
        label(world, card, "ScoreLabel", "SCORE", kLabelSize, kInkSoft, kTop, {0, -144}, {400, 48});
        out.score = &label(world, card, "Score", "0", kScoreSize, kInk, kTop, {0, -224}, {480, 120});
        // The caption and its number meet around the card's middle: the right-aligned caption ends
        // at -88 + 80 = -8 and the left-aligned number starts at 108 - 100 = 8, so the gap stays
        // 16 however long the number gets.
        label(world, card, "BestLabel", "BEST", kLabelSize, kInkSoft, kTop, {-88, -308}, {160, 48},
              ui::TextAnchor::MiddleRight);
        out.best = &label(world, card, "Best", "0", kLabelSize, kInk, kTop, {108, -308}, {200, 48},
                          ui::TextAnchor::MiddleLeft);
    } else {
        out.tryAgainText = &label(world, card, "TryAgainText", "Try Again !", kLabelSize, kInkSoft, kTop,
                                  {0, -264}, {480, 48});
        // Shares its place with the "SkipLevel" button below, so only one of the two should be
        // visible at a time; the button is the one shown at first.
        out.tryAgainText->gameObject().setActive(false);
        out.skipLevelButton = &button(world, card, "SkipLevel", ButtonStyle::Secondary, "SKIP LEVEL",
                                      "UI/Icons/Skip", kTop, {0, -264}, kWideButton);
    }
    button(world, card, "Retry", ButtonStyle::Primary, "RETRY", "UI/Icons/Retry", kBottom, {0, 200}, kWideButton);
    button(world, card, "Home", ButtonStyle::Secondary, "HOME", "UI/Icons/Home", kBottom, {0, 72}, kWideButton);
    out.failed = &failed;
    return out;
}
