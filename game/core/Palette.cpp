/*
 * Holds the two colour tables and answers lookups on them: find turns a colour into its entry,
 * whose shape then gives a name and an image path.
 */
#include "game/core/Palette.h"

#include <cmath>

namespace Palette {

const std::array<PaletteColour, 4> kLevel{{
    {"red", {0.84f, 0.16f, 0.16f, 1}, MarkShape::Triangle},
    {"blue", {0.27f, 0.58f, 1.00f, 1}, MarkShape::Circle},
    {"green", {0.36f, 0.84f, 0.48f, 1}, MarkShape::Square},
    {"yellow", {0.98f, 0.80f, 0.20f, 1}, MarkShape::Star},
}};

// Okabe and Ito's colours as they are: on the dark gradient each keeps a
// contrast of 3 or more.
const std::array<PaletteColour, 4> kEndless{{
    {"orange", {0.90f, 0.62f, 0.00f, 1}, MarkShape::Cross},
    {"bluish green", {0.00f, 0.62f, 0.45f, 1}, MarkShape::Square},
    {"reddish purple", {0.80f, 0.47f, 0.65f, 1}, MarkShape::Heart},
    {"yellow", {0.94f, 0.89f, 0.26f, 1}, MarkShape::Star},
}};

std::optional<PaletteColour> find(glm::vec4 colour) {
    // One step of an 8-bit channel, which absorbs rounding. Entries lie further apart than this,
    // so no colour matches two and the search order does not matter.
    constexpr float kTolerance = 1.f / 255.f;
    for (const auto* palette : {&kLevel, &kEndless})
        for (const PaletteColour& entry : *palette)
            if (std::abs(entry.colour.r - colour.r) <= kTolerance && std::abs(entry.colour.g - colour.g) <= kTolerance &&
                std::abs(entry.colour.b - colour.b) <= kTolerance)
                return entry;
    return std::nullopt;
}

std::string_view shapeName(MarkShape shape) {
    switch (shape) {
        case MarkShape::Circle: return "Circle";
        case MarkShape::Triangle: return "Triangle";
        case MarkShape::Square: return "Square";
        case MarkShape::Star: return "Star";
        case MarkShape::Cross: return "Cross";
        case MarkShape::Heart: return "Heart";
    }
    // Reached only by a value outside the enumerators, so a new shape needs its own case above.
    return "Circle";
}

std::string shapeImagePath(MarkShape shape) {
    // The view is copied into a string because a literal and a string_view cannot be joined with
    // +.
    return "UI/Shapes/" + std::string(shapeName(shape));
}

}  // namespace Palette
