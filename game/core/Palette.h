#pragma once
// The colours the game asks players to match, and the shape that goes with
// each: the level palette (coloured wheels; tools/levelgen writes its
// levels from it) and the endless palette (the colour queue). With "Colour
// shapes" on, every part, pin and indicator in one of these colours also
// shows its shape (ColourMarks.h).
//
// The colours were chosen to stay apart for players with protanopia,
// deuteranopia and tritanopia as well as normal vision, and from the play
// background; tests/game/core/PaletteTest.cpp holds them to it. Similar
// colours of the two palettes share a shape (a green is always a square).
#include <glm/vec4.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>

enum class MarkShape { Circle, Triangle, Square, Star, Cross, Heart };
inline constexpr std::array<MarkShape, 6> kMarkShapes{MarkShape::Circle, MarkShape::Triangle, MarkShape::Square,
                                                      MarkShape::Star,   MarkShape::Cross,    MarkShape::Heart};

struct PaletteColour {
    std::string_view name;
    glm::vec4 colour;
    MarkShape shape;
};

namespace Palette {

/// Colours of coloured wheels, in the order levels take them.
extern const std::array<PaletteColour, 4> kLevel;
/// Colours of the endless queue.
extern const std::array<PaletteColour, 4> kEndless;

/// The game's background gradient ("UI/Background", behind the play and
/// every screen), at the top of the screen and at the bottom.
inline constexpr glm::vec4 kBackgroundTop{0x28 / 255.f, 0x35 / 255.f, 0x93 / 255.f, 1};
inline constexpr glm::vec4 kBackgroundBottom{0x0d / 255.f, 0x11 / 255.f, 0x37 / 255.f, 1};

/// The palette entry showing `colour` (red, green and blue within 1/255;
/// alpha is ignored, so a part fading out keeps its shape), or nothing for
/// any other colour (white, the grey of a part holding a pin).
std::optional<PaletteColour> find(glm::vec4 colour);

/// "Circle", "Triangle", …
std::string_view shapeName(MarkShape shape);
/// The asset path of the shape's mark ("UI/Shapes/Circle").
std::string shapeImagePath(MarkShape shape);

}  // namespace Palette
