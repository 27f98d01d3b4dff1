#include "game/scenes/CollectionScene.h"

#include "engine/object/World.h"
#include "engine/render/Assets.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/meta/Collectionhandler.h"
#include "game/screens/BackKey.h"
#include "game/screens/ScaleUpDownAnimation.h"
#include "game/screens/ScreenKit.h"

using pw::GameObject;
using pw::World;
namespace ui = pw::ui;
using namespace screenkit;

namespace {

constexpr float kPart = 64;                  // one part picture
constexpr float kGrid = kPart * 3;           // a painting's picture
// Comes to 240 by 304: a margin of 24 on each side of the 192 wide picture, and 112 more in height
// for the button.
constexpr glm::vec2 kCard{kGrid + 48, kGrid + 112};  // a painting with its button

/// The template of one painting: child 0 the nine parts, child 1 "Collect",
/// child 2 the word that takes the button's place once it has paid.
GameObject& frameTemplate(World& world) {
    GameObject& frame = world.createTemplate("Frame");
    frame.addComponent<ui::RectTransform>().sizeDelta = kCard;
    auto& card = frame.addComponent<ui::Image>();
    card.texture = pw::Assets::texture("UI/Card");
    card.border = glm::vec4(24);
    card.raycastTarget = false;
    GameObject& parts = ui::createElement(world, "Parts", frame, kTop, {0, -24 - kGrid / 2}, {kGrid, kGrid});
    for (int p = 0; p < Collectionhandler::kParts; ++p) {
        const glm::vec2 at{(p % 3 - 1) * kPart, (1 - p / 3) * kPart};
        GameObject& part = ui::createElement(world, "Part" + std::to_string(p + 1), parts, kCentre, at, {kPart, kPart});
        part.addComponent<ui::Image>().raycastTarget = false;
        GameObject& mark = ui::createElement(world, "Mark", part, kCentre, {0, 0}, {kPart, kPart});
        auto& text = mark.addComponent<ui::Text>();
        text.setText("?");
        text.alignment = ui::TextAnchor::MiddleCenter;
        text.setColor({1, 1, 1, 0.85f});
        mark.setActive(false);
    }
    GameObject& collect = button(world, frame, "Collect", ButtonStyle::Primary, "+100", "UI/Coin", kBottom, {0, 52},
                                 {kGrid, 72});
    collect.addComponent<ScaleUpDownAnimation>();
    label(world, frame, "Collected", "COLLECTED", kFineSize, kInkSoft, kBottom, {0, 52}, {kGrid, 72})
        .gameObject()
        .setActive(false);
    return frame;
}

}  // namespace

void buildCollectionScene(World& world) {
    GameObject& camera = world.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<pw::Camera>().clearColor = {0.05f, 0.07f, 0.22f, 1};

    GameObject& canvas = screenCanvas(world, "Canvas", 0);
    background(world, canvas);
    GameObject& screen = stretched(world, "CollectionScreen", canvas);
    // Must come before the handler is added; see the matching call at the end.
    screen.setActive(false);
    auto& handler = screen.addComponent<Collectionhandler>();

    GameObject& top = stretched(world, "Top", screen);
    GameObject& back = iconButton(world, top, "Back", ButtonStyle::Secondary, "UI/Icons/Back", kTopLeft,
                                  {kMargin + 48, -kMargin - 36}, 96);
    back.getComponent<ui::Button>()->addTarget(handler);
    // The back key presses this same button, so both ways out run the same handler code.
    pressOnBackKey(screen, back);
    handler.CoinsText = &balanceChip(world, top, "CoinsPanel", "UI/Coin", "CoinIcon", "CoinsText", kTopRight,
                                     {-kMargin - 116 - 248, -kMargin - 36}, kGold);
    handler.DiamondsText = &balanceChip(world, top, "DiamondsPanel", "UI/Diamond", "DiamondIcon", "DiamondsText",
                                        kTopRight, {-kMargin - 116, -kMargin - 36}, kCyan);
    title(world, screen, "PAINTINGS", kTop, {0, -176});

    // Two columns of three under the title (the handler places them).
    GameObject& holder = ui::createElement(world, "FrameHolder", screen, kTop, {0, -240 - kCard.y / 2}, {0, 0});
    handler.FrameHolder = &holder;
    handler.Frame = &frameTemplate(world);
    handler.HiddenFrameImage = pw::Assets::texture("PaintingFrames/Hidden");
    screen.setActive(true);
}
