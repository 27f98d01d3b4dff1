/*
 * Maps a shader name to the kind a material draws as, and looks up named colours and floats with a
 * fallback for those never set.
 */
#include "engine/render/Material.h"

#include "engine/platform/base/Log.h"

#include <set>

namespace pw {

Material::Material(const std::string& shaderName) { setShader(shaderName); }

std::shared_ptr<Material> Material::create(const std::string& shaderName) {
    return std::make_shared<Material>(shaderName);
}

void Material::setShader(const std::string& shaderName) {
    shaderName_ = shaderName;
    if (shaderName == "Standard") kind_ = ShaderKind::Standard;
    else if (shaderName == "Unlit/UnlitAlphaWithFade") kind_ = ShaderKind::UnlitTransparent;
    else if (shaderName == "Unlit/Texture") kind_ = ShaderKind::UnlitOpaque;
    else if (shaderName == "Unlit/Gradient") kind_ = ShaderKind::UnlitGradient;
    else {
        // Shared by all materials, so each unknown name is logged once per run. shaderName() still
        // returns the unknown name; only the kind falls back.
        static std::set<std::string> reported;
        if (reported.insert(shaderName).second)
            log::warn("unknown shader \"{}\": drawing it as \"Standard\"", shaderName);
        kind_ = ShaderKind::Standard;
    }
}

glm::vec4 Material::getColor(std::string_view name, glm::vec4 fallback) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? fallback : it->second;
}

float Material::getFloat(std::string_view name, float fallback) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
}

float Material::smoothness() const {
    // This name wins when both are set. With only "_Glossiness" at 0.8 the result is 0.8, and with
    // neither it is 0.5.
    if (hasFloat("_Metallic/_Smoothness")) return getFloat("_Metallic/_Smoothness");
    return getFloat("_Glossiness", 0.5f);
}

}  // namespace pw
