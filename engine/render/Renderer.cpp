/*
 * Draws one frame of the world in two stages, planning and submission. Enabled components sit as
 * raw pointers in per-type lists; render() sorts them into backdrops, opaque meshes and blended
 * items, then turns these into one list of DrawOps that index shared arrays of instance records
 * and vertices. Gpu::execute uploads both arrays and walks the list, changing GL state only where
 * neighbouring ops differ. The order of the list is the order of drawing: backdrops, opaque groups
 * near to far, then blended items far to near. The GL programs and ring buffers are made by the
 * first render() that has a context.
 */
#include "engine/render/Renderer.h"

#include "engine/object/GameObject.h"
#include "engine/platform/base/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Gl.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Shaders.h"
#include "engine/render/SpriteRenderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace pw {
namespace {

// After glsl::kMeshInputs.
const char* kMeshVertex = R"(
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 w = aModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(aModel) * aNormal;
    vUv = vec2(dot(aUvU, vec3(aUv, 1.0)), dot(aUvV, vec3(aUv, 1.0)));
    gl_Position = uViewProj * w;
}
)";

// "Standard": a diffuse term from one directional light and the ambient
// colour, and a Blinn-Phong highlight shaped by smoothness and metallic. Lit
// from whichever side faces the viewer, so flat parts look the same from both.
const char* kLitFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform float uMetallic;
uniform float uSmoothness;
out vec4 fragColor;
void main() {
    vec4 base = texture(uTex, vUv) * uColor;
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uEye - vWorld);
    if (dot(n, v) < 0.0) n = -n;
    vec3 l = -normalize(uLightDir);
    float ndl = max(dot(n, l), 0.0);
    vec3 h = normalize(l + v);
    float shininess = mix(4.0, 256.0, uSmoothness);
    float strength = uSmoothness * mix(0.08, 0.6, uMetallic);
    float specular = ndl > 0.0 ? pow(max(dot(n, h), 0.0), shininess) * strength : 0.0;
    vec3 diffuse = base.rgb * (uAmbient + uLightColor * ndl) * (1.0 - 0.4 * uMetallic);
    fragColor = vec4(diffuse + uLightColor * specular, base.a);
}
)";

// Runs behind the same vertex shader as the lit program, so it declares the same inputs though it
// reads only vUv. It has no light or material uniforms; their locations stay -1 and the setters
// below skip them.
const char* kUnlitFragment = R"(#version 300 es
precision mediump float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTex;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * uColor; }
)";

// "Unlit/Gradient": the colour is worked out at the vertices and only
// interpolated across, with no texture to sample: for a software driver a
// full-screen gradient drawn so costs a fraction of sampling a picture of it.
// After glsl::kMeshInputs.
const char* kGradientVertex = R"(
uniform vec4 uColor;
uniform vec4 uColorV0;
uniform vec4 uColorV1;
out vec4 vColor;
void main() {
    float v = dot(aUvV, vec3(aUv, 1.0));
    vColor = mix(uColorV0, uColorV1, v) * uColor;
    gl_Position = uViewProj * (aModel * vec4(aPos, 1.0));
}
)";

const char* kGradientFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Lines and particles: vertices built on the CPU each frame. After
// glsl::kColoredVertexInputs.
const char* kDynamicVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Interleaved layout of the dynamic buffers: create() points attributes 0, 1 and 2 at these
// fields, so a change here needs one there and in the shader inputs. Positions are already in
// world space, as the vertex shader applies only the view-projection.
struct DynVertex {
    glm::vec3 pos;
    glm::vec2 uv;
    glm::vec4 color;
};

// One struct serves the lit, unlit and gradient programs. A location of -1 means that the program
// has no such uniform, and primeProgram() and execute() test for it to tell the programs apart.
struct MeshProgram {
    gl::Program program;
    GLint viewProj = -1, tex = -1, color = -1, lightDir = -1, lightColor = -1, ambient = -1, eye = -1,
          metallic = -1, smoothness = -1, colorV0 = -1, colorV1 = -1;
    // Needs a linked program, so create() calls it only once all four programs are valid.
    void locate() {
        const GLuint p = program.get();
        viewProj = glGetUniformLocation(p, "uViewProj");
        tex = glGetUniformLocation(p, "uTex");
        color = glGetUniformLocation(p, "uColor");
        lightDir = glGetUniformLocation(p, "uLightDir");
        lightColor = glGetUniformLocation(p, "uLightColor");
        ambient = glGetUniformLocation(p, "uAmbient");
        eye = glGetUniformLocation(p, "uEye");
        metallic = glGetUniformLocation(p, "uMetallic");
        smoothness = glGetUniformLocation(p, "uSmoothness");
        colorV0 = glGetUniformLocation(p, "uColorV0");
        colorV1 = glGetUniformLocation(p, "uColorV1");
    }
};

