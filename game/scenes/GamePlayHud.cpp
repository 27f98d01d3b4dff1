#include "game/scenes/GamePlayHud.h"

#include "engine/object/World.h"
#include "engine/render/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Names.h"
#include "game/meta/PinLooks.h"
#include "game/meta/pinIndicator.h"
#include "game/play/ColourMarks.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayHandler.h"
#include "game/scenes/PlayTemplates.h"
#include "game/screens/BackKey.h"
#include "game/screens/BackgroundTint.h"
#include "game/screens/DestroyAfterDelay.h"
#include "game/screens/HudLayout.h"
#include "game/screens/ItweenTransistion.h"
#include "game/screens/MoveToPos.h"

#include <string>

using pw::GameObject;
using pw::World;
namespace ui = pw::ui;

namespace {

constexpr glm::vec4 kInk{0.09f, 0.11f, 0.2f, 1};
constexpr glm::vec4 kGold{1, 0.86f, 0.3f, 1};
/// The dark edge under light text, so it reads over the wheel and any look.
constexpr glm::vec4 kOutline{0.09f, 0.11f, 0.2f, 0.85f};
constexpr glm::vec2 kTop{0.5f, 1};
constexpr glm::vec2 kTopLeft{0, 1};
constexpr glm::vec2 kTopRight{1, 1};
constexpr glm::vec2 kBottom{0.5f, 0};
constexpr glm::vec2 kBottomLeft{0, 0};
constexpr glm::vec2 kCentre{0.5f, 0.5f};
// Curves by number: 16 easeOutExpo in, 15 easeInExpo out.
constexpr int kSlideIn = 16;
constexpr int kSlideOut = 15;


GameObject& stretched(World& world, const std::string& name, GameObject& parent) {
    GameObject& g = world.createObject(name, &parent.transform());
    g.addComponent<ui::RectTransform>().stretch();
    return g;
}

ui::Image& image(GameObject& g, const std::string& texture, glm::vec4 colour = glm::vec4(1)) {
    auto& img = g.addComponent<ui::Image>();
    if (!texture.empty()) img.texture = pw::Assets::texture(texture);
    img.preserveAspect = true;
    img.setColor(colour);
    return img;
}

ui::Text& text(GameObject& g, const std::string& value, float fontSize, glm::vec4 colour = glm::vec4(1),
               ui::TextAnchor alignment = ui::TextAnchor::MiddleCenter) {
    auto& t = g.addComponent<ui::Text>();
    t.setText(value);
    t.fontSize = fontSize;
    t.setColor(colour);
    t.alignment = alignment;
    return t;
}

/// Rests at `offscreen` and slides to where it belongs when the display is shown; back when it closes.
void slideIn(GameObject& g, glm::vec2 offscreen, float delay) {
    const glm::vec3 home = g.transform().localPosition();
    g.transform().setLocalPosition({offscreen, 0});
    auto& move = g.addComponent<ItweenTransistion>();
    move.Destination = home;
    move.StartDelay = delay;
    move.TransitionTime = 0.4f;
    move.easeTypein = kSlideIn;
    move.easeTypeOut = kSlideOut;
}

/// A level indicator: a disc whose colour marks completion, its number in child 0.
GameObject& levelIndicator(World& world, const std::string& name, GameObject& row) {
    GameObject& g = world.createObject(name, &row.transform());
    g.addComponent<ui::RectTransform>().sizeDelta = {74, 74};
    image(g, "UI/LevelCurrent");
    // The number keeps to the white centre of the disc, inside its ring.
    text(ui::createElement(world, "Number", g, kCentre, {0, 0}, {52, 52}), "1", GamePlayHandler::kLevelNumberSize,
         kInk);
    return g;
}

struct PinPair {
    ui::Image* tail;
    ui::Image* head;
};

/// A tail image with the head above it, filling `pin`. They show the first
/// pin look until the indicator's pinIndicator dresses them in the selected one.
PinPair pinImages(World& world, GameObject& pin, bool grey) {
    const std::string& combo = defaultPinHeadTailCombinations().front();
    const size_t dash = combo.find('-');
    const std::string tail = combo.substr(0, dash), head = combo.substr(dash + 1);
    return {&image(ui::createElement(world, "Tail", pin, kBottom, {0, 46}, {48, 92}),
                   grey ? "Pins/Tails2d_Grey/White" + tail : "Pins/Tails2d/Blue" + tail),
            &image(ui::createElement(world, "Head", pin, kTop, {0, -24}, {48, 48}),
                   grey ? "Pins/Heads2D_Grey/" + head : "Pins/Heads2D/" + head)};
}

GameObject& pinIndicatorTemplate(World& world) {
    GameObject& t = world.createTemplate("pinIdicator");
    t.addComponent<ui::RectTransform>().sizeDelta = {68, 136};
    // Child 0: the grey pin left behind when the pin flies away.
    const PinPair slot = pinImages(world, stretched(world, "Slot", t), true);
    // Child 1: the pin, sent away to the left when a pin lands.
    GameObject& pin = stretched(world, "Pin", t);
    auto& away = pin.addComponent<MoveToPos>();
    away.Pos = {-130, 0, 0};
    away.setEnabled(false);
    const PinPair shown = pinImages(world, pin, false);
    // The colour's shape beside the head (24 pixels at the indicators' half scale).
    ColourMarks::addBeside(world, shown.head->gameObject(), {52, 0}, 48);
    auto& look = t.addComponent<pinIndicator>();
    look._Pintail1 = slot.tail;
    look._PinHead1 = slot.head;
    look._Pintail2 = shown.tail;
    look._PinHead2 = shown.head;
    return t;
}

GameObject& stageIndicatorTemplate(World& world) {
    GameObject& t = world.createTemplate("StageIndicator");
    t.addComponent<ui::RectTransform>().sizeDelta = {30, 30};
    image(t, "UI/LevelCurrent");
    return t;
}

GameObject& scorePopupTemplate(World& world) {
    GameObject& t = world.createTemplate("Addscoreobj");
    t.addComponent<ui::RectTransform>().sizeDelta = {160, 60};
    ui::Text& label = text(t, "+1", 44, kGold);
    label.bold = true;
    label.shadowColor = kOutline;
    label.shadowOffset = {2, -3};
    t.addComponent<DestroyAfterDelay>(1.f);
    return t;
}

/// The counters' place from the right edge, their width, and so how far in
/// they reach (further than "Back" at the left).
constexpr float kCounterX = -107;
constexpr float kCounterWidth = 160;
constexpr float kCounterReach = -kCounterX + kCounterWidth / 2;

/// An icon with its number beside it, top right.
ui::Text& counter(World& world, GameObject& canvas, const std::string& name, const std::string& icon,
                  const std::string& iconName, float y, float delay) {
    // The number's rect starts right of the icon and holds five bold digits
    // (about 98 units; on a small window the hinted font runs a few units
    // wider), so they never run over it.
    GameObject& panel = ui::createElement(world, name, canvas, kTopRight, {kCounterX, y}, {kCounterWidth, 60});
    image(panel, "UI/PanelDark", {1, 1, 1, 0.8f}).preserveAspect = false;
    image(ui::createElement(world, iconName, panel, {0, 0.5f}, {24, 0}, {36, 36}), icon);
    ui::Text& value = text(ui::createElement(world, name == "CoinsPanel" ? "CoinsText" : "DiamondsText", panel,
                                   {1, 0.5f}, {-60, 0}, {108, 52}),
                           "0", 28, glm::vec4(1), ui::TextAnchor::MiddleRight);
    value.bold = true;
    slideIn(panel, {kCounterX, y + 160}, delay);
    return value;
}

}  // namespace

