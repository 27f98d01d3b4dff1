#pragma once
// The cosmetic catalogue's rules: which asset paths a pin look and a wheel
// look load, where a pin's head sits, and which images the pin counter and
// the shop show. These are plain functions of their inputs; the components
// (PinMeshHandler, pinIndicator, DataManager.AssignWheelTextures and the
// shop's image helpers) apply them to the scene.

#include "game/core/Definitions.h"

#include <glm/vec3.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Catalogue {

/// Wheel looks from this one up are skull wheels with the common centre.
inline constexpr int kFirstSkullWheel = 17;
/// The head ids from this one up sit nearer the tail and get no mirrored head.
inline constexpr int kFirstSolidHead = 12;

/// An id as it enters a path: its shortest decimal text (3 → "3", 2.5 → "2.5").
std::string IdText(float id);

/// The ids of combination entry `entry` ("tail-head" → {tail, head}). An entry
/// outside the list, or one that does not hold two numbers, gives nullopt and
/// one log line naming it.
std::optional<std::vector<float>> LookUpMeshIds(const std::vector<std::string>& combinations, int entry);

// Asset paths of a pin look's parts.
std::string PinTailMeshPath(float tailId);
std::string PinHeadMeshPath(float headId);
std::string PinHeadImagePath(float headId);      // coloured
std::string PinHeadGreyImagePath(float headId);  // grey
std::string PinTailBlueImagePath(float tailId);
std::string PinTailGreyImagePath(float tailId);  // grey-white
/// The ordinary part texture of wheel look `id` ("WheelTextures/parts/WheelPart" + id).
std::string WheelPartTexturePath(int id);
/// The texture a coloured wheel tints on skull look `id`: the look's part in
/// light greys ("WheelTextures/parts/WheelPartsTint/WheelPart" + id).
std::string WheelPartTintTexturePath(int id);
/// The grey part texture that coloured wheels of looks 1 to 16 tint.
inline constexpr const char* kGreyPartTexture = "WheelTextures/parts/GreyPart";
/// Plain textures of the 3D pin: the tails of levels without colours, the
/// shop preview's head, and the bases under a coloured pin's tint.
inline constexpr int kPinTailTextureCount = 3;
std::string PinTailTexturePath(int index);
inline constexpr const char* kPinHeadNormalTexture = "Pins/Textures/HeadNormal";
inline constexpr const char* kPinHeadDisabledTexture = "Pins/Textures/HeadDisabled";
inline constexpr const char* kPinTailDisabledTexture = "Pins/Textures/TailDisabled";

/// Where a 3D pin's head goes once its meshes are in.
struct HeadPlacement {
    bool placed = false;                        // false: the head keeps its transform
    glm::vec3 localPosition{0};                 // when placed outside the main menu
    std::optional<glm::vec3> localEulerAngles;  // in the main menu
    bool mirroredHead = false;                  // the main menu's second head, turned (90, 180, 180)
};
HeadPlacement PlaceHead(float headId, bool animatedPinExists, bool inMainMenu);
inline const glm::vec3 kMirroredHeadAngles{90, 180, 180};

/// The textures a wheel look puts into the shared wheel materials; an empty
/// path leaves that material as it is.
struct WheelTextures {
    std::string centre;         // WheelCentreMaterial
    std::string part;           // WheelPartMaterial (looks 0 to 16)
    std::string skullNormal;    // SkullTextureNormal (skull looks)
    std::string skullDisabled;  // SkullTextureDisabled (skull looks)
    std::array<std::string, 4> layers = {};  // WheelLayerMaterials: the rising body layers of the look's family
};
/// The second part type is used in a level whose loaded wheel definition
/// has PinHitCount above 0, and in endless mode.
bool UsesSecondPartType(std::string_view activeScene, const WheelProprties* loaded);
WheelTextures ChooseWheelTextures(int id, std::string_view activeScene, const WheelProprties* loaded);

/// The pin counter's two image pairs. The second pair is left unchanged
/// (nullopt) in endless mode.
struct PinCounterImages {
    std::string head1, tail1;
    std::optional<std::string> head2, tail2;
};
PinCounterImages ChoosePinCounterImages(const std::vector<float>& ids, std::string_view activeScene,
                                        const WheelProprties* loaded);

/// The shop's images of pin number `pinNumber` (entry pinNumber − 1).
struct ShopPinImages {
    std::string head, tail;
};
std::optional<ShopPinImages> ChooseShopPinImages(const std::vector<std::string>& combinations, int pinNumber,
                                                 bool unlocked);
std::string ChooseShopWheelImage(int wheelId, bool unlocked);

}  // namespace Catalogue
