#pragma once
// Draws a mesh with a material at its object's transform. The material is
// shared: setColor changes the material's colour, so every renderer using the
// same material changes with it (give a renderer a material of its own first
// when only it should change).

#include "engine/object/Colorable.h"
#include "engine/object/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace pw {

class MeshRenderer : public Behaviour<MeshRenderer>, public Colorable {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
        : mesh_(std::move(mesh)), material_(std::move(material)) {}
    MeshRenderer(const MeshRenderer&) = default;

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    /// The shared material (nullptr draws plain white "Standard").
    const std::shared_ptr<Material>& material() const { return material_; }
    void setMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
    /// An affine map of the mesh's uvs for this renderer alone, as a 2D
    /// homogeneous matrix (identity by default): renderers sharing one mesh
    /// can show different parts of their texture and still be drawn together.
    void setUvTransform(const glm::mat3& affine) {
        uvRowU_ = {affine[0][0], affine[1][0], affine[2][0]};
        uvRowV_ = {affine[0][1], affine[1][1], affine[2][1]};
    }
    glm::vec3 uvRowU() const { return uvRowU_; }
    glm::vec3 uvRowV() const { return uvRowV_; }

    // Colorable: the material's colour (shared with its other users).
    glm::vec4 color() const override { return material_ ? material_->color() : glm::vec4(1); }
    void setColor(glm::vec4 c) override {
        if (material_) material_->setColor(c);
    }

    void onEnable() override;
    void onDisable() override;
    void describe(nlohmann::json& out) const override;

private:
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Material> material_;
    glm::vec3 uvRowU_{1, 0, 0}, uvRowV_{0, 1, 0};
};

}  // namespace pw
