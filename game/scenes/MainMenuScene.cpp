#include "game/scenes/MainMenuScene.h"

#include "engine/object/World.h"
#include "engine/render/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/meta/DailyEventTimer.h"
#include "game/scenes/LookPreviews.h"
#include "game/scenes/MenuScreens.h"
#include "game/scenes/StoreScreen.h"
#include "game/screens/MainMenuHandler.h"
#include "game/screens/MainMenuManager.h"
#include "game/screens/ScaleUpDownAnimation.h"
#include "game/screens/ScreenKit.h"

#include <glm/gtc/quaternion.hpp>

using pw::GameObject;
using pw::World;
namespace ui = pw::ui;
using namespace screenkit;

namespace {

// The preview: the wheel lies flat at the origin and the camera looks down
// at it from in front, so it shows as a turning disc in depth. The field of
// view keeps its radius about a third of the half screen height whatever
// the window's shape, which leaves the title above it and the buttons below.
constexpr glm::vec3 kCameraAt{0, 7.5f, -4.5f};
constexpr float kFieldOfView = 37.f;

void buildCamera(World& world) {
    GameObject& camera = world.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition(kCameraAt);
    camera.transform().lookAt({0, 0, 0}, {0, 1, 0});
    auto& cam = camera.addComponent<pw::Camera>();
    cam.fieldOfView = kFieldOfView;
    cam.nearClip = 1;
    cam.farClip = 100;
    cam.clearColor = {0.05f, 0.07f, 0.22f, 1};

    // Behind the wheel, the game's gradient fills the view.
    GameObject& backdrop = world.createObject("Backdrop");
    const glm::vec3 away = -glm::normalize(kCameraAt);
    backdrop.transform().setPosition(kCameraAt + away * 40.f);
    backdrop.transform().lookAt(kCameraAt, {0, 1, 0});
    auto look = pw::Material::create("Unlit/UnlitAlphaWithFade");
    look->setTexture(pw::Assets::texture("UI/Background"));
    backdrop.addComponent<pw::MeshRenderer>(pw::Mesh::create(pw::Mesh::quad({60, 34})), look);

    GameObject& sun = world.createObject("Directional Light");
    sun.transform().setEulerAngles({50, -30, 0});
    sun.addComponent<pw::DirectionalLight>();
}

template <class Handler>
GameObject& sendTo(GameObject& button, Handler& handler) {
    button.getComponent<ui::Button>()->addTarget(handler);
    return button;
}

/// A round button of the menu's row with its word beneath.
GameObject& rowButton(World& world, GameObject& parent, MainMenuHandler& handler, const std::string& name,
                      const std::string& icon, const std::string& word, float x) {
    GameObject& b = iconButton(world, parent, name, ButtonStyle::Secondary, "UI/Icons/" + icon, kBottom, {x, 300});
    label(world, parent, name + "Label", word, kFineSize, kWhite, kBottom, {x, 216}, {160, 40});
    return sendTo(b, handler);
}

}  // namespace