GameObject& buildGamePlayHud(World& world, pw::Handle<GameObject> levelHandlerTemplate) {
    GameObject& root = world.createObject("GamePlay");
    root.setActive(false);  // comes alive once every reference below is set
    root.addComponent<ui::Canvas>().sortOrder = 0;
    auto& hud = root.addComponent<GamePlayHandler>();
    hud.LevelHandler = levelHandlerTemplate;

    // The background behind the wheel.
    GameObject& bg = world.createObject("bg", &root.transform());
    bg.addComponent<BackgroundTint>();
    hud.bg = &bg;

    // The red flash over the screen while a heart is lost.
    GameObject& side = stretched(world, "SideAlpha", root);
    image(side, "", {0.9f, 0.1f, 0.1f, 0.28f}).raycastTarget = false;
    side.setActive(false);
    hud.SideAlpha = &side;

    // Top left: back to the main menu.
    GameObject& back = ui::createElement(world, "Back", root, kTopLeft, {66, -66}, {92, 92});
    image(back, "UI/Icons/Back");
    back.addComponent<ui::Button>().addTarget(hud, &GamePlayHandler::OnSelectedEvent);
    pressOnBackKey(root, back);
    slideIn(back, {-90, -66}, 0);

    // Top centre: current level, stages, next level.
    GameObject& row = ui::createElement(world, "ProgressDotsObject", root, kTop, {0, -70}, {300, 80});
    auto& layout = row.addComponent<ui::HorizontalLayoutGroup>();
    // Five wheels (two level discs, four stages) fit between "Back" and the coin panel.
    layout.spacing = 14;
    layout.childAlignment = ui::TextAnchor::MiddleCenter;
    row.addComponent<ui::ContentSizeFitter>();
    hud.ProgressDotsObject = &row;
    hud.LeftlevelIndicator = &levelIndicator(world, "LeftlevelIndicator", row);
    hud.RightlevelIndicator = &levelIndicator(world, "RightlevelIndicator", row);
    hud.StageIndicator = &stageIndicatorTemplate(world);
    slideIn(row, {0, 120}, 0.05f);

    // The score, its pop-ups rise inside its holder.
    GameObject& scoreBox = ui::createElement(world, "ScoreBox", root, kTop, {0, 0}, {0, 0});
    GameObject& scoreHolder = ui::createElement(world, "ScoreHolder", scoreBox, kTop, {0, -175}, {260, 110});
    hud.ScoreText = &text(ui::createElement(world, "ScoreText", scoreHolder, kCentre, {0, 0}, {260, 100}), "0", 76);
    hud.ScoreText->bold = true;
    hud.ScoreText->shadowColor = kOutline;
    hud.ScoreText->shadowOffset = {2, -3};
    hud.Addscoreobj = &scorePopupTemplate(world);
    slideIn(scoreHolder, {0, 140}, 0.1f);

    // The three hearts, top left under "Back" (placed by hand: their height is animated).
    GameObject& hearts = ui::createElement(world, "HeartsNormal", root, kTopLeft, {100, -150}, {150, 50});
    for (int i = 0; i < 3; ++i)
        image(ui::createElement(world, "Heart" + std::to_string(i + 1), hearts, kCentre, {float(i - 1) * 48.f, 0},
                      {42, 42}),
              "UI/Heart");
    hud.HeartsNormal = &hearts;

    // Top right: coins and diamonds; their icons are where collected coins and diamonds fly.
    hud.CoinsText = &counter(world, root, "CoinsPanel", "UI/Coin", kCoinIconName, -60, 0);
    hud.DiamondsText = &counter(world, root, "DiamondsPanel", "UI/Diamond", kDiamondIconName, -134, 0.05f);

    // Bottom left: the pins still to throw or the hits made; slides away when the level is won or lost.
    GameObject& pins = ui::createElement(world, "PinsHolder", root, kBottomLeft, {48, 430}, {60, 700});
    GameObject& totalPins = stretched(world, "TotalPinsHolder", pins);
    GameObject& mask = stretched(world, "PinsMask", totalPins);
    GameObject& column = stretched(world, "PinsIndiacatorHolder", mask);
    auto& columnLayout = column.addComponent<ui::VerticalLayoutGroup>();
    columnLayout.childAlignment = ui::TextAnchor::LowerCenter;
    columnLayout.spacing = 2;
    columnLayout.useChildScale = true;
    hud.TotalPinsHolder = &totalPins;
    hud.PinsIndiacatorHolder = &column;
    hud.pinIdicator = &pinIndicatorTemplate(world);

    GameObject& hits = ui::createElement(world, "TotalHitsHolder", pins, kBottom, {0, 110}, {90, 150});
    image(hits, "UI/Icons/Pin");
    GameObject& hitsText = ui::createElement(world, "TotalHitsText", hits, kBottom, {0, -34}, {160, 56});
    text(hitsText, "0/0", 38);
    hits.setActive(false);
    hud.TotalHitsHolder = &hits;
    hud.TotalHitsText = &hitsText;
    slideIn(pins, {-80, 430}, 0.1f);

    // The first-play hint, low on the screen where the taps go.
    GameObject& hintBox = ui::createElement(world, "HintBox", root, kBottom, {0, 0}, {0, 0});
    GameObject& hint = ui::createElement(world, "TutorialText", hintBox, kBottom, {0, 250}, {420, 80});
    ui::Text& hintText = text(hint, "TAP TO THROW", 46, kGold);
    hintText.bold = true;
    hintText.shadowColor = kOutline;
    hintText.shadowOffset = {2, -3};
    hud.TutorialText = &hint;

    // On a screen wider than tall the wheel fills the middle from top to
    // bottom: the score moves to the left under the hearts and the hint low
    // beside the launch point.
    auto& fit = root.addComponent<HudLayout>();
    fit.ScoreHolder = &scoreBox;
    fit.TutorialText = &hintBox;
    fit.PinsHolder = &pins;
    fit.PinsIndiacatorHolder = &column;
    fit.ProgressRow = &row;
    fit.ProgressCornerRoom = kCounterReach;
    if (GameManager* gm = GameManager::Instance.get()) {
        fit.LaunchPoint = gm->PinGenerationPOint;
        fit.LaunchReach = playscene::kPinLength / 2;
    }

    if (GameManager* gm = GameManager::Instance.get()) gm->_GameScreens.GamePlay = &root;
    root.setActive(true);
    return root;
}