// Borrowed pointers, good for the frame being planned: the components or the Gpu own what they
// point to. Sprites leave `material` null and so must not go through planGroup(), which
// dereferences it.
struct Instance {
    const Material* material;
    const Mesh* mesh;
    MeshInstance gpu;
};

/// A run of `opaque` sharing material and mesh; `depth` its nearest origin.
struct OpaqueGroup {
    // A range in `opaque` as it stands after sorting; sorting that list again would make the
    // ranges wrong.
    size_t first, count;
    float depth;
};

enum class ItemKind { Mesh, Sprite, Line, Particles };

// A blended thing waiting to be ordered by depth along the camera's forward axis. `kind` decides
// which type `source` is cast back to, so the two must be set together. `instance` is filled for
// meshes and sprites only; lines and particles build their vertices later.
struct TransparentItem {
    float depth;
    ItemKind kind;
    const void* source;
    Instance instance;
    size_t sequence = 0;  // place in the gathered list: equal depths keep it
};

// One draw call of the frame's plan: an instanced mesh or a run of CPU-built
// vertices. The frame's instance matrices and vertices are uploaded once,
// before any call, so no call rewrites a buffer an earlier call reads (which
// would make the driver wait).
struct DrawOp {
    // When set, `first` and `count` are a range of `vertices` and `mesh` stays null; otherwise
    // they are a range of `matrices` and `mesh` must be set.
    bool dynamic = false;
    ShaderKind kind = ShaderKind::Standard;
    glm::vec4 color{1};
    glm::vec4 colorV0{1}, colorV1{1};  // "Unlit/Gradient"
    const Texture* texture = nullptr;
    float metallic = 0, smoothness = 0;
    const Mesh* mesh = nullptr;
    size_t first = 0;  // instance or vertex index
    int count = 0;
    GLenum mode = GL_TRIANGLES;
    bool blended = false;
    bool backdrop = false;  // no depth test or write; no mipmaps unless `mipmaps`
    bool mipmaps = true;
    bool cullBackFaces = false;
};

// Adding twice leaves one entry, so a component found by the constructor's search may register
// again without being drawn twice. Items keep the order in which they were added, which settles
// the order of backdrops and of blended items at equal depth.
void registerIn(auto& list, auto* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
void unregisterFrom(auto& list, auto* item) { std::erase(list, item); }

// Each frame that draws something takes the next slot, so the buffers written in one such frame
// are written again only three frames later.
constexpr int kRing = 3;  // frames in flight that may still read a buffer

/// Whether `mesh`, taken to clip space by `clip` (view-projection × model),
/// covers every pixel of the view: a flat quad of two triangles (as
/// Mesh::quad makes it), wholly between the near and far planes, convex, with
/// the four corners of the screen inside it.
bool coversView(const Mesh& mesh, const glm::mat4& clip) {
    const MeshData& d = mesh.data();
    // The four-iterator std::equal also compares lengths, so a mesh with more or fewer than these
    // six indices is turned down.
    static constexpr uint32_t kQuadIndices[] = {0, 1, 2, 0, 2, 3};
    if (d.positions.size() != 4 || !std::equal(d.indices.begin(), d.indices.end(), kQuadIndices, kQuadIndices + 6))
        return false;
    glm::vec2 corner[4];
    for (int i = 0; i < 4; ++i) {
        const glm::vec4 c = clip * glm::vec4(d.positions[size_t(i)], 1);
        // Written as !(w > 0) so that a NaN fails too. A corner at or behind the eye has no usable
        // projection, and one beyond the near or far plane means that part of the quad is cut off.
        if (!(c.w > 0) || c.z < -c.w || c.z > c.w) return false;  // clipped away in part
        corner[i] = glm::vec2(c) / c.w;
    }
    auto cross = [](glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; };
    // Sums to twice the signed area. For corners (-1,-1), (1,-1), (1,1), (-1,1) each term is 2 and
    // the sum 8, twice the area of 4. The sign gives the winding, and `way` flips the tests below
    // so that either winding passes.
    float area = 0;
    for (int i = 0; i < 4; ++i) area += cross(corner[i], corner[(i + 1) % 4]);
    if (!(std::abs(area) > 0)) return false;
    const float way = area > 0 ? 1.f : -1.f;
    // Each edge must turn the same way as the next, and all four screen corners must lie on its
    // inner side. A convex shape that holds the corners holds the whole screen. A corner exactly
    // on an edge gives 0 and counts as inside, so a quad that just fits the view still covers it.
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 edge = corner[(i + 1) % 4] - corner[i];
        if (way * cross(edge, corner[(i + 2) % 4] - corner[(i + 1) % 4]) <= 0) return false;  // not convex
        for (const glm::vec2 screen : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
            if (way * cross(edge, screen - corner[i]) < 0) return false;
    }
    return true;
}

}  // namespace

