/*
 * Builds the menu's pop-ups and the quit prompt on one common frame: an inactive root that dims
 * what lies behind it, with a card in the middle. Each builder adds a handler to that root, fills
 * the card, stores in the handler the parts it has to change, and sends the buttons' presses to
 * it. Settings, notices and the gift screen go under a parent the caller gives and are returned
 * inactive, to be shown later. The quit prompt makes its own canvas and shows itself at once.
 */
#include "game/scenes/MenuScreens.h"

#include "engine/object/World.h"
#include "engine/render/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Palette.h"
#include "game/meta/GiftCollectionScreen.h"
#include "game/screens/BackKey.h"
#include "game/screens/NoticeScreen.h"
#include "game/screens/QuitPrompt.h"
#include "game/screens/ScreenKit.h"
#include "game/screens/SettingsHandler.h"

using pw::GameObject;
using pw::World;
namespace ui = pw::ui;
using namespace screenkit;

namespace {

/// A pop-up's root: inactive, dimming the screen, with its card popping in.
struct Popup {
    GameObject* root;
    GameObject* card;
};

// The handler goes on the root and the contents on the card, so callers need both pointers. The
// root is made inactive before anything is added to it.
Popup popup(World& world, GameObject& parent, const std::string& name, glm::vec2 cardSize) {
    GameObject& root = stretched(world, name, parent);
    root.setActive(false);
    dimOverlay(world, root);
    GameObject& card = panel(world, root, "Panel", kCentre, {0, 0}, cardSize);
    popIn(card);
    return {&root, &card};
}

/// A title on a card: dark ink, no shadow.
void cardTitle(World& world, GameObject& card, const std::string& text, float y) {
    // The card is anchored to a point, so its sizeDelta is its real size. The title keeps 32 clear
    // on each side: 624 - 64 = 560 on the settings card.
    label(world, card, "Title", text, kTitleSize, kInk, kTop, {0, y}, {card.getComponent<ui::RectTransform>()->sizeDelta.x - 64, 80});
}

// No method is named here, so the handler's type must be one that addTarget accepts by itself; the
// object must carry a ui::Button.
template <class Handler>
void sendTo(GameObject& button, Handler& handler) {
    button.getComponent<ui::Button>()->addTarget(handler);
}

/// One row of the settings: an icon, its name, and the on/off pair of buttons in one place.
struct SettingRow {
    std::string name;  // the buttons are name + "On" and name + "Off"
    std::string label;
    std::string icon;
};

// Hands the two buttons back through on and off, for the caller to store in the handler. Both lie
// on the same spot, so only one of them should be active at a time; which one is not decided here.
void settingRow(World& world, GameObject& card, SettingsHandler& handler, const SettingRow& row, float y,
                GameObject*& on, GameObject*& off) {
    picture(world, card, row.name + "Icon", row.icon, kTop, {-240, y}, {64, 64}).setColor(kInk);
    // The icon and the buttons stand 40 in from the card's sides; the name
    // takes the room between them, enough for "COLOUR SHAPES".
    label(world, card, row.name + "Label", row.label, kLabelSize, kInk, kTop, {-32, y}, {304, 64},
          ui::TextAnchor::MiddleLeft);
    // On the 624 wide card the right edge falls at 204 + 68 = 272, which is 40 short of the card's
    // side at 312. The name ends at -32 + 152 = 120, leaving 16 before the button starts at 136.
    on = &button(world, card, row.name + "On", ButtonStyle::Secondary, "ON", "", kTop, {204, y}, {136, 96});
    off = &button(world, card, row.name + "Off", ButtonStyle::Destructive, "OFF", "", kTop, {204, y}, {136, 96});
    for (GameObject* g : {on, off}) sendTo(*g, handler);
}

}  // namespace

GameObject& buildSettingsScreen(World& world, GameObject& parent) {
    const Popup p = popup(world, parent, "Settings", {624, 680});
    auto& handler = p.root->addComponent<SettingsHandler>();
    cardTitle(world, *p.card, "SETTINGS", -72);
    GameObject *soundOn, *soundOff, *vibrationOn, *vibrationOff, *shapesOn, *shapesOff;
    // Rows are 112 apart and the buttons 96 high, so 16 stays free between them. A further row
    // needs a taller card to stay clear of DONE.
    settingRow(world, *p.card, handler, {"Sound", "SOUND", "UI/Icons/SoundOn"}, -192, soundOn, soundOff);
    settingRow(world, *p.card, handler, {"Vibration", "VIBRATION", "UI/Icons/VibrationOn"}, -304, vibrationOn,
               vibrationOff);
    settingRow(world, *p.card, handler, {"ColourShapes", "COLOUR SHAPES", Palette::shapeImagePath(MarkShape::Star)},
               -416, shapesOn, shapesOff);
    handler._Soundon = soundOn;
    handler.SoundOff = soundOff;
    handler.VibrationOn = vibrationOn;
    handler.VibrationOff = vibrationOff;
    handler.ColourShapesOn = shapesOn;
    handler.ColourShapesOff = shapesOff;
    GameObject& done =
        button(world, *p.card, "Back", ButtonStyle::Primary, "DONE", "UI/Icons/Back", kBottom, {0, 88}, {320, kButtonHeight});
    sendTo(done, handler);
    // The back key goes through the DONE button, so both ways of leaving reach the same handler.
    pressOnBackKey(*p.root, done);
    return *p.root;
}

