#pragma once
// The scene renderer, a System of the World. Each frame's render step draws
// the scene from Camera::main(): backdrops first (Material::backdrop, no
// depth test; one covering the whole view stands in for the colour clear),
// then opaque meshes grouped by material and mesh into
// instanced draw calls (a renderer's uv transform goes per instance), the
// nearest group first, back faces culled where the mesh is closed, then
// everything transparent (blended materials, sprites, lines, particles)
// sorted back to front. One directional
// light (a DirectionalLight component, else a default sun) and an ambient
// colour light the "Standard" shader.
//
// Without graphics (the headless back end) the renderer still exists, keeps
// its cameras and components, and draws nothing, so game code runs the same.

#include "engine/object/World.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace pw {

class Platform;
class Camera;
class DirectionalLight;
class MeshRenderer;
class SpriteRenderer;
class LineRenderer;
class ParticleEmitter;

struct RenderStats {
    int drawCalls = 0;
    int objects = 0;     // renderers, lines and emitters drawn
    int triangles = 0;
    int vertices = 0;    // vertices sent to the vertex stage (a mesh: its indices)
    /// Calls drawn with back faces culled (opaque meshes that are Mesh::closed).
    int culledCalls = 0;
    /// False when a backdrop covering the whole view made the colour clear
    /// needless (only depth was cleared).
    bool colourCleared = true;
    /// Time spent gathering, sorting and planning the calls (engine work).
    float planMilliseconds = 0;
    /// Time spent issuing the GL calls (includes a software driver's own work).
    float submitMilliseconds = 0;
};

class Renderer : public System {
public:
    /// `platform` may be null or without graphics: then nothing is drawn.
    /// Components already enabled in `world` are picked up.
    Renderer(World& world, Platform* platform);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// The current World's renderer, or nullptr.
    static Renderer* find();

    bool hasGraphics() const;
    glm::ivec2 screenSize() const;

    void setAmbient(glm::vec3 c) { ambient_ = c; }
    glm::vec3 ambient() const { return ambient_; }
    /// The light used when no DirectionalLight is enabled (travel direction).
    void setDefaultLight(glm::vec3 direction, glm::vec3 color);

    void render() override;
    /// What the last render step drew.
    const RenderStats& lastFrameStats() const { return stats_; }

    const std::vector<Camera*>& cameras() const { return cameras_; }

    // Registration (the components call these in onEnable / onDisable).
    void add(Camera* c);
    void remove(Camera* c);
    void add(DirectionalLight* l);
    void remove(DirectionalLight* l);
    void add(MeshRenderer* r);
    void remove(MeshRenderer* r);
    void add(SpriteRenderer* r);
    void remove(SpriteRenderer* r);
    void add(LineRenderer* r);
    void remove(LineRenderer* r);
    void add(ParticleEmitter* e);
    void remove(ParticleEmitter* e);

private:
    struct Gpu;
    World& world_;
    Platform* platform_;
    std::unique_ptr<Gpu> gpu_;
    RenderStats stats_;
    // A face turned to the camera comes out close to its material colour.
    glm::vec3 ambient_{0.32f, 0.32f, 0.35f};
    glm::vec3 lightDirection_;
    glm::vec3 lightColor_{0.8f, 0.78f, 0.74f};
    std::vector<Camera*> cameras_;
    std::vector<DirectionalLight*> lights_;
    std::vector<MeshRenderer*> meshes_;
    std::vector<SpriteRenderer*> sprites_;
    std::vector<LineRenderer*> lines_;
    std::vector<ParticleEmitter*> emitters_;
};

}  // namespace pw
