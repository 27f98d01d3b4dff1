#pragma once
// Indexed triangle meshes (positions, normals, uvs) and the primitive shapes
// the game builds from code: quads, boxes, discs, cylinders and ring sectors
// (one part of a wheel of N parts). Meshes are shared by reference; the GL
// buffers are made on first draw and belong to the context current then.
// Flat shapes lie in the x-y plane facing -z, towards a camera looking +z.

#include "engine/render/Gl.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pw {

/// What the renderer sends per instance of a mesh: where it stands, and an
/// affine map of its uvs (u' = dot(uvRowU, (u, v, 1)), v' likewise), so that
/// objects sharing one mesh can show different parts of a texture.
struct MeshInstance {
    glm::mat4 model{1};
    glm::vec3 uvRowU{1, 0, 0};
    glm::vec3 uvRowV{0, 1, 0};
};

struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;  // one per position (or empty: flat -z)
    std::vector<glm::vec2> uvs;      // one per position (or empty: 0, 0)
    std::vector<uint32_t> indices;   // triangles

    /// Empty when sound; else what is wrong (counts, an index out of range).
    std::string validate() const;
};

class Mesh {
public:
    explicit Mesh(MeshData data, std::string name = {});
    static std::shared_ptr<Mesh> create(MeshData data, std::string name = {});

    const MeshData& data() const { return data_; }
    /// Replaces the geometry; buffers are refreshed on the next draw.
    void setData(MeshData data);
    const std::string& name() const { return name_; }
    glm::vec3 boundsMin() const { return min_; }
    glm::vec3 boundsMax() const { return max_; }
    size_t indexCount() const { return data_.indices.size(); }
    /// Whether the triangles close round a volume, each wound
    /// counter-clockwise as seen from outside (the primitives below that
    /// have depth are): from outside, a back face is then always behind a
    /// front face of the same mesh, and the renderer culls back faces. Found
    /// on first asking.
    bool closed() const;

    // ---- Primitives (centred on the origin) --------------------------------
    /// A `size.x` × `size.y` rectangle, uvs 0..1.
    static MeshData quad(glm::vec2 size = {1, 1});
    static MeshData box(glm::vec3 size = {1, 1, 1});
    static MeshData disc(float radius, int segments = 48);
    /// Axis along z, `depth` thick, with both caps.
    static MeshData cylinder(float radius, float depth, int segments = 48);
    /// The ring between two radii from `startDegrees` to `endDegrees`
    /// (counter-clockwise from +x as the camera sees it), extruded `depth`
    /// along z when depth > 0. Uvs map the x-y plane over the outer disc, so
    /// one wheel texture spans all the parts of a wheel.
    static MeshData ringSector(float innerRadius, float outerRadius, float startDegrees, float endDegrees,
                               int segments = 16, float depth = 0);
    /// Part `index` of a wheel of `parts` equal sectors, starting at 90°
    /// (the top) and going clockwise as the camera sees it.
    static MeshData wheelPart(int index, int parts, float innerRadius, float outerRadius, float depth = 0,
                              int segmentsPerTurn = 96);

    // ---- GL (the renderer's) --------------------------------------------------
    /// Binds this mesh's vertex array, creating or refreshing it as needed,
    /// with per-instance MeshInstance records read from `instanceBuffer`
    /// starting at byte `instanceOffset`. False without a context.
    bool bind(GLuint instanceBuffer, size_t instanceOffset = 0) const;

private:
    void computeBounds();
    MeshData data_;
    std::string name_;
    glm::vec3 min_{0}, max_{0};
    mutable int closed_ = -1;  // not yet found
    mutable gl::VertexArray vao_;
    mutable gl::Buffer vbo_, ibo_;
    mutable bool dirty_ = true;
    mutable GLuint instanceBuffer_ = 0;
    mutable size_t instanceOffset_ = 0;
};

}  // namespace pw
