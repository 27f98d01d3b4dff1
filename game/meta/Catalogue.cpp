/*
 * Works out asset paths, image choices and head placement from look numbers, loading nothing
 * itself. A pin look first goes through LookUpMeshIds, which splits its "tail-head" entry into two
 * ids; those ids then feed the path builders, PlaceHead and the image choosers. Wheel looks are
 * used directly as numbers, and kFirstSkullWheel divides them into two families that fill
 * different fields of WheelTextures. The active scene's name and the loaded wheel definition,
 * which may be null, come from the caller, so no state is kept between calls.
 */
#include "game/meta/Catalogue.h"

#include "engine/platform/base/Log.h"
#include "game/core/DataManager.h"
#include "game/core/Names.h"

#include <fmt/format.h>

namespace Catalogue {

// std::to_string would give "3.000000" here, and every path built from the id would change.
std::string IdText(float id) {
    return fmt::format("{}", id);
}

std::optional<std::vector<float>> LookUpMeshIds(const std::vector<std::string>& combinations, int entry) {
    // The negative test comes first so that the cast to size_t cannot turn -1 into a huge index.
    if (entry < 0 || size_t(entry) >= combinations.size()) {
        pw::log::warn("pin look {} has no entry in the {} pin combinations; its art is left as it was",
                      entry + 1, combinations.size());
        return std::nullopt;
    }
    std::vector<float> ids = DataManager::BuildListFromString(combinations[size_t(entry)], '-');
    // More than two ids also pass; the callers here read index 0 as the tail and index 1 as the
    // head.
    if (ids.size() < 2) {
        pw::log::warn(
            "pin combination {} (\"{}\") does not name a tail and a head; its art is left as it was", entry,
            combinations[size_t(entry)]);
        return std::nullopt;
    }
    return ids;
}

std::string PinTailMeshPath(float tailId) {
    return "Pins/Tails/Pin" + IdText(tailId);
}
std::string PinHeadMeshPath(float headId) {
    return "Pins/Heads/PinHead" + IdText(headId);
}
std::string PinHeadImagePath(float headId) {
    return "Pins/Heads2D/" + IdText(headId);
}
std::string PinHeadGreyImagePath(float headId) {
    return "Pins/Heads2D_Grey/" + IdText(headId);
}
std::string PinTailBlueImagePath(float tailId) {
    return "Pins/Tails2d/Blue" + IdText(tailId);
}
std::string PinTailGreyImagePath(float tailId) {
    return "Pins/Tails2d_Grey/White" + IdText(tailId);
}

std::string WheelPartTexturePath(int id) {
    return fmt::format("WheelTextures/parts/WheelPart{}", id);
}
std::string WheelPartTintTexturePath(int id) {
    return fmt::format("WheelTextures/parts/WheelPartsTint/WheelPart{}", id);
}
std::string PinTailTexturePath(int index) {
    return fmt::format("Pins/Textures/Tail{}", index);
}

HeadPlacement PlaceHead(float headId, bool animatedPinExists, bool inMainMenu) {
    HeadPlacement out;
    if (animatedPinExists) return out;
    out.placed = true;
    if (!inMainMenu) {
        // Head 11 sits at z -1.25 and head 12 at z -1.
        out.localPosition = headId >= float(kFirstSolidHead) ? glm::vec3(0, 0, -1) : glm::vec3(0, 0, -1.25f);
        return out;
    }
    out.localEulerAngles = glm::vec3(90, 180, 0);
    // In the main menu localPosition stays zero; only the angles and the mirrored head differ.
    out.mirroredHead = headId < float(kFirstSolidHead);
    return out;
}

bool UsesSecondPartType(std::string_view activeScene, const WheelProprties* loaded) {
    if (activeScene == kInfiniteModeSceneName) return true;
    return activeScene == kGamePlaySceneName && loaded && loaded->PinHitCount > 0;
}

WheelTextures ChooseWheelTextures(int id, std::string_view activeScene, const WheelProprties* loaded) {
    // Chosen before the family is known, because the same path goes to `part` or to `skullNormal`.
    // Look 20 in endless mode gives WheelPartsType2/WheelPart20 as skullNormal, WheelCentre17 as
    // centre and an empty `part`.
    const std::string part = UsesSecondPartType(activeScene, loaded)
                                 ? fmt::format("WheelTextures/parts/WheelPartsType2/WheelPart{}", id)
                                 : WheelPartTexturePath(id);
    WheelTextures out;
    if (id < kFirstSkullWheel) {
        out.centre = fmt::format("WheelTextures/Wheels/WheelCentre{}", id);
        out.part = part;
    } else {
        out.centre = fmt::format("WheelTextures/Wheels/WheelCentre{}", kFirstSkullWheel);
        out.skullNormal = part;
        out.skullDisabled = fmt::format("WheelTextures/parts/WheelPartsHit/WheelPart{}", id);
    }
    for (size_t j = 0; j < out.layers.size(); ++j)
        out.layers[j] = fmt::format("WheelTextures/Layers/{}Layer{}", id < kFirstSkullWheel ? "" : "Skull", j + 1);
    return out;
}

PinCounterImages ChoosePinCounterImages(const std::vector<float>& ids, std::string_view activeScene,
                                        const WheelProprties* loaded) {
    // at() throws when fewer than two ids are passed.
    const float tail = ids.at(0), head = ids.at(1);
    PinCounterImages out{PinHeadGreyImagePath(head), PinTailGreyImagePath(tail), std::nullopt, std::nullopt};
    if (activeScene == kInfiniteModeSceneName) return out;
    // A missing definition counts as a level without colours.
    const bool plain = !loaded || loaded->Colours.empty();
    out.head2 = plain ? PinHeadImagePath(head) : PinHeadGreyImagePath(head);
    out.tail2 = plain ? PinTailBlueImagePath(tail) : PinTailGreyImagePath(tail);
    return out;
}

std::optional<ShopPinImages> ChooseShopPinImages(const std::vector<std::string>& combinations, int pinNumber,
                                                 bool unlocked) {
    const auto ids = LookUpMeshIds(combinations, pinNumber - 1);
    if (!ids) return std::nullopt;
    const float tail = (*ids)[0], head = (*ids)[1];
    if (unlocked) return ShopPinImages{PinHeadImagePath(head), PinTailBlueImagePath(tail)};
    return ShopPinImages{PinHeadGreyImagePath(head), PinTailGreyImagePath(tail)};
}

std::string ChooseShopWheelImage(int wheelId, bool unlocked) {
    // All locked wheels share one grey image, so wheelId has no effect on it.
    return unlocked ? fmt::format("Wheels/Wheel{}", wheelId) : std::string("Wheels/Grey");
}

}  // namespace Catalogue
