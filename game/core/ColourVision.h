#pragma once
// How the game's colours look to players with the three common kinds of
// colour blindness, and how far apart two colours are. Used by the palette
// checks and by the tool that runs a screenshot through a simulation.
//
// The simulation is Machado, Oliveira and Fernandes (2009) at severity 1
// (complete dichromacy), applied to linear RGB. Distances are CIEDE2000 in
// CIELAB under D65; contrast is WCAG 2's contrast ratio. Colours in and out
// are sRGB in [0, 1].
#include <glm/vec3.hpp>

#include <array>
#include <string_view>

namespace ColourVision {

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };
inline constexpr std::array<Vision, 4> kVisions{Vision::Normal, Vision::Protanopia, Vision::Deuteranopia,
                                                Vision::Tritanopia};
/// "normal", "protanopia", "deuteranopia", "tritanopia".
std::string_view name(Vision vision);

/// The colour as a player with `vision` sees it.
glm::vec3 simulate(glm::vec3 srgb, Vision vision);
/// CIELAB (L*, a*, b*) of an sRGB colour, D65 white.
glm::vec3 toLab(glm::vec3 srgb);
/// CIEDE2000 colour difference of two CIELAB colours.
float deltaE2000(glm::vec3 lab1, glm::vec3 lab2);
/// CIEDE2000 between two sRGB colours as `vision` sees them.
float distance(glm::vec3 a, glm::vec3 b, Vision vision = Vision::Normal);
/// WCAG relative luminance of an sRGB colour.
float luminance(glm::vec3 srgb);
/// WCAG contrast ratio, 1 (none) to 21 (black on white).
float contrastRatio(glm::vec3 a, glm::vec3 b);

float toLinear(float srgb);
float toSrgb(float linear);

}  // namespace ColourVision