void buildMainMenuScene(World& world) {
    buildCamera(world);
    GameObject& normal = buildWheelPreview(world, "Wheel3d", false);
    GameObject& skull = buildWheelPreview(world, "SkullWheel3d", true);

    GameObject& canvas = screenCanvas(world, "Canvas", 0);
    auto& manager = canvas.addComponent<MainMenuManager>();

    // The main menu screen.
    GameObject& menu = stretched(world, "MainMenu", canvas);
    menu.setActive(false);  // comes alive once every reference is set
    auto& handler = menu.addComponent<MainMenuHandler>();
    handler.Wheel3d = &normal;
    handler.SkullWheel3d = &skull;

    // Top: the balances and the settings.
    GameObject& top = stretched(world, "Top", menu);
    handler.CoinsText = &balanceChip(world, top, "CoinsPanel", "UI/Coin", "CoinIcon", "CoinsText", kTopLeft,
                                     {kMargin + 116, -kMargin - 36}, kGold);
    handler.DiamondsText = &balanceChip(world, top, "DiamondsPanel", "UI/Diamond", "DiamondIcon", "DiamondsText",
                                        kTopLeft, {kMargin + 116 + 248, -kMargin - 36}, kCyan);
    sendTo(iconButton(world, top, "Settings", ButtonStyle::Secondary, "UI/Icons/Settings", kTopRight,
                      {-kMargin - 48, -kMargin - 36}, 96),
           handler);
    slideIn(top, {0, 200});

    // The name, and the last level played, which is also a way into play.
    GameObject& head = ui::createElement(world, "Head", menu, kTop, {0, -260}, {656, 240});
    label(world, head, "Name", "pinwheel", kScoreSize, kWhite, kTop, {0, -60}, {656, 130});
    GameObject& level = button(world, head, "LevelNumberIndicator", ButtonStyle::Secondary, "", "", kBottom, {0, 40},
                               {336, 88});
    label(world, level, "LevelLabel", "LAST LEVEL", kLabelSize, kWhite, kCentre, {-36, 3}, {220, 64},
          ui::TextAnchor::MiddleCenter);
    handler.lastSelectedLevelText =
        &label(world, level, "lastSelectedLevelText", "0", kLabelSize + 8, kGold, kCentre, {112, 3}, {96, 64});
    sendTo(level, handler);
    slideIn(head, {0, 400}, 0.03f);

    // The row of ways on, over the main action.
    GameObject& row = stretched(world, "Row", menu);
    rowButton(world, row, handler, "InfiniteModeButton", "Infinity", "ENDLESS", -240);
    rowButton(world, row, handler, "Store", "Shop", "SHOP", -80);
    GameObject& collection = rowButton(world, row, handler, "Collection", "Collection", "PAINTINGS", 80);
    // The gift's word is its countdown, or "READY!", once the window is known.
    GameObject& gift = rowButton(world, row, handler, "DailyGift", "Gift", "GIFT", 240);
    auto& timer = menu.addComponent<DailyEventTimer>();
    timer.timerButton = gift.getComponent<ui::Button>();
    timer.timeLabel = row.transform().find("DailyGiftLabel")->gameObject().getComponent<ui::Text>();
    // The marker of a painting reward waiting: a pulsing dot on the collection button.
    GameObject& marker = ui::createElement(world, "CollectionIndicator", collection, kTopRight, {-8, -8}, {36, 36});
    auto& dot = marker.addComponent<ui::Image>();
    dot.texture = pw::Assets::texture("UI/StageCurrent");
    dot.setColor(kRed);
    dot.raycastTarget = false;
    marker.addComponent<ScaleUpDownAnimation>();
    marker.setActive(false);
    handler.CollectionIndicator = &marker;
    slideIn(row, {0, -420}, 0.03f);

    // Bottom: play, with the video reward and the scores beside it.
    GameObject& bottom = stretched(world, "Bottom", menu);
    sendTo(button(world, bottom, "Playevent", ButtonStyle::Primary, "PLAY", "UI/Icons/Play", kBottom,
                  {0, kMargin + 64}, {384, 128}),
           handler);
    GameObject& video = sendTo(iconButton(world, bottom, "VideoButton", ButtonStyle::Secondary, "UI/Icons/Video",
                                          kBottomLeft, {kMargin + 56, kMargin + 72}),
                               handler);
    // The icon moves up to make room for the reward it pays.
    video.transform().child(0)->gameObject().getComponent<ui::RectTransform>()->setAnchoredPosition({0, 14});
    label(world, video, "Reward", "+50", kFineSize, kGold, kBottom, {0, 24}, {112, 32});
    sendTo(iconButton(world, bottom, "HighScore", ButtonStyle::Secondary, "UI/Icons/Leaderboard", kBottomRight,
                      {-kMargin - 56, kMargin + 72}),
           handler);
    slideIn(bottom, {0, -300}, 0.06f);

    // The pop-ups, one shown at a time in the main menu's place.
    manager._PoPUpScreens.MainMenu = &menu;
    manager._PoPUpScreens.Settings = &buildSettingsScreen(world, canvas);
    manager._PoPUpScreens.Store = &buildStoreScreen(world, canvas);
    manager._PoPUpScreens.GiftCollectionScreen = &buildGiftScreen(world, canvas);
    handler.InternectCheckingScreen = buildNoticeScreen(world, canvas, "InternectCheckingScreen", "OFFLINE",
                                                        "Connect to the internet.", "UI/Icons/Gift")
                                          .screen;
    // A press of the gift that got no readable time from the server: two
    // sentences, smaller, wrapped in the card.
    const NoticeParts clock = buildNoticeScreen(world, canvas, "GiftClockNotice", "DAILY GIFT", "", "UI/Icons/Gift");
    clock.message->fontSize = kFineSize;
    clock.message->wrap = true;
    timer.clockNotice = clock.screen;
    timer.clockNoticeText = clock.message;
    const NoticeParts soon =
        buildNoticeScreen(world, canvas, "ComingSoon", "SOON", "Coming in the next version.", "UI/Icons/Star");
    handler.ComingSoonScreen = soon.screen;
    handler.ComingSoonTitle = soon.title;
    const NoticeParts save = buildNoticeScreen(world, canvas, "SaveNotice", "YOUR SAVE", "", "UI/Icons/Settings");
    handler.SaveNoticeScreen = save.screen;
    // A few sentences, one per trouble found: smaller words wrapped inside a
    // taller card, flowing down from under the title.
    save.card->getComponent<ui::RectTransform>()->sizeDelta = {560, 640};
    save.message->fontSize = kFineSize;
    save.message->wrap = true;
    save.message->alignment = ui::TextAnchor::UpperCenter;
    auto* messageRect = save.message->gameObject().getComponent<ui::RectTransform>();
    messageRect->setAnchoredPosition({0, -372});  // its centre: the top edge sits at -264
    messageRect->sizeDelta = {448, 216};
    handler.SaveNoticeText = save.message;

    menu.setActive(true);
}