// Everything the renderer keeps between frames: GL objects, planning lists and the current camera
// and light values. The plan methods append to `matrices`, `vertices` and `ops`; execute() only
// reads them.
struct Renderer::Gpu {
    MeshProgram lit, unlit, gradient;
    gl::Program dynamic;
    GLint dynViewProj = -1, dynTex = -1;
    gl::Buffer instanceRing[kRing], dynRing[kRing];
    gl::VertexArray dynVao[kRing];
    int ring = 0;
    std::shared_ptr<Mesh> quad = Mesh::create(Mesh::quad(), "Quad");
    std::shared_ptr<Texture> dot;  // particles without a texture of their own

    // Makes the dot on first use, and again when the texture kept no longer matches the current
    // context. The pointer returned is owned by `dot`, which has to outlive the ops that name it.
    const Texture* softDot() {
        if (dot && dot->matchesContext()) return dot.get();
        constexpr int n = 32;
        std::vector<uint8_t> px(n * n * 4, 255);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Maps pixel centres to -1..1, so d is 0 in the middle and 1 at the edge of the
                // circle. For n = 32, pixel (15, 15) maps to (-0.03125, -0.03125), d is about
                // 0.044 and its alpha 249; pixel (0, 0) has d of about 1.37, clamped to alpha 0.
                // Red, green and blue stay 255 throughout, so the particle's colour alone tints
                // the dot.
                const float d = glm::length(glm::vec2(float(x) + 0.5f, float(y) + 0.5f) / float(n) * 2.f - 1.f);
                const float a = glm::clamp(1.f - d, 0.f, 1.f);
                px[size_t(y * n + x) * 4 + 3] = uint8_t(255.f * std::sqrt(a));
            }
        dot = Texture::fromPixels(n, n, px.data());
        return dot.get();
    }
    // Stands in for a missing material. As all such renderers share this one address, those with
    // the same mesh still group into one call.
    Material defaultMaterial{"Standard"};

    // Per-frame scratch, kept to avoid allocating each frame.
    std::vector<Instance> backdrops;
    std::vector<Instance> opaque;
    std::vector<OpaqueGroup> groups;
    // Holds a run of blended meshes as plain Instances, because planGroup() needs them contiguous
    // and `transparent` has other fields in between.
    std::vector<Instance> scratch;
    std::vector<TransparentItem> transparent;
    std::vector<MeshInstance> matrices;
    std::vector<DynVertex> vertices;
    std::vector<DrawOp> ops;
    std::vector<glm::vec3> points;
    // Points into the array of the emitter being planned, so it is valid only until that emitter
    // changes; planParticles() refills it each time.
    std::vector<const Particle*> order;

    // Per-frame state.
    glm::mat4 viewProj{1};
    glm::vec3 eye{0}, forward{0, 0, 1}, camRight{1, 0, 0}, camUp{0, 1, 0};
    glm::vec3 lightDir{0}, lightColor{1}, ambient{0};

    // While one of the four programs is not valid, render() calls create() again each frame, and
    // draws nothing if that does not help.
    bool ready() const {
        return lit.program.valid() && unlit.program.valid() && gradient.program.valid() && dynamic.valid();
    }

    // Needs a current context. It returns before touching locations or buffers when a program
    // failed to build, so the rest may rely on all four.
    void create() {
        lit.program = gl::makeProgram("Standard", {glsl::kMeshInputs, kMeshVertex}, {kLitFragment});
        unlit.program = gl::makeProgram("Unlit", {glsl::kMeshInputs, kMeshVertex}, {kUnlitFragment});
        gradient.program =
            gl::makeProgram("Unlit gradient", {glsl::kMeshInputs, kGradientVertex}, {kGradientFragment});
        dynamic = gl::makeProgram("Lines and particles", {glsl::kColoredVertexInputs, kDynamicVertex},
                                  {glsl::kTexturedColorFragment});
        if (!ready()) return;
        lit.locate();
        unlit.locate();
        gradient.locate();
        dynViewProj = glGetUniformLocation(dynamic.get(), "uViewProj");
        dynTex = glGetUniformLocation(dynamic.get(), "uTex");
        // A vertex array remembers the buffer that was bound when each attribute pointer was set,
        // hence one array for each ring slot. glBufferData in execute() gives the same buffer new
        // storage, so these pointers need no second setup.
        for (int i = 0; i < kRing; ++i) {
            instanceRing[i] = gl::makeBuffer();
            dynRing[i] = gl::makeBuffer();
            dynVao[i] = gl::makeVertexArray();
            glBindVertexArray(dynVao[i].get());
            glBindBuffer(GL_ARRAY_BUFFER, dynRing[i].get());
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DynVertex),
                                  reinterpret_cast<void*>(offsetof(DynVertex, pos)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(DynVertex),
                                  reinterpret_cast<void*>(offsetof(DynVertex, uv)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(DynVertex),
                                  reinterpret_cast<void*>(offsetof(DynVertex, color)));
        }
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }

    // ---- Planning (no GL) ----------------------------------------------------

    /// One instanced call for `n` instances sharing a material and mesh.
    void planGroup(const Instance* items, size_t n, bool blended) {
        // Needs n of at least 1 and the same material and mesh in all items, since only the first
        // is asked for them. It pushes exactly one op, which the backdrop code relies on when it
        // edits ops.back().
        const Material& m = *items[0].material;
        DrawOp op;
        op.kind = m.shaderKind();
        op.color = m.color();
        if (op.kind == ShaderKind::UnlitGradient) {
            op.colorV0 = m.getColor("_ColorV0");
            op.colorV1 = m.getColor("_ColorV1");
        } else {
            op.texture = m.texture().get();
        }
        // Keeps the shader's mixes within their ends: smoothness 0 gives an exponent of 4, 0.5
        // gives 130 and 1 gives 256. Values outside 0..1 would run past them.
        op.metallic = std::clamp(m.metallic(), 0.f, 1.f);
        op.smoothness = std::clamp(m.smoothness(), 0.f, 1.f);
        op.mesh = items[0].mesh;
        // Must be read before the records are pushed. With 5 records already planned and n = 3,
        // the op covers records 5 to 7.
        op.first = matrices.size();
        op.count = int(n);
        op.blended = blended;
        // An opaque closed mesh hides its own back faces, unless an instance
        // is mirrored (its faces then turn the other way round).
        op.cullBackFaces = !blended && op.mesh->closed();
        for (size_t i = 0; i < n; ++i) {
            matrices.push_back(items[i].gpu);
            // A mirrored model matrix has a negative determinant. The negated test also turns
            // culling off for a zero or NaN one, and a single such instance turns it off for the
            // whole call.
            if (!(glm::determinant(glm::mat3(items[i].gpu.model)) > 0)) op.cullBackFaces = false;
        }
        ops.push_back(op);
    }

    // `first` is the size of `vertices` before the caller appended its own. When nothing was
    // appended no op is made, so execute() never gets an empty dynamic call.
    void planDynamic(size_t first, const Texture* texture, GLenum mode) {
        if (vertices.size() <= first) return;
        DrawOp op;
        op.dynamic = true;
        op.texture = texture;
        op.first = first;
        op.count = int(vertices.size() - first);
        op.mode = mode;
        op.blended = true;
        ops.push_back(op);
    }

    // Turns the line into a ribbon that faces the eye, two vertices per point, drawn as one
    // triangle strip.
    void planLine(const LineRenderer& line) {
        points = line.worldPositions();
        // One point has no direction, and would make the division by n - 1 below a division by
        // zero.
        if (points.size() < 2) return;
        // Repeats the first point so that the strip runs back to its start; n therefore counts it
        // twice.
        if (line.loop) points.push_back(points.front());
        const size_t first = vertices.size();
        const size_t n = points.size();
        const float half = line.width * 0.5f;
        for (size_t i = 0; i < n; ++i) {
            glm::vec3 tangent;
            // Both copies of the seam point get the same tangent, so the ribbon's ends meet. For a
            // loop A B C D the list is A B C D A, n is 5, and both ends use B - D.
            if (line.loop && (i == 0 || i == n - 1)) tangent = points[1] - points[n - 2];
            else tangent = points[std::min(i + 1, n - 1)] - points[i == 0 ? 0 : i - 1];
            // At right angles to both the line and the direction to the eye, so the ribbon shows
            // its full width. Where the line points straight at the eye the cross product
            // vanishes, and camUp replaces a division by almost zero.
            glm::vec3 side = glm::cross(tangent, eye - points[i]);
            const float len = glm::length(side);
            side = len > 1e-8f ? side / len : camUp;
            // Runs by point index and not by length: five points get 0, 0.25, 0.5, 0.75 and 1
            // however far apart they lie.
            const float u = float(i) / float(n - 1);
            vertices.push_back({points[i] - side * half, {u, 0}, line.lineColor});
            vertices.push_back({points[i] + side * half, {u, 1}, line.lineColor});
        }
        planDynamic(first, nullptr, GL_TRIANGLE_STRIP);
    }

    // Sorts the emitter's particles among themselves only; against other blended items the whole
    // emitter keeps the one place render() gave it.
    void planParticles(const ParticleEmitter& e) {
        order.clear();
        for (const Particle& p : e.particles()) order.push_back(&p);
        // Far to near; equal depths in the emitter's order (the particles sit
        // in one array, so their addresses are that order).
        std::sort(order.begin(), order.end(), [&](const Particle* a, const Particle* b) {
            const float da = glm::dot(a->position - eye, forward), db = glm::dot(b->position - eye, forward);
            if (da != db) return da > db;
            return std::less<const Particle*>()(a, b);
        });
        const size_t first = vertices.size();
        for (const Particle* p : order) {
            const float h = e.sizeAt(*p) * 0.5f;
            const glm::vec4 c = e.colorAt(*p);
            // Spanning the quad with the camera's own axes keeps every billboard parallel to the
            // view plane.
            const glm::vec3 r = camRight * h, u = camUp * h;
            const DynVertex a{p->position - r - u, {0, 0}, c}, b{p->position + r - u, {1, 0}, c},
                cc{p->position + r + u, {1, 1}, c}, d{p->position - r + u, {0, 1}, c};
            // Two triangles sharing the diagonal a-cc. Dynamic calls have no index buffer, so a
            // particle takes six vertices: 100 particles make 600 vertices and 200 triangles.
            vertices.insert(vertices.end(), {a, b, cc, a, cc, d});
        }
        planDynamic(first, e.texture ? e.texture.get() : softDot(), GL_TRIANGLES);
    }

    // ---- Execution -------------------------------------------------------------

    static void bindTexture(const Texture* t, bool mipmaps) {
        if (t && mipmaps) t->useMipmaps();
        // No texture, or one that does not match the current context, falls back to the white one,
        // so the shader's product leaves the plain colour. Lines rely on this, as they pass null.
        GLuint name = t && t->matchesContext() ? t->glName() : 0;
        if (!name) {
            const std::shared_ptr<Texture>& white = Texture::white();
            name = white ? white->glName() : 0;
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, name);
    }

    // Uniform values stay with their program, so what is the same for the whole frame is set once
    // here and execute() sets only what differs per op. It leaves `p` as the program in use.
    void primeProgram(const MeshProgram& p) {
        glUseProgram(p.program.get());
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        if (p.tex >= 0) glUniform1i(p.tex, 0);
        // Stands for all four light uniforms: of the mesh programs only the lit one declares them.
        if (p.lightDir >= 0) {
            glUniform3fv(p.lightDir, 1, glm::value_ptr(lightDir));
            glUniform3fv(p.lightColor, 1, glm::value_ptr(lightColor));
            glUniform3fv(p.ambient, 1, glm::value_ptr(ambient));
            glUniform3fv(p.eye, 1, glm::value_ptr(eye));
        }
    }

    // Expects the GL state render() has just set: depth test and depth writes on, blending and
    // culling off. The locals below start from those values, so a different state on entry would
    // never be corrected.
    void execute(RenderStats& stats) {
        if (ops.empty()) return;
        // Moves on before the upload, so the buffers filled here are the ones drawn from below.
        // From 0 the slots go 1, 2, 0.
        ring = (ring + 1) % kRing;
        const GLuint instanceBuffer = instanceRing[ring].get();
        if (!matrices.empty()) {
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(matrices.size() * sizeof(MeshInstance)), matrices.data(),
                         GL_STREAM_DRAW);
        }
        if (!vertices.empty()) {
            glBindBuffer(GL_ARRAY_BUFFER, dynRing[ring].get());
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(DynVertex)), vertices.data(),
                         GL_STREAM_DRAW);
        }
        primeProgram(lit);
        primeProgram(unlit);
        primeProgram(gradient);
        glUseProgram(dynamic.get());
        glUniformMatrix4fv(dynViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform1i(dynTex, 0);

        // No program is named 0, so the first op always selects its own, whichever one the setup
        // above left in use.
        GLuint program = 0;
        bool blending = false, depthTest = true, culling = false;
        for (const DrawOp& op : ops) {
            if (op.cullBackFaces != culling) {
                culling = op.cullBackFaces;
                if (culling) glEnable(GL_CULL_FACE);
                else glDisable(GL_CULL_FACE);
            }
            // True when the two disagree, since a backdrop wants the test off and the rest want it
            // on. The mask set here uses the old `blending`: going from a backdrop to a blended op
            // it is switched on for a moment, and the next block switches it off again.
            if (op.backdrop == depthTest) {
                depthTest = !op.backdrop;
                if (depthTest) glEnable(GL_DEPTH_TEST);
                else glDisable(GL_DEPTH_TEST);
                glDepthMask(depthTest && !blending ? GL_TRUE : GL_FALSE);
            }
            if (op.blended != blending) {
                blending = op.blended;
                if (blending) {
                    glEnable(GL_BLEND);
                    // Alpha has factors of its own so that the target's alpha adds up as coverage.
                    // Drawing alpha 0.5 over an opaque 1 gives 0.5 + 1 × 0.5 = 1; with
                    // GL_SRC_ALPHA for alpha as well it would drop to 0.75.
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                    // Blended things are still tested against the opaque depth but do not write
                    // their own, so one cannot cut out another drawn after it.
                    glDepthMask(GL_FALSE);
                } else {
                    glDisable(GL_BLEND);
                    glDepthMask(depthTest ? GL_TRUE : GL_FALSE);
                }
            }
            if (op.kind != ShaderKind::UnlitGradient || op.dynamic) bindTexture(op.texture, op.mipmaps);
            if (op.dynamic) {
                if (program != dynamic.get()) glUseProgram(program = dynamic.get());
                glBindVertexArray(dynVao[ring].get());
                glDrawArrays(op.mode, GLint(op.first), op.count);
                stats.drawCalls++;
                stats.objects++;
                // A list uses three vertices per triangle; a strip adds one triangle with each
                // vertex after the second.
                stats.triangles += op.mode == GL_TRIANGLES ? op.count / 3 : op.count - 2;
                stats.vertices += op.count;
                continue;
            }
            const MeshProgram& p = op.kind == ShaderKind::Standard        ? lit
                                   : op.kind == ShaderKind::UnlitGradient ? gradient
                                                                          : unlit;
            if (program != p.program.get()) glUseProgram(program = p.program.get());
            glUniform4fv(p.color, 1, glm::value_ptr(op.color));
            if (p.colorV0 >= 0) {
                glUniform4fv(p.colorV0, 1, glm::value_ptr(op.colorV0));
                glUniform4fv(p.colorV1, 1, glm::value_ptr(op.colorV1));
            }
            if (p.metallic >= 0) {
                glUniform1f(p.metallic, op.metallic);
                glUniform1f(p.smoothness, op.smoothness);
            }
            // The draw call numbers its instances from 0, so the place of this op's first record
            // goes into the attribute pointers as a byte offset. When the mesh cannot be bound the
            // op is skipped and left out of the statistics.
            if (!op.mesh->bind(instanceBuffer, op.first * sizeof(MeshInstance))) continue;
            glDrawElementsInstanced(GL_TRIANGLES, GLsizei(op.mesh->indexCount()), GL_UNSIGNED_INT, nullptr, op.count);
            stats.drawCalls++;
            if (culling) stats.culledCalls++;
            stats.objects += op.count;
            stats.triangles += int(op.mesh->indexCount() / 3) * op.count;
            // Counts indices, not distinct vertices: a quad of 4 vertices and 6 indices adds 6 per
            // instance.
            stats.vertices += int(op.mesh->indexCount()) * op.count;
        }
    }
};

