/*
 * Fills DataManager's shared wheel materials, then re-skins them by swapping textures inside the
 * same material objects, so whatever holds one of them shows the new look. Create has to come
 * before Apply, which skips materials that don't exist yet.
 */
#include "game/meta/WheelMaterials.h"

#include "engine/render/Assets.h"
#include "engine/render/Material.h"
#include "game/core/DataManager.h"
#include "game/meta/PinLooks.h"

namespace WheelMaterials {
namespace {

std::shared_ptr<pw::Material> make(const char* shader, const char* texture = nullptr) {
    auto m = pw::Material::create(shader);
    if (texture) m->setTexture(pw::Assets::texture(texture));
    return m;
}

void put(const std::shared_ptr<pw::Material>& material, const std::string& path) {
    if (material && !path.empty()) material->setTexture(pw::Assets::texture(path));
}

}  // namespace

void Create(DataManager& dm) {
    dm.WheelCentreMaterial = make("Standard");
    dm.WheelPartMaterial = make("Standard");
    // The hit and flash textures are fixed here; Apply doesn't touch these two materials.
    dm.WheelPartHitMaterial = make("Standard", "WheelTextures/parts/WheelPartHit");
    dm.WheelPartHitEffectMaterial = make("Unlit/UnlitAlphaWithFade", "WheelTextures/parts/WheelPartFlash");
    dm.SkullTextureNormal = make("Standard");
    dm.SkullTextureDisabled = make("Standard");
    for (auto& layer : dm.WheelLayerMaterials) layer = make("Standard");
    if (dm.PinHeadTailCombinations.empty()) dm.PinHeadTailCombinations = defaultPinHeadTailCombinations();
}

void Apply(DataManager& dm, const Catalogue::WheelTextures& textures) {
    put(dm.WheelCentreMaterial, textures.centre);
    put(dm.WheelPartMaterial, textures.part);
    put(dm.SkullTextureNormal, textures.skullNormal);
    put(dm.SkullTextureDisabled, textures.skullDisabled);
    // The index runs over the materials, so textures.layers needs at least as many entries.
    for (size_t j = 0; j < dm.WheelLayerMaterials.size(); ++j) put(dm.WheelLayerMaterials[j], textures.layers[j]);
}

}  // namespace WheelMaterials
