#include "game/scenes/StoreScreen.h"

#include "engine/object/World.h"
#include "engine/render/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollViewPaged.h"
#include "engine/ui/Text.h"
#include "game/meta/StorePageHandler.h"
#include "game/meta/StorePageView.h"
#include "game/scenes/LookPreviews.h"
#include "game/screens/BackKey.h"
#include "game/screens/ButtonPress.h"
#include "game/screens/PreviewSlot.h"
#include "game/screens/ScreenKit.h"
#include "game/screens/StoreLayout.h"

using pw::GameObject;
using pw::World;
namespace ui = pw::ui;
using namespace screenkit;

namespace {

// The card under the preview: the tabs, the page of items, its dots and the unlock row.
constexpr glm::vec2 kCard{656, 776};
constexpr float kCardTop = -472;  // from the screen's top
constexpr glm::vec2 kTab{288, 88};
constexpr glm::vec2 kView{608, 464};
constexpr float kViewTop = -136;  // from the card's top
constexpr glm::vec2 kPinItem{136, 136};
constexpr glm::vec2 kWheelItem{120, 120};
constexpr float kItemGap = 24;
// The preview between the top row and the card.
constexpr float kPreviewTop = -144;
constexpr float kPreviewHeight = 312;
// How far in front of the camera the previews stand, and the height of each
// that fills the slot (a wheel seen from above and in front; a pin upright).
constexpr float kPreviewDistance = 8.75f;
constexpr glm::vec2 kWheelPreviewSize{2.4f, 1.9f};
constexpr glm::vec2 kPinPreviewSize{0.4f, 0.85f};

constexpr glm::vec4 kTabIdle{0.9f, 0.9f, 0.9f, 0.55f};

template <class Handler>
GameObject& sendTo(GameObject& button, Handler& handler) {
    button.getComponent<ui::Button>()->addTarget(handler);
    return button;
}

ui::Image& itemImage(World& world, GameObject& button, const std::string& name, const std::string& texture,
                     glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    ui::Image& img = picture(world, button, name, texture, anchor, position, size);
    img.raycastTarget = false;
    return img;
}

/// The item button's tile: a light panel that presses like every button.
GameObject& itemTile(World& world, const std::string& name, glm::vec2 size) {
    GameObject& tile = world.createTemplate(name);
    tile.addComponent<ui::RectTransform>().sizeDelta = size;
    auto& look = tile.addComponent<ui::Image>();
    look.texture = pw::Assets::texture("UI/Panel");
    look.border = glm::vec4(28);
    tile.addComponent<ui::Button>();
    tile.addComponent<ButtonPress>();
    return tile;
}

/// "Pin<n>": child 0 a soft glow, 1 the tail, 2 the head, 3 the category icon, 4 the hidden mark.
GameObject& pinButtonTemplate(World& world) {
    GameObject& tile = itemTile(world, "ShopPinButton", kPinItem);
    itemImage(world, tile, "Glow", "Effects/Aura", kCentre, {0, 0}, {120, 120}).setColor({1, 1, 1, 0.15f});
    itemImage(world, tile, "Tail", "Pins/Tails2d/Blue1", kBottom, {0, 56}, {36, 76});
    itemImage(world, tile, "Head", "Pins/Heads2D/1", kTop, {0, -34}, {44, 44});
    itemImage(world, tile, "Category", "UI/Coin", kBottomRight, {-26, 26}, {40, 40});
    itemImage(world, tile, "Mark", "UI/Icons/Star", kTopRight, {-24, -24}, {32, 32});
    return tile;
}

/// "Wheel<n>": child 0 the wheel, 1 the category icon, 2 the hidden mark.
GameObject& wheelButtonTemplate(World& world) {
    GameObject& tile = itemTile(world, "ShopWheelButton", kWheelItem);
    itemImage(world, tile, "Wheel", "Wheels/Grey", kCentre, {0, 0}, {96, 96});
    itemImage(world, tile, "Category", "UI/Coin", kBottomRight, {-26, 26}, {40, 40});
    itemImage(world, tile, "Mark", "UI/Icons/Star", kTopRight, {-24, -24}, {32, 32});
    return tile;
}

GameObject& borderTemplate(World& world) {
    GameObject& border = world.createTemplate("Border");
    border.addComponent<ui::RectTransform>().sizeDelta = kPinItem + glm::vec2(16);
    auto& look = border.addComponent<ui::Image>();
    look.texture = pw::Assets::texture("UI/Border");
    look.border = glm::vec4(32);
    look.raycastTarget = false;
    return border;
}

/// One tab: a paged view of three pages (each with its items' holder as
/// child 0) and the dots under it.
struct Tab {
    GameObject* root;
    ui::ScrollViewPaged* view;
    std::vector<pw::Handle<GameObject>> pages;
};

Tab pagedTab(World& world, GameObject& card, const std::string& name, const std::string& viewName, bool pins) {
    GameObject& tab = stretched(world, name, card);
    GameObject& viewport = ui::createElement(world, viewName, tab, kTop, {0, kViewTop - kView.y / 2}, kView);
    // The whole page takes drags, between the buttons too.
    viewport.addComponent<ui::Image>().setColor({1, 1, 1, 0});
    viewport.addComponent<ui::RectMask>();
    GameObject& content = ui::createElement(world, "Content", viewport, kCentre, {0, 0}, kView);
    auto& view = viewport.addComponent<ui::ScrollViewPaged>();
    view.content = content.getComponent<ui::RectTransform>();
    view.pageWidth = kView.x;
    Tab out{&tab, &view, {}};
    auto& pager = viewport.addComponent<StorePageView>();
    pager.View = &view;
    pager.Pins = pins;
    for (int p = 0; p < StorePageHandler::kPages; ++p) {
        GameObject& page = ui::createElement(world, "Page" + std::to_string(p + 1), content, kCentre,
                                             {float(p) * kView.x, 0}, kView);
        ui::createElement(world, "Items", page, kCentre, {0, 0}, kView);
        out.pages.emplace_back(&page);
        auto& dot = picture(world, tab, "Dot" + std::to_string(p + 1), "UI/StageCurrent", kTop,
                            {float(p - 1) * 40, kViewTop - kView.y - 24}, {24, 24});
        dot.raycastTarget = false;
        pager.Dots.emplace_back(&dot);
    }
    return out;
}

/// A tab button: bright while its tab shows (it cannot be pressed then), dimmer otherwise.
GameObject& tabButton(World& world, GameObject& card, StorePageHandler& handler, const std::string& name,
                      const std::string& word, const std::string& icon, float x) {
    GameObject& b = button(world, card, name, ButtonStyle::Primary, word, icon, kTop, {x, -24 - kTab.y / 2}, kTab);
    auto* press = b.getComponent<ui::Button>();
    press->normalColor = kTabIdle;
    press->disabledColor = glm::vec4(1);
    return sendTo(b, handler);
}

/// A small picture of the currency in a button's top right corner.
void currencyBadge(World& world, GameObject& button, const std::string& icon) {
    picture(world, button, "Currency", icon, kTopRight, {-20, -20}, {40, 40}).raycastTarget = false;
}

}  // namespace