// The returned parts let the caller restyle the notice or fill in its words later, which is why
// title and message are kept as pointers and the title is not made with cardTitle, which returns
// nothing.
NoticeParts buildNoticeScreen(World& world, GameObject& parent, const std::string& name, const std::string& title,
                              const std::string& message, const std::string& icon) {
    const Popup p = popup(world, parent, name, {560, 520});
    auto& handler = p.root->addComponent<NoticeScreen>();
    picture(world, *p.card, "Icon", icon, kTop, {0, -96}, {112, 112}).setColor(kInk);
    // Filled by position: the root first, then the card. Changing the order in NoticeParts would
    // swap them without an error, as both are GameObject pointers.
    NoticeParts parts{p.root, p.card};
    parts.title = &label(world, *p.card, "Title", title, kTitleSize, kInk, kTop, {0, -208}, {496, 80});
    parts.message = &label(world, *p.card, "Message", message, kLabelSize, kInkSoft, kTop, {0, -290}, {496, 80});
    GameObject& ok = button(world, *p.card, "Close", ButtonStyle::Primary, "OK", "", kBottom, {0, 88}, {320, kButtonHeight});
    sendTo(ok, handler);
    pressOnBackKey(*p.root, ok);
    return parts;
}

void showQuitPrompt(World& world) {
    // As long as an earlier prompt is alive it is shown again, so repeated calls do not pile up
    // canvases and handlers.
    if (QuitPrompt* live = QuitPrompt::Instance.get()) {
        live->gameObject().setActive(true);
        return;
    }
    // Above every screen of the scene, hit first.
    GameObject& canvas = screenCanvas(world, "QuitPromptCanvas", 100);
    const Popup p = popup(world, canvas, "QuitPrompt", {560, 440});
    auto& handler = p.root->addComponent<QuitPrompt>();
    cardTitle(world, *p.card, "Quit?", -80);
    label(world, *p.card, "Message", "Your progress is saved.", kLabelSize, kInkSoft, kTop, {0, -176}, {496, 64});
    // The buttons are 224 wide with centres at -124 and 124, so their inner edges lie at -12 and
    // 12 with a gap of 24.
    GameObject& no = button(world, *p.card, "No", ButtonStyle::Secondary, "NO", "", kBottom, {-124, 88}, {224, kButtonHeight});
    sendTo(no, handler);
    // The back key answers NO, so pressing it again cannot confirm the quit.
    pressOnBackKey(*p.root, no);
    sendTo(button(world, *p.card, "Yes", ButtonStyle::Destructive, "YES", "", kBottom, {124, 88},
                  {224, kButtonHeight}),
           handler);
    // Activated last, once both buttons and the back key are wired.
    p.root->setActive(true);
}

GameObject& buildGiftScreen(World& world, GameObject& parent) {
    const Popup p = popup(world, parent, "GiftCollectionScreen", {560, 560});
    auto& gift = p.root->addComponent<GiftCollectionScreen>();
    // The balances stay in sight above the card while the coins come in.
    GameObject& top = stretched(world, "Top", *p.root);
    // The balances hang on a layer of the root and not on the card, so the card's pop-in does not
    // move them.
    gift.CoinsText = &balanceChip(world, top, "CoinsPanel", "UI/Coin", "CoinIcon", "CoinsText", kTopLeft,
                                  {kMargin + 116, -kMargin - 36}, kGold);
    gift.DiamondsText = &balanceChip(world, top, "DiamondsPanel", "UI/Diamond", "DiamondIcon", "DiamondsText",
                                     kTopLeft, {kMargin + 116 + 248, -kMargin - 36}, kCyan);
    picture(world, *p.card, "Icon", "UI/Icons/Gift", kTop, {0, -112}, {144, 144}).setColor(kGold);
    cardTitle(world, *p.card, "DAILY GIFT", -240);
    gift.GiftCollectionScreenText =
        &label(world, *p.card, "GiftCollectionScreenText", "", kLabelSize, kInkSoft, kTop, {0, -330}, {496, 64});
    label(world, *p.card, "Next", "Next gift in 3 hours.", kFineSize, kInkSoft, kBottom, {0, 72}, {496, 48});
    // The coins burst over the card, on top of it.
    GameObject& holder = ui::createElement(world, "CoinHolder", *p.root, kCentre, {0, 0}, {0, 0});
    gift.CoinHolder = &holder;
    GameObject& coin = world.createTemplate("Coin");
    coin.addComponent<ui::RectTransform>().sizeDelta = {72, 72};
    // This local hides screenkit's picture function for the rest of the builder, so the gift icon
    // has to be made above it.
    auto& picture = coin.addComponent<ui::Image>();
    picture.texture = pw::Assets::texture("UI/Coin");
    picture.preserveAspect = true;
    picture.raycastTarget = false;
    // The template is fully transparent, so a copy stays unseen until its alpha is raised.
    picture.setColor({1, 1, 1, 0});
    gift.Coin = &coin;
    return *p.root;
}
