#pragma once
// The shared wheel materials held by DataManager: making them (the scene's
// set-up) and laying a wheel look's textures on them.

#include "game/meta/Catalogue.h"

class DataManager;

namespace WheelMaterials {

/// Gives `dm` its shared wheel materials (the six parts and centre ones, the four body layers) ("Standard"; the hit flash
/// "Unlit/UnlitAlphaWithFade") with the textures that come with them, and
/// the catalogue's pin combinations when it has none.
void Create(DataManager& dm);

/// Loads each named texture into its material; an empty path leaves the
/// material as it is, a missing material is skipped.
void Apply(DataManager& dm, const Catalogue::WheelTextures& textures);

}  // namespace WheelMaterials