Renderer::Renderer(World& world, Platform* platform)
    : world_(world), platform_(platform), lightDirection_(glm::normalize(glm::vec3(-0.3f, -0.5f, 1.f))) {
    gpu_ = std::make_unique<Gpu>();
    // Pick up what was enabled before the renderer joined the world.
    auto pick = [&](auto* sample) {
        using T = std::remove_pointer_t<decltype(sample)>;
        for (T* c : world_.findObjectsOfType<T>())
            if (c->isActiveAndEnabled()) add(c);
    };
    // The null pointers are never followed; they only tell the generic lambda which type to look
    // for.
    pick(static_cast<Camera*>(nullptr));
    pick(static_cast<DirectionalLight*>(nullptr));
    pick(static_cast<MeshRenderer*>(nullptr));
    pick(static_cast<SpriteRenderer*>(nullptr));
    pick(static_cast<LineRenderer*>(nullptr));
    pick(static_cast<ParticleEmitter*>(nullptr));
}

// Defined here because the unique_ptr needs the complete Gpu type to delete it.
Renderer::~Renderer() = default;

// Null when there is no world, so callers have to check the result.
Renderer* Renderer::find() { return World::exists() ? World::current().system<Renderer>() : nullptr; }

bool Renderer::hasGraphics() const { return platform_ && platform_->hasGraphics() && gl::hasContext(); }

