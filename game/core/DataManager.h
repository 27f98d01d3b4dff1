#pragma once
// DataManager: created once by the first scene and kept for the whole run (a
// later copy destroys its own object). On creation it sets the frame-rate
// target and single-touch input and writes the first-launch defaults. It also
// turns range strings into numbers for the wheel, the obstacles and the
// cosmetic catalogue.

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/render/Material.h"

#include <memory>
#include <string>
#include <string_view>
#include <array>
#include <vector>

class DataManager : public pw::Behaviour<DataManager> {
  public:
    static inline pw::Handle<DataManager> Instance;

    // The shared wheel materials every wheel part and centre uses, so that a
    // change of wheel look shows at once on every wheel (see AssignWheelTextures).
    std::shared_ptr<pw::Material> WheelCentreMaterial;
    std::shared_ptr<pw::Material> WheelPartMaterial;           // looks 1 to 16, part without a pin
    std::shared_ptr<pw::Material> WheelPartHitMaterial;        // looks 1 to 16, part with a pin
    std::shared_ptr<pw::Material> WheelPartHitEffectMaterial;  // the flash of a hit
    std::shared_ptr<pw::Material> SkullTextureNormal;          // skull looks, part without a pin
    std::shared_ptr<pw::Material> SkullTextureDisabled;        // skull looks, part with a pin
    /// The body layers 1 to 4 that rise as a level goes on, in the selected
    /// look's family (ordinary or skull); layer 0 wears the centre.
    std::array<std::shared_ptr<pw::Material>, 4> WheelLayerMaterials;
    /// One "tail-head" entry per pin look, pin number n at entry n − 1.
    std::vector<std::string> PinHeadTailCombinations;
    /// Read by the hit-count landing; nothing sets it.
    bool IsPlayingInfiniteMode = false;

    void awake() override;

    /// On the first launch of an installation, the starting selections,
    /// unlocks and balances; afterwards nothing.
    void GamefirstlaunchEvent();

    /// The numbers of a range string split at `split` ("2-4" → 2, 4; "" → none).
    /// Empty pieces are skipped; a piece that is not a number is skipped and
    /// logged (definitions are checked for these when they are loaded).
    static std::vector<float> BuildListFromString(std::string_view values, char split);

    /// Puts wheel look `id`'s textures into the shared wheel materials
    /// (game/core/DataManagerTextures.cpp).
    void AssignWheelTextures(int id);
};
