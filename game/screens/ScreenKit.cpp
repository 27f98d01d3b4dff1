/*
 * Builds the pieces of a screen as UI objects under a given parent and returns the new object or
 * its component, so the caller can adjust it further. Larger pieces are put together from smaller
 * ones: a button is a sliced picture made pressable, with a label and an icon on top. Nothing is
 * remembered between calls. An element must be in its final place before slideIn is called, which
 * takes the position it finds as the one to return to.
 */
#include "game/screens/ScreenKit.h"

#include "engine/render/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/ButtonPress.h"
#include "game/screens/ItweenTransistion.h"

using pw::GameObject;
using pw::World;
namespace ui = pw::ui;

namespace screenkit {

namespace {

// Nine-slice borders of the generated pictures (texture pixels).
constexpr glm::vec4 kButtonBorder{32, 40, 32, 40};
constexpr glm::vec4 kSquareBorder{44, 48, 44, 44};
constexpr glm::vec4 kCardBorder{40, 40, 40, 40};
constexpr glm::vec4 kPillBorder{28, 28, 28, 28};

const char* buttonTexture(ButtonStyle style, bool square = false) {
    switch (style) {
        case ButtonStyle::Primary: return square ? "UI/SquareOrange" : "UI/ButtonOrange";
        case ButtonStyle::Secondary: return square ? "UI/SquareTeal" : "UI/ButtonTeal";
        case ButtonStyle::Destructive: return square ? "UI/SquareRed" : "UI/ButtonRed";
    }
    // Reached only by a value outside the three named styles.
    return "UI/ButtonOrange";
}

ui::Image& sliced(GameObject& g, const std::string& texture, glm::vec4 border, glm::vec4 colour = glm::vec4(1)) {
    auto& img = g.addComponent<ui::Image>();
    img.texture = pw::Assets::texture(texture);
    img.border = border;
    img.setColor(colour);
    return img;
}

void pressable(GameObject& g) {
    g.addComponent<ui::Button>();
    g.addComponent<ButtonPress>();
}

}  // namespace

GameObject& screenCanvas(World& world, const std::string& name, int sortOrder) {
    GameObject& root = world.createObject(name);
    auto& canvas = root.addComponent<ui::Canvas>();
    canvas.sortOrder = sortOrder;
    canvas.fitInside = true;
    return root;
}

GameObject& stretched(World& world, const std::string& name, GameObject& parent) {
    GameObject& g = world.createObject(name, &parent.transform());
    g.addComponent<ui::RectTransform>().stretch();
    return g;
}

GameObject& background(World& world, GameObject& parent) {
    GameObject& bg = stretched(world, "Background", parent);
    auto& img = bg.addComponent<ui::Image>();
    img.texture = pw::Assets::texture("UI/Background");
    // The picture covers the whole parent, so it is kept from taking presses.
    img.raycastTarget = false;
    return bg;
}

GameObject& dimOverlay(World& world, GameObject& parent) {
    GameObject& dim = stretched(world, "Dim", parent);
    dim.addComponent<ui::Image>().setColor(kDim);
    return dim;
}

GameObject& panel(World& world, GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                  glm::vec2 size) {
    // The card's picture carries its shadow round it: drawn a little larger than the card.
    GameObject& g = ui::createElement(world, name, parent, anchor, position, size);
    GameObject& look = world.createObject("Card", &g.transform());
    // The picture reaches 12 units past the card at each side, 16 below and 8 above: a 600 × 400
    // card gets a 624 × 424 picture, while the card's own size stays what the layout asked for.
    look.addComponent<ui::RectTransform>().stretch({-12, -16}, {12, 8});
    sliced(look, "UI/Card", kCardBorder);
    return g;
}

ui::Image& picture(World& world, GameObject& parent, const std::string& name, const std::string& texture,
                   glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    auto& img = ui::createElement(world, name, parent, anchor, position, size).addComponent<ui::Image>();
    img.texture = pw::Assets::texture(texture);
    img.preserveAspect = true;
    return img;
}

ui::Text& label(World& world, GameObject& parent, const std::string& name, const std::string& text, float fontSize,
                glm::vec4 colour, glm::vec2 anchor, glm::vec2 position, glm::vec2 size, ui::TextAnchor alignment) {
    auto& t = ui::createElement(world, name, parent, anchor, position, size).addComponent<ui::Text>();
    t.setText(text);
    t.fontSize = fontSize;
    t.bold = true;
    t.alignment = alignment;
    t.setColor(colour);
    // The plain mean of the three channels: kGold gives about 0.67 and gets a shadow, kRed about
    // 0.44 and kInkSoft about 0.43 get none.
    const float lightness = (colour.r + colour.g + colour.b) / 3;
    if (lightness > 0.5f) {
        t.shadowColor = kShadow;
        // A twentieth of the font size, at least 2 units: a 64 title drops its shadow 3.2, a 24
        // fine print 2 rather than 1.2.
        t.shadowOffset = {0, -std::max(2.f, fontSize / 20)};
    }
    return t;
}

ui::Text& title(World& world, GameObject& parent, const std::string& text, glm::vec2 anchor, glm::vec2 position,
                float width) {
    return label(world, parent, "Title", text, kTitleSize, kWhite, anchor, position, {width, 88});
}

GameObject& button(World& world, GameObject& parent, const std::string& name, ButtonStyle style,
                   const std::string& text, const std::string& icon, glm::vec2 anchor, glm::vec2 position,
                   glm::vec2 size) {
    GameObject& g = ui::createElement(world, name, parent, anchor, position, size);
    sliced(g, buttonTexture(style), kButtonBorder);
    pressable(g);
    // The icon and the word are centred together; the lip at the bottom lifts them 3 units.
    const float iconSize = icon.empty() ? 0 : std::min(size.y - 48, 56.f);
    const float gap = icon.empty() || text.empty() ? 0 : 16;
    float wordWidth = 0;
    if (!text.empty()) {
        ui::Text& word = label(world, g, "Label", text, kButtonSize, kWhite, kCentre, {0, 3}, {size.x - 48, size.y});
        // A word too long for the room beside its icon is set a little smaller
        // rather than run over the button's edge.
        const float room = size.x - 48 - iconSize - gap;
        fitWidth(word, room);
        // fitWidth stops at its smallest size even if the word is still too wide, so the width is
        // capped to keep the sum below within the button.
        wordWidth = std::min(word.preferredSize().x, room);
    }
    // With a 56 icon, a gap of 16 and a word 120 wide the total is 192: the icon's middle goes to
    // -68 and the word's to 36, so the pair spans -96 to 96.
    const float total = iconSize + gap + wordWidth;
    if (!icon.empty())
        picture(world, g, "Icon", icon, kCentre, {-total / 2 + iconSize / 2, 3}, {iconSize, iconSize}).raycastTarget =
            false;
    if (!text.empty()) {
        // The label was made before the icon, so it is child 0; adding another child ahead of it
        // would move the wrong element.
        auto* rect = g.transform().child(0)->gameObject().getComponent<ui::RectTransform>();
        rect->setAnchoredPosition({total / 2 - wordWidth / 2, 3});
        rect->sizeDelta = {wordWidth + 8, size.y};
    }
    return g;
}

GameObject& iconButton(World& world, GameObject& parent, const std::string& name, ButtonStyle style,
                       const std::string& icon, glm::vec2 anchor, glm::vec2 position, float diameter) {
    GameObject& g = ui::createElement(world, name, parent, anchor, position, {diameter, diameter});
    sliced(g, buttonTexture(style, true), kSquareBorder);
    pressable(g);
    picture(world, g, "Icon", icon, kCentre, {0, 3}, {diameter * 0.55f, diameter * 0.55f}).raycastTarget = false;
    return g;
}

ui::Text& balanceChip(World& world, GameObject& parent, const std::string& name, const std::string& icon,
                      const std::string& iconName, const std::string& textName, glm::vec2 anchor,
                      glm::vec2 position, glm::vec4 numberColour) {
    GameObject& chip = ui::createElement(world, name, parent, anchor, position, {232, 72});
    sliced(chip, "UI/PanelDark", kPillBorder, {1, 1, 1, 0.85f}).raycastTarget = false;
    // On the 232 wide chip the icon spans 8 to 64 from the left and the number 72 to 216, which
    // leaves 8 units between them.
    picture(world, chip, iconName, icon, kLeft, {36, 0}, {56, 56}).raycastTarget = false;
    return label(world, chip, textName, "0", kLabelSize + 4, numberColour, kRight, {-88, 0}, {144, 64},
                 ui::TextAnchor::MiddleRight);
}

void setNumber(const pw::Handle<ui::Text>& text, int value) {
    if (ui::Text* t = text.get()) t->setText(std::to_string(value));
}

// One unit at a time, measured again after each step; text that already fits keeps its size.
void fitWidth(ui::Text& text, float room, float smallest) {
    while (text.preferredSize().x > room && text.fontSize > smallest) text.fontSize -= 1;
}

void slideIn(GameObject& element, glm::vec2 offscreen, float delay) {
    const glm::vec3 home = element.transform().localPosition();
    // Home was read first, as this overwrites it; the depth stays the element's own.
    element.transform().setLocalPosition({offscreen, home.z});
    auto& move = element.addComponent<ItweenTransistion>();
    move.Destination = home;
    move.StartDelay = delay;
    move.TransitionTime = kMoveTime;
    move.easeTypein = kEaseIn;
    move.easeTypeOut = kEaseOut;
}

void popIn(GameObject& element) {
    // Starts at nothing, so the element isn't seen at full size before its animation begins.
    element.transform().setLocalScale(glm::vec3(0));
    element.addComponent<ItweenTransistion>().IsScaledAnim = true;
}

}  // namespace screenkit