glm::ivec2 Renderer::screenSize() const {
    if (platform_) return platform_->drawableSize();
    return glm::ivec2(world_.input().screenSize());
}

// Used while no DirectionalLight is enabled. A direction of almost no length cannot be normalised
// and leaves the old one in place, but the colour is taken either way.
void Renderer::setDefaultLight(glm::vec3 direction, glm::vec3 color) {
    if (glm::length(direction) > 1e-6f) lightDirection_ = glm::normalize(direction);
    lightColor_ = color;
}

// Returns early without graphics or valid programs, with the statistics already reset to their
// defaults.
void Renderer::render() {
    stats_ = {};
    if (!hasGraphics()) return;
    Gpu& g = *gpu_;
    if (!g.ready()) g.create();
    if (!g.ready()) return;

    // A side of 0, as a window without area may report, becomes 1, so the camera never gets an
    // empty size to work out its projection from.
    const glm::ivec2 size = glm::max(screenSize(), glm::ivec2(1));
    Camera* cam = Camera::main();
    // State is set in full each frame: the UI's batch draws after us.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // glClear obeys the scissor test and the write masks, so they are reset before it. With depth
    // writes left off, the last frame's depths would survive and hide new geometry.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const glm::vec4 clear = cam ? cam->clearColor : glm::vec4(0, 0, 0, 1);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    if (!cam) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }

    g.viewProj = cam->viewProjection(glm::vec2(size));
    const Transform& ct = cam->transform();
    g.eye = ct.position();
    g.forward = ct.forward();
    g.camRight = ct.right();
    g.camUp = ct.up();
    g.ambient = ambient_;
    g.lightDir = lightDirection_;
    g.lightColor = lightColor_;
    // Only the light that was enabled first counts; it replaces the default direction and colour
    // together. Its forward axis is the way the light travels, and the shader negates it.
    if (!lights_.empty()) {
        const DirectionalLight& l = *lights_.front();
        g.lightDir = l.transform().forward();
        g.lightColor = l.color * l.intensity;
    }
    // Signed distance along the view axis, negative behind the camera. It reads g.eye and
    // g.forward, so they must be set before the first call.
    auto depthOf = [&](glm::vec3 p) { return glm::dot(p - g.eye, g.forward); };
    const auto planStart = std::chrono::steady_clock::now();

    // Gather.
    g.backdrops.clear();
    g.opaque.clear();
    g.transparent.clear();
    for (MeshRenderer* r : meshes_) {
        const Mesh* mesh = r->mesh().get();
        if (!mesh || mesh->indexCount() == 0) continue;
        const Material* mat = r->material() ? r->material().get() : &g.defaultMaterial;
        const MeshInstance instance{r->transform().localToWorld(), r->uvRowU(), r->uvRowV()};
        // Tested before transparency, so a material marked as both is drawn as an unblended
        // backdrop.
        if (mat->backdrop()) {
            g.backdrops.push_back({mat, mesh, instance});
            continue;
        }
        if (!mat->transparent()) {
            g.opaque.push_back({mat, mesh, instance});
            continue;
        }
        // Blended meshes are ordered by the middle of their bounds, which for geometry built away
        // from its origin tells more about its place than the origin does.
        const glm::vec3 centre =
            glm::vec3(instance.model * glm::vec4((mesh->boundsMin() + mesh->boundsMax()) * 0.5f, 1));
        g.transparent.push_back({depthOf(centre), ItemKind::Mesh, r, {mat, mesh, instance}});
    }
    for (SpriteRenderer* s : sprites_) {
        const glm::vec2 ws = s->worldSize();
        // The shared quad measures 1 × 1, so scaling by the sprite's world size gives its full
        // extent. Scaling leaves the translation column alone, and the depth is taken from that.
        const glm::mat4 model = glm::scale(s->transform().localToWorld(), glm::vec3(ws, 1));
        g.transparent.push_back({depthOf(glm::vec3(model[3])), ItemKind::Sprite, s, {nullptr, g.quad.get(), {model}}});
    }
    for (LineRenderer* l : lines_) {
        if (l->positionCount() < 2) continue;
        // A line is ordered by the mean of its points, so one that runs deep into the scene still
        // has a single place among the blended items.
        glm::vec3 centre(0);
        for (const glm::vec3& p : l->worldPositions()) centre += p;
        centre /= float(l->positionCount());
        g.transparent.push_back({depthOf(centre), ItemKind::Line, l, {}});
    }
    for (ParticleEmitter* e : emitters_) {
        if (e->aliveCount() == 0) continue;
        g.transparent.push_back({depthOf(e->transform().position()), ItemKind::Particles, e, {}});
    }

    // A backdrop that covers the whole view overwrites every pixel first
    // (opaque, unblended, every channel), so the colour clear would only be
    // written over: for a software driver that is a whole screen of stores.
    stats_.colourCleared = true;
    // One covering backdrop is enough: it overwrites whatever earlier ones left, and later ones
    // draw over pixels it has already set.
    for (const Instance& b : g.backdrops)
        if (coversView(*b.mesh, g.viewProj * b.gpu.model)) stats_.colourCleared = false;
    // Depth is cleared in either case, because backdrops do not write it.
    glClear(stats_.colourCleared ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);

    // The ops hold absolute positions in the other two arrays, so all three are emptied together.
    g.ops.clear();
    g.matrices.clear();
    g.vertices.clear();
    // Backdrops first, in the order they were enabled.
    for (const Instance& b : g.backdrops) {
        g.planGroup(&b, 1, false);
        const Texture* t = b.material->texture().get();
        g.ops.back().backdrop = true;
        // Asks for mipmaps only when the texture is larger than the screen on some side. On a 1280
        // × 720 screen a 2048 × 1024 texture gets them and a 1024 × 512 one does not.
        g.ops.back().mipmaps = t && (t->width() > size.x || t->height() > size.y);
    }
    // Opaque: grouped by material and mesh, one instanced call per group, the
    // groups nearest first so that the depth test spares the shading of what
    // they hide.
    std::sort(g.opaque.begin(), g.opaque.end(), [](const Instance& a, const Instance& b) {
        // The order of addresses means nothing in itself; it only brings equal pairs together.
        // std::less is used because it orders unrelated pointers, which plain < does not promise.
        if (a.material != b.material) return std::less<const Material*>()(a.material, b.material);
        return std::less<const Mesh*>()(a.mesh, b.mesh);
    });
    g.groups.clear();
    for (size_t i = 0; i < g.opaque.size();) {
        size_t j = i;
        // The first pass of the loop compares item i with itself, so j always moves on and no
        // group is empty. Sorted pairs A A B give the groups {0, 2} and {2, 1}.
        float nearest = depthOf(glm::vec3(g.opaque[i].gpu.model[3]));
        while (j < g.opaque.size() && g.opaque[j].material == g.opaque[i].material && g.opaque[j].mesh == g.opaque[i].mesh)
            nearest = std::min(nearest, depthOf(glm::vec3(g.opaque[j++].gpu.model[3])));
        g.groups.push_back({i, j - i, nearest});
        i = j;
    }
    std::sort(g.groups.begin(), g.groups.end(), [](const OpaqueGroup& a, const OpaqueGroup& b) {
        if (a.depth != b.depth) return a.depth < b.depth;
        // Makes the order definite at equal depth, as std::sort does not keep the order of equal
        // elements.
        return a.first < b.first;
    });
    for (const OpaqueGroup& group : g.groups) g.planGroup(g.opaque.data() + group.first, group.count, false);

    // Transparent: back to front; neighbours with the same mesh and material share a call.
    // (Sorted by depth, then gathering order: a stable sort without
    // std::stable_sort's buffer, made anew each frame.)
    for (size_t i = 0; i < g.transparent.size(); ++i) g.transparent[i].sequence = i;
    std::sort(g.transparent.begin(), g.transparent.end(), [](const TransparentItem& a, const TransparentItem& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.sequence < b.sequence;
    });
    for (size_t i = 0; i < g.transparent.size();) {
        // The reference stays good because `transparent` does not change during this loop.
        const TransparentItem& item = g.transparent[i];
        switch (item.kind) {
            case ItemKind::Mesh: {
                // Only neighbours are merged, so the back-to-front order holds. For X X Y X, all
                // meshes, this makes three calls: two X, one Y, one X.
                size_t j = i;
                g.scratch.clear();
                while (j < g.transparent.size() && g.transparent[j].kind == ItemKind::Mesh &&
                       g.transparent[j].instance.material == item.instance.material &&
                       g.transparent[j].instance.mesh == item.instance.mesh)
                    g.scratch.push_back(g.transparent[j++].instance);
                g.planGroup(g.scratch.data(), g.scratch.size(), true);
                i = j;
                // i already points past the run, so the ++i after the switch must be skipped.
                continue;
            }
            case ItemKind::Sprite: {
                // Sprites carry a tint and texture but no Material, so the op is filled in by
                // hand, one per sprite. Its kind leads execute() to the unlit program.
                const auto* s = static_cast<const SpriteRenderer*>(item.source);
                DrawOp op;
                op.kind = ShaderKind::UnlitTransparent;
                op.color = s->tint;
                op.texture = s->texture.get();
                op.mesh = g.quad.get();
                op.first = g.matrices.size();
                op.count = 1;
                op.blended = true;
                g.matrices.push_back(item.instance.gpu);
                g.ops.push_back(op);
                break;
            }
            case ItemKind::Line: g.planLine(*static_cast<const LineRenderer*>(item.source)); break;
            case ItemKind::Particles: g.planParticles(*static_cast<const ParticleEmitter*>(item.source)); break;
        }
        ++i;
    }

    // Gathering, clearing and sorting count as planning. Submission is the time taken to issue the
    // calls, as nothing here waits for the GPU to finish them.
    const auto submitStart = std::chrono::steady_clock::now();
    g.execute(stats_);
    // execute() leaves the state of its last op behind; this puts it back so that what draws next
    // does not inherit culling, blending or a closed depth mask.
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glUseProgram(0);
    const auto end = std::chrono::steady_clock::now();
    stats_.planMilliseconds = std::chrono::duration<float, std::milli>(submitStart - planStart).count();
    stats_.submitMilliseconds = std::chrono::duration<float, std::milli>(end - submitStart).count();
}

// These keep the lists that render() walks without checking the pointers, so a component must be
// removed before it is destroyed. Removing one that is not listed does nothing.
void Renderer::add(Camera* c) { registerIn(cameras_, c); }
void Renderer::remove(Camera* c) { unregisterFrom(cameras_, c); }
void Renderer::add(DirectionalLight* l) { registerIn(lights_, l); }
void Renderer::remove(DirectionalLight* l) { unregisterFrom(lights_, l); }
void Renderer::add(MeshRenderer* r) { registerIn(meshes_, r); }
void Renderer::remove(MeshRenderer* r) { unregisterFrom(meshes_, r); }
void Renderer::add(SpriteRenderer* r) { registerIn(sprites_, r); }
void Renderer::remove(SpriteRenderer* r) { unregisterFrom(sprites_, r); }
void Renderer::add(LineRenderer* r) { registerIn(lines_, r); }
void Renderer::remove(LineRenderer* r) { unregisterFrom(lines_, r); }
void Renderer::add(ParticleEmitter* e) { registerIn(emitters_, e); }
void Renderer::remove(ParticleEmitter* e) { unregisterFrom(emitters_, e); }

}  // namespace pw