GameObject& buildStoreScreen(World& world, GameObject& parent) {
    GameObject& root = stretched(world, "Store", parent);
    root.setActive(false);
    auto& shop = root.addComponent<StorePageHandler>();

    // Top: back, and the balances.
    GameObject& top = stretched(world, "Top", root);
    GameObject& back = sendTo(iconButton(world, top, "Back", ButtonStyle::Secondary, "UI/Icons/Back", kTopLeft,
                                         {kMargin + 48, -kMargin - 36}, 96),
                              shop);
    shop.BackButton = &back;
    pressOnBackKey(root, back);
    shop.CoinsText = &balanceChip(world, top, "CoinsPanel", "UI/Coin", "CoinIcon", "CoinsText", kTopRight,
                                  {-kMargin - 116 - 248, -kMargin - 36}, kGold);
    shop.DiamondsText = &balanceChip(world, top, "DiamondsPanel", "UI/Diamond", "DiamondIcon", "DiamondsText",
                                     kTopRight, {-kMargin - 116, -kMargin - 36}, kCyan);
    slideIn(top, {0, 200});

    // The preview: the pressed look turning over the backdrop.
    GameObject& slot = ui::createElement(world, "PreviewSlot", root, kTop, {0, kPreviewTop - kPreviewHeight / 2},
                                         {kView.x, kPreviewHeight});
    GameObject& pin = buildPinPreview(world, "Pin3d");
    GameObject& wheel = buildWheelPreview(world, "StoreWheel3d", false);
    GameObject& skull = buildWheelPreview(world, "StoreSkullWheel3d", true);
    shop.Pin3d = &pin;
    shop.Wheel3d = &wheel;
    shop.SkullWheel3d = &skull;
    for (GameObject* target : {&pin, &wheel, &skull}) {
        auto& place = slot.addComponent<PreviewSlot>();
        place.Target = target;
        place.Distance = kPreviewDistance;
        const glm::vec2 size = target == &pin ? kPinPreviewSize : kWheelPreviewSize;
        place.Width = size.x;
        place.Height = size.y;
        place.FaceCamera = target == &pin;
    }
    // The wheels tab's stand under the wheel.
    GameObject& stand = ui::createElement(world, "WheelHolder", slot, kBottom, {0, 16}, {400, 56});
    auto& shadow = stand.addComponent<ui::Image>();
    shadow.texture = pw::Assets::texture("Effects/Hit");
    shadow.setColor({0, 0, 0, 0.45f});
    shadow.raycastTarget = false;
    stand.setActive(false);
    shop.WheelHolder = &stand;

    // The card: tabs, pages, the unlock row.
    GameObject& card = panel(world, root, "Panel", kTop, {0, kCardTop - kCard.y / 2}, kCard);
    popIn(card);
    auto& layout = root.addComponent<StoreLayout>();
    layout.Preview = &slot;
    layout.Card = &card;
    layout.PreviewAt = slot.getComponent<ui::RectTransform>()->anchoredPosition();
    layout.PreviewSize = slot.getComponent<ui::RectTransform>()->sizeDelta;
    layout.CardAt = card.getComponent<ui::RectTransform>()->anchoredPosition();
    shop.PinspageButton =
        &tabButton(world, card, shop, "PinsPageButton", "PINS", "UI/Icons/Pin", -kTab.x / 2 - 12);
    shop.WheelsPageButton =
        &tabButton(world, card, shop, "WheelspageButton", "WHEELS", "UI/Icons/Wheel", kTab.x / 2 + 12);
    const Tab pins = pagedTab(world, card, "PinsTab", "PinsContentHolder", true);
    const Tab wheels = pagedTab(world, card, "WheelsTab", "WheelsContentHolder", false);
    shop.PinsTab = pins.root;
    shop.WheelsTab = wheels.root;
    shop.PinItemsHolder = pins.pages;
    shop.WheelItemsHolder = wheels.pages;
    shop.PinsContentHolder = pins.view;
    shop.WheelsContentHolder = wheels.view;
    wheels.root->setActive(false);

    // The unlock row: a random unlock for the page's currency and a video that pays it.
    const glm::vec2 unlockSize{376, kButtonHeight}, videoSize{200, kButtonHeight};
    const float rowY = 24 + kButtonHeight / 2;
    const float unlockX = -kCard.x / 2 + 32 + unlockSize.x / 2, videoX = kCard.x / 2 - 32 - videoSize.x / 2;
    shop.UnlockButtonForCoins = &sendTo(button(world, card, "UnlockButtonForCoins", ButtonStyle::Primary,
                                               "UNLOCK 200", "UI/Coin", kBottom, {unlockX, rowY}, unlockSize),
                                        shop);
    shop.UnlockButtonForDiamonds = &sendTo(button(world, card, "UnlockButtonForDiamonds", ButtonStyle::Primary,
                                                  "UNLOCK 20", "UI/Diamond", kBottom, {unlockX, rowY}, unlockSize),
                                           shop);
    GameObject& videoCoins = sendTo(button(world, card, "VideoButtonForCoins", ButtonStyle::Secondary, "+50",
                                           "UI/Icons/Video", kBottom, {videoX, rowY}, videoSize),
                                    shop);
    currencyBadge(world, videoCoins, "UI/Coin");
    GameObject& videoDiamonds = sendTo(button(world, card, "VideoButtonForDiamonds", ButtonStyle::Secondary, "+2",
                                              "UI/Icons/Video", kBottom, {videoX, rowY}, videoSize),
                                       shop);
    currencyBadge(world, videoDiamonds, "UI/Diamond");
    shop.VideoUnlockButtonForCoins = &videoCoins;
    shop.VideoUnlockButtonForDiamonds = &videoDiamonds;
    // The third page's looks are always yours: a word where the unlock row is.
    // A page without locked looks says so where the unlock row would be.
    GameObject& note = label(world, card, "AllUnlocked", "ALL UNLOCKED", kLabelSize, kInkSoft, kBottom, {0, rowY},
                             {560, 64})
                           .gameObject();
    note.setActive(false);
    shop.AllUnlockedNote = &note;

    // Over the page while a random unlock runs, and the message of a balance too small.
    GameObject& blocker = ui::createElement(world, "DisablePage", card, kTop, {0, kViewTop - kView.y / 2}, kView);
    blocker.addComponent<ui::Image>().setColor({1, 1, 1, 0});
    blocker.setActive(false);
    shop.DisablePage = &blocker;
    GameObject& message = ui::createElement(world, "InsufficientCoinsText", card, kTop,
                                            {0, kViewTop - kView.y / 2}, {480, 96});
    auto& pill = message.addComponent<ui::Image>();
    pill.texture = pw::Assets::texture("UI/PanelDark");
    pill.border = glm::vec4(28);
    label(world, message, "Message", "Insufficient Coins", kLabelSize, kWhite, kCentre, {0, 0}, {448, 80});
    message.setActive(false);
    shop.InsufficientCoinsText = &message;

    shop.ShopPinButton = &pinButtonTemplate(world);
    shop.ShopWheelButton = &wheelButtonTemplate(world);
    shop.Border = &borderTemplate(world);
    shop.CoinIcon = pw::Assets::texture("UI/Coin");
    shop.DiamondIcon = pw::Assets::texture("UI/Diamond");
    shop.ItemGap = kItemGap;
    return root;
}
