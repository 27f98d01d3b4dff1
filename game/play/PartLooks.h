#pragma once
// The looks of ring parts and pins: the shared part materials of the
// selected wheel look (plain, with a pin, the flash), a material of one's
// own for a coloured part or pin, and the colour a part or pin shows. Every
// play class changes looks through here, so the rules read "give the part
// its hit look" and the renderer stays out of them.
#include "engine/object/World.h"
#include "engine/render/Material.h"

#include <glm/vec4.hpp>
#include <memory>

namespace PartLooks {

enum class Look { Normal, Hit, Flash, SkullNormal, SkullDisabled };

/// The selected wheel look ("CurrentSelectedWheelNumber").
int selectedWheelLook();
/// Looks above 16 are skull looks with their own part texture.
bool skullLookSelected();

/// The shared material of a look (one per run; its texture follows the wheel look).
std::shared_ptr<pw::Material> shared(Look look);
/// The part's resting look for the selected wheel look: with a pin or without.
Look resting(bool holdsPin);

/// Gives the object's renderer a shared look.
void setLook(pw::GameObject& object, Look look);
/// Gives the object's renderer a "Standard" material of its own in `colour`
/// (metallic and smoothness 0), keeping its texture when `keepTexture`.
void giveOwnColour(pw::GameObject& object, glm::vec4 colour, std::shared_ptr<pw::Texture> texture = nullptr);
/// Gives a pin's tail (child 0) and head (child 1) one colour of their own
/// over the pin look's plain textures: a pin that must match a colour.
void paintPin(pw::GameObject& pin, glm::vec4 colour);
/// The colour the object's renderer shows (white without one).
glm::vec4 colourOf(const pw::GameObject& object);
/// Sets the main texture of the object's renderer's material.
void setTexture(pw::GameObject& object, std::shared_ptr<pw::Texture> texture);
/// The shared material the object shows, or nullptr.
std::shared_ptr<pw::Material> materialOf(const pw::GameObject& object);

/// Colours equal within the platform tolerance (squared distance below 1e-10).
bool sameColour(glm::vec4 a, glm::vec4 b);

}  // namespace PartLooks
