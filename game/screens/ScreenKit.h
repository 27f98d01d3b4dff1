#pragma once
// The game's one look for screens: the palette, the type scale and the
// pieces every screen is built from (a full-screen canvas, the gradient
// background, the dim behind a pop-up, the white card, titles and labels
// with a drop shadow, primary/secondary/destructive buttons with press
// feedback, round icon buttons, the coin and diamond chips) and the motion
// they come in and leave with. Change a value here and every screen follows.
//
// Everything is laid out on the 720 × 1280 reference canvas: anchor to an
// edge or the centre, keep 32 units from the edges and sizes on an 8 grid.
#include "engine/object/World.h"
#include "engine/ui/Font.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>

namespace pw::ui {
class Text;
class Image;
}  // namespace pw::ui

namespace screenkit {

// ---- Palette ------------------------------------------------------------------
inline constexpr glm::vec4 kWhite{1, 1, 1, 1};
inline constexpr glm::vec4 kInk{0.11f, 0.13f, 0.25f, 1};      // text on cards
inline constexpr glm::vec4 kInkSoft{0.36f, 0.40f, 0.52f, 1};  // fine print on cards
inline constexpr glm::vec4 kGold{1, 0.80f, 0.22f, 1};         // coins
inline constexpr glm::vec4 kCyan{0.31f, 0.84f, 1, 1};         // diamonds
inline constexpr glm::vec4 kRed{0.90f, 0.22f, 0.21f, 1};      // hearts, destructive
inline constexpr glm::vec4 kShadow{0.02f, 0.03f, 0.12f, 0.6f};
inline constexpr glm::vec4 kDim{0, 0, 0, 0.6f};               // behind a pop-up

// ---- Type (canvas units) ------------------------------------------------------
inline constexpr float kScoreSize = 112;
inline constexpr float kTitleSize = 64;
inline constexpr float kButtonSize = 40;
inline constexpr float kLabelSize = 32;
inline constexpr float kFineSize = 24;

// ---- Grid -----------------------------------------------------------------------
inline constexpr float kMargin = 32;
inline constexpr float kButtonHeight = 112;
inline constexpr float kIconButton = 112;

// ---- Anchors --------------------------------------------------------------------
inline constexpr glm::vec2 kCentre{0.5f, 0.5f};
inline constexpr glm::vec2 kTop{0.5f, 1};
inline constexpr glm::vec2 kBottom{0.5f, 0};
inline constexpr glm::vec2 kLeft{0, 0.5f};
inline constexpr glm::vec2 kRight{1, 0.5f};
inline constexpr glm::vec2 kTopLeft{0, 1};
inline constexpr glm::vec2 kTopRight{1, 1};
inline constexpr glm::vec2 kBottomLeft{0, 0};
inline constexpr glm::vec2 kBottomRight{1, 0};

// ---- Motion: curves by number (27 easeOutBack in, 26 easeInBack out) --------------
inline constexpr int kEaseIn = 27;
inline constexpr int kEaseOut = 26;
/// Each move in and out; the closing one ends as the screen changes (kScreenChangeDelay).
inline constexpr float kMoveTime = 0.25f;

enum class ButtonStyle {
    Primary,      // warm orange: the one main action of a screen
    Secondary,    // teal
    Destructive,  // red
};

/// A screen's root: an object with a canvas over the whole window, scaled so
/// the 720 × 1280 layout fits inside any window. Higher `sortOrder` draws
/// (and is hit) on top.
pw::GameObject& screenCanvas(pw::World& world, const std::string& name, int sortOrder);
/// A child element stretched over its parent.
pw::GameObject& stretched(pw::World& world, const std::string& name, pw::GameObject& parent);
/// The game's gradient background over the whole parent.
pw::GameObject& background(pw::World& world, pw::GameObject& parent);
/// Black at 60 % over the whole parent; it takes the presses meant for what lies behind.
pw::GameObject& dimOverlay(pw::World& world, pw::GameObject& parent);
/// The white card, `size` big.
pw::GameObject& panel(pw::World& world, pw::GameObject& parent, const std::string& name, glm::vec2 anchor,
                      glm::vec2 position, glm::vec2 size);
/// An image of `texture` (an asset path), kept at its aspect.
pw::ui::Image& picture(pw::World& world, pw::GameObject& parent, const std::string& name, const std::string& texture,
                       glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
/// A bold text. Light text gets the drop shadow; dark text (on cards) none.
pw::ui::Text& label(pw::World& world, pw::GameObject& parent, const std::string& name, const std::string& text,
                    float fontSize, glm::vec4 colour, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                    pw::ui::TextAnchor alignment = pw::ui::TextAnchor::MiddleCenter);
/// A screen's title, title size, white with its shadow.
pw::ui::Text& title(pw::World& world, pw::GameObject& parent, const std::string& text, glm::vec2 anchor,
                    glm::vec2 position, float width = 656);
/// A wide button named `name` (the name its screen's handler tells it by):
/// an optional icon and a word. Presses go to the targets the caller adds.
pw::GameObject& button(pw::World& world, pw::GameObject& parent, const std::string& name, ButtonStyle style,
                       const std::string& text, const std::string& icon, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size);
/// A round button showing only `icon` ("UI/Icons/Back").
pw::GameObject& iconButton(pw::World& world, pw::GameObject& parent, const std::string& name, ButtonStyle style,
                           const std::string& icon, glm::vec2 anchor, glm::vec2 position,
                           float diameter = kIconButton);
/// A balance chip: a dark pill with `icon` (an object named `iconName`, where
/// rewards fly to) and the number in a text named `textName`, returned.
pw::ui::Text& balanceChip(pw::World& world, pw::GameObject& parent, const std::string& name,
                          const std::string& icon, const std::string& iconName, const std::string& textName,
                          glm::vec2 anchor, glm::vec2 position, glm::vec4 numberColour = kWhite);

/// Shows `value` as a plain decimal number in `text` (when it is still there).
void setNumber(const pw::Handle<pw::ui::Text>& text, int value);
/// Sets `text` a size smaller at a time, down to `smallest`, while it is
/// wider than `room`.
void fitWidth(pw::ui::Text& text, float room, float smallest = kFineSize);

/// The element rests at `offscreen` (a local position) and slides to where
/// it was built each time it is shown; it slides back when its screen closes.
void slideIn(pw::GameObject& element, glm::vec2 offscreen, float delay = 0);
/// The element grows from nothing each time it is shown and shrinks when
/// its screen closes.
void popIn(pw::GameObject& element);

}  // namespace screenkit
