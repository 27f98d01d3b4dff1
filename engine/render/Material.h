#pragma once
// Materials: a shader chosen by name, a colour, a main texture and named
// float properties. Materials are shared by reference (std::shared_ptr): a
// change shows on every renderer that uses it at once. Game code that wants
// a look of its own makes a new material.
//
// Shaders by name:
//   "Standard"                  lit by the directional light and the ambient
//                               colour; colour × texture; "_Metallic" and
//                               "_Metallic/_Smoothness" (alias "_Glossiness")
//                               shape a specular highlight. Opaque.
//   "Unlit/UnlitAlphaWithFade"  unlit colour × texture, alpha-blended (the
//                               colour's alpha fades it). Drawn after opaque
//                               objects, back to front.
//   "Unlit/Texture"             unlit colour × texture, opaque.
//   "Unlit/Gradient"            unlit colour × a gradient along the mesh's v
//                               coordinate, from the colour "_ColorV0" at
//                               v = 0 to "_ColorV1" at v = 1 (both white
//                               unless set), worked out at the vertices; no
//                               texture. Opaque. A full-screen backdrop of a
//                               smooth gradient costs a software driver far
//                               less this way than sampling a picture of it.
// An unknown name logs once and draws as "Standard".

#include "engine/render/Texture.h"

#include <glm/vec4.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace pw {

enum class ShaderKind { Standard, UnlitOpaque, UnlitTransparent, UnlitGradient };

class Material {
public:
    explicit Material(const std::string& shaderName = "Standard");
    static std::shared_ptr<Material> create(const std::string& shaderName = "Standard");
    /// A new material with the same shader, colour, texture and floats.
    static std::shared_ptr<Material> copyOf(const Material& other) { return std::make_shared<Material>(other); }

    const std::string& shaderName() const { return shaderName_; }
    /// Switches the shader, keeping colour, texture and floats.
    void setShader(const std::string& shaderName);
    ShaderKind shaderKind() const { return kind_; }
    bool transparent() const { return kind_ == ShaderKind::UnlitTransparent; }
    /// A backdrop behind the whole scene (an opaque shader): drawn before
    /// everything else without testing or writing depth, so whatever else is
    /// drawn covers it, and each pixel it covers is shaded once. Its texture
    /// gets no mipmaps unless it is larger than the screen: filling the view,
    /// it is only ever drawn magnified.
    bool backdrop() const { return backdrop_ && !transparent(); }
    void setBackdrop(bool on) { backdrop_ = on; }

    glm::vec4 color() const { return color_; }
    void setColor(glm::vec4 c) { color_ = c; }
    /// The main texture; nullptr draws as white.
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void setTexture(std::shared_ptr<Texture> t) { texture_ = std::move(t); }

    /// A named colour property ("_ColorV0"); `color()` is the main one.
    void setColor(const std::string& name, glm::vec4 value) { colors_[name] = value; }
    /// The colour, or `fallback` when never set.
    glm::vec4 getColor(std::string_view name, glm::vec4 fallback = glm::vec4(1)) const;

    void setFloat(const std::string& name, float value) { floats_[name] = value; }
    /// The float, or `fallback` when never set.
    float getFloat(std::string_view name, float fallback = 0) const;
    bool hasFloat(std::string_view name) const { return floats_.count(name) != 0; }

    /// What the "Standard" shader reads (defaults 0 and 0.5).
    float metallic() const { return getFloat("_Metallic", 0.f); }
    float smoothness() const;

private:
    std::string shaderName_;
    ShaderKind kind_ = ShaderKind::Standard;
    bool backdrop_ = false;
    glm::vec4 color_{1};
    std::shared_ptr<Texture> texture_;
    std::map<std::string, glm::vec4, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;  // found by string_view: no copy of the name
};

}  // namespace pw
