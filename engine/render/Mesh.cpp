/*
 * Builds triangle shapes in memory, measures and checks them, and uploads them to GL when they are
 * first needed. The shape builders return plain MeshData, with ringSector doing the work for
 * cylinder and wheelPart. A Mesh takes such data and computes its bounds at once, but leaves the
 * upload to the next bind and the closed test to the next closed call. setData marks both of those
 * results stale. bind has to succeed before a draw, since it selects the vertex array and brings
 * the buffers and instance attributes up to date.
 */
#include "engine/render/Mesh.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <utility>

namespace pw {
namespace {

// Interleaved layout of the vertex buffer. bind takes its stride and attribute offsets from this
// struct, so a new field also needs an attribute there.
struct Vertex {
    glm::vec3 pos, normal;
    glm::vec2 uv;
};

// Appends four corners of its own and the triangles a-b-c and a-c-d, so the order of the corners
// sets the winding of both. With 4 positions already present the new indices are 4, 5, 6, 4, 6, 7.
void addQuad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n,
             glm::vec2 ua = {0, 0}, glm::vec2 ub = {1, 0}, glm::vec2 uc = {1, 1}, glm::vec2 ud = {0, 1}) {
    const auto base = uint32_t(m.positions.size());
    m.positions.insert(m.positions.end(), {a, b, c, d});
    m.normals.insert(m.normals.end(), {n, n, n, n});
    m.uvs.insert(m.uvs.end(), {ua, ub, uc, ud});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

/// See Mesh::closed. Corners are matched by position, as faces keep corners
/// of their own for their own normals and uvs: every edge must be met once
/// each way, and the volume the triangles enclose must lie on the side their
/// winding calls inside.
bool closesOutward(const MeshData& d) {
    // The loops below index positions without checks, so the indices must be known to be in range
    // first.
    if (d.indices.empty() || !d.validate().empty()) return false;
    // A NaN would break the strict ordering the map below depends on.
    for (const glm::vec3& p : d.positions)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    auto before = [](const glm::vec3& a, const glm::vec3& b) {
        if (a.x != b.x) return a.x < b.x;
        if (a.y != b.y) return a.y < b.y;
        return a.z < b.z;
    };
    std::map<glm::vec3, uint32_t, decltype(before)> ids(before);
    std::vector<uint32_t> corner(d.positions.size());
    // emplace keeps an existing entry, so equal positions share the id of the first one: a box's
    // 24 corners come down to 8 ids. The match is exact, so corners that differ by a rounding
    // error count as separate.
    for (size_t i = 0; i < d.positions.size(); ++i)
        corner[i] = ids.emplace(d.positions[i], uint32_t(ids.size())).first->second;
    std::vector<std::pair<uint32_t, uint32_t>> edges;
    edges.reserve(d.indices.size());
    double volume = 0;  // six times the signed volume
    for (size_t t = 0; t + 2 < d.indices.size(); t += 3) {
        const uint32_t a = corner[d.indices[t]], b = corner[d.indices[t + 1]], c = corner[d.indices[t + 2]];
        // Two corners at one place leave a triangle without area, whose edges would upset the
        // pairing below.
        if (a == b || b == c || c == a) return false;
        edges.insert(edges.end(), {{a, b}, {b, c}, {c, a}});
        const glm::dvec3 pa(d.positions[d.indices[t]]), pb(d.positions[d.indices[t + 1]]),
            pc(d.positions[d.indices[t + 2]]);
        // The terms add up to the enclosed volume wherever the origin lies, provided the surface
        // is closed. Each of the 12 triangles of a unit box adds -0.5, giving -6, so the box
        // counts as closed outward.
        volume += glm::dot(pa, glm::cross(pb, pc));
    }
    std::sort(edges.begin(), edges.end());
    // After sorting, equal neighbours mean two triangles run along an edge in the same direction:
    // a flipped face, or more than two faces meeting there.
    if (std::adjacent_find(edges.begin(), edges.end()) != edges.end()) return false;
    // An edge without its reverse is a rim, as on a flat quad. With duplicates already ruled out,
    // one reverse means exactly two triangles share the edge.
    for (const auto& [a, b] : edges)
        if (!std::binary_search(edges.begin(), edges.end(), std::pair{b, a})) return false;
    // Counter-clockwise from outside, as this engine's camera sees it, turns
    // each face's cross product inwards.
    return volume < 0;
}

}  // namespace

// Returns an empty string when the data is consistent, otherwise the first problem found. Normals
// and uvs may be left out altogether, but if given there must be one per position.
std::string MeshData::validate() const {
    if (!normals.empty() && normals.size() != positions.size())
        return fmt::format("{} normals for {} positions", normals.size(), positions.size());
    if (!uvs.empty() && uvs.size() != positions.size())
        return fmt::format("{} uvs for {} positions", uvs.size(), positions.size());
    if (indices.size() % 3 != 0) return fmt::format("{} indices is not a whole number of triangles", indices.size());
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= positions.size())
            return fmt::format("index {} is {}, past the {} positions", i, indices[i], positions.size());
    return {};
}

Mesh::Mesh(MeshData data, std::string name) : data_(std::move(data)), name_(std::move(name)) { computeBounds(); }

std::shared_ptr<Mesh> Mesh::create(MeshData data, std::string name) {
    return std::make_shared<Mesh>(std::move(data), std::move(name));
}

// Bounds are refreshed here; the flag makes the next bind upload again, and -1 makes the next
// closed() repeat its test.
void Mesh::setData(MeshData data) {
    data_ = std::move(data);
    computeBounds();
    dirty_ = true;
    closed_ = -1;
}

// closed_ is -1 for unknown, otherwise 0 or 1, so the edge test runs once per set of data however
// often this is asked.
bool Mesh::closed() const {
    if (closed_ < 0) closed_ = closesOutward(data_) ? 1 : 0;
    return closed_ == 1;
}

void Mesh::computeBounds() {
    if (data_.positions.empty()) {
        min_ = max_ = glm::vec3(0);
        return;
    }
    // Starting from a real position rather than zero keeps the origin out of the bounds of a mesh
    // that lies away from it.
    min_ = max_ = data_.positions[0];
    for (const glm::vec3& p : data_.positions) {
        min_ = glm::min(min_, p);
        max_ = glm::max(max_, p);
    }
}

// Lies in the z = 0 plane and faces -z, towards a camera that looks along +z.
MeshData Mesh::quad(glm::vec2 size) {
    MeshData m;
    const glm::vec2 h = size * 0.5f;
    addQuad(m, {-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0}, {0, 0, -1});
    return m;
}

// Corners are repeated per face, 24 in all, because each face needs its own normal and uvs.
MeshData Mesh::box(glm::vec3 size) {
    MeshData m;
    const glm::vec3 h = size * 0.5f;
    // Each face as seen from outside, counter-clockwise.
    addQuad(m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 0, -1});  // front
    addQuad(m, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {0, 0, 1});      // back
    addQuad(m, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {-1, 0, 0});  // left
    addQuad(m, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {1, 0, 0});      // right
    addQuad(m, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 1, 0});      // top
    addQuad(m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {0, -1, 0});  // bottom
    return m;
}

MeshData Mesh::disc(float radius, int segments) {
    MeshData m;
    segments = std::max(segments, 3);
    m.positions.push_back({0, 0, 0});
    m.normals.push_back({0, 0, -1});
    m.uvs.push_back({0.5f, 0.5f});
    // Runs one step past the last segment, so the rim's first point is stored again at the end and
    // index i + 1 below stays in range. Three segments give 5 positions, and the last triangle is
    // 0, 3, 4.
    for (int i = 0; i <= segments; ++i) {
        const float a = float(i) / float(segments) * 2.f * float(M_PI);
        const glm::vec2 d(std::cos(a), std::sin(a));
        m.positions.push_back({d * radius, 0});
        m.normals.push_back({0, 0, -1});
        m.uvs.push_back(d * 0.5f + 0.5f);
    }
    for (int i = 1; i <= segments; ++i) m.indices.insert(m.indices.end(), {0u, uint32_t(i), uint32_t(i + 1)});
    return m;
}

// A ring without a hole over a whole turn; a depth of 0 or less leaves just the front disc.
MeshData Mesh::cylinder(float radius, float depth, int segments) {
    return ringSector(0, radius, 0, 360, std::max(segments, 3), depth);
}

MeshData Mesh::ringSector(float innerRadius, float outerRadius, float startDegrees, float endDegrees, int segments,
                          float depth) {
    MeshData m;
    segments = std::max(segments, 1);
    // The radii may come in either order, and a negative inner one becomes 0, which means no hole.
    const float r0 = std::max(0.f, std::min(innerRadius, outerRadius)), r1 = std::max(innerRadius, outerRadius);
    const float a0 = glm::radians(startDegrees), a1 = glm::radians(endDegrees);
    // The front lies on the -z side: a depth of 0.2 puts it at -0.1 and the back at 0.1.
    const float zf = depth > 0 ? -depth * 0.5f : 0.f, zb = -zf;
    // A whole turn ends where it began, to the bit, so that it closes.
    const bool whole = std::abs(endDegrees - startDegrees) == 360.f;
    // Faces, walls and caps all take their directions from here, so corners that meet are equal to
    // the bit, as closesOutward needs. Without the wrap to 0, the cosine and sine of a full turn
    // could differ slightly from those of the start.
    auto dir = [&](int i) {
        if (whole && i == segments) i = 0;
        const float a = a0 + (a1 - a0) * float(i) / float(segments);
        return glm::vec2(std::cos(a), std::sin(a));
    };
    // Maps the outer circle into the unit square: (r1, 0) goes to (1, 0.5) and the centre to (0.5,
    // 0.5). The lower limit avoids dividing by zero when both radii are 0.
    auto uv = [&](glm::vec2 p) { return p / (2.f * std::max(r1, 1e-6f)) + 0.5f; };
    // Front (and back) faces, each counter-clockwise as seen from its side:
    // the back face takes the front's corners the other way round.
    for (int side = 0; side < (depth > 0 ? 2 : 1); ++side) {
        const float z = side == 0 ? zf : zb;
        const glm::vec3 n(0, 0, side == 0 ? -1 : 1);
        for (int i = 0; i < segments; ++i) {
            const glm::vec2 d0 = dir(i), d1 = dir(i + 1);
            const glm::vec2 p[4] = {d0 * r0, d0 * r1, d1 * r1, d1 * r0};
            // Without a hole p[0] and p[3] coincide, and addQuad's second triangle would have no
            // area, which closesOutward rejects.
            if (r0 > 0) {
                // Swapping the second and fourth corners reverses the winding for the back: it
                // runs p[0], p[3], p[2], p[1].
                const int b = side == 0 ? 1 : 3, d = side == 0 ? 3 : 1;
                addQuad(m, {p[0], z}, {p[b], z}, {p[2], z}, {p[d], z}, n, uv(p[0]), uv(p[b]), uv(p[2]), uv(p[d]));
                continue;
            }
            // A full disc: the quad's inner edge is one point, so one triangle covers it.
            const glm::vec2 q[3] = {p[0], side == 0 ? p[1] : p[2], side == 0 ? p[2] : p[1]};
            const auto base = uint32_t(m.positions.size());
            m.positions.insert(m.positions.end(), {{q[0], z}, {q[1], z}, {q[2], z}});
            m.normals.insert(m.normals.end(), {n, n, n});
            m.uvs.insert(m.uvs.end(), {uv(q[0]), uv(q[1]), uv(q[2])});
            m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
        }
    }
    if (depth <= 0) return m;
    // Outer and inner walls, and the two end caps of a partial ring.
    for (int i = 0; i < segments; ++i) {
        const glm::vec2 d0 = dir(i), d1 = dir(i + 1);
        const glm::vec2 u0(float(i) / float(segments), 0), u1(float(i + 1) / float(segments), 1);
        // The normal points along the middle of the segment and is shared by all four corners, so
        // each segment is shaded flat.
        addQuad(m, {d0 * r1, zf}, {d0 * r1, zb}, {d1 * r1, zb}, {d1 * r1, zf}, glm::vec3(glm::normalize(d0 + d1), 0),
                {u0.x, 0}, {u0.x, 1}, {u1.x, 1}, {u1.x, 0});
        // The inner wall faces the axis, so it goes from d1 to d0, against the outer wall's order,
        // while u still grows with i.
        if (r0 > 0)
            addQuad(m, {d1 * r0, zf}, {d1 * r0, zb}, {d0 * r0, zb}, {d0 * r0, zf},
                    -glm::vec3(glm::normalize(d0 + d1), 0), {u1.x, 0}, {u1.x, 1}, {u0.x, 1}, {u0.x, 0});
    }
    if (std::abs(endDegrees - startDegrees) < 360.f) {
        const glm::vec2 s = dir(0), e = dir(segments);
        // These are the end directions turned a quarter, pointing out of the sector. For a sweep
        // from 0 to 90 degrees the start cap's normal is (0, -1); a falling sweep flips both
        // signs.
        const glm::vec3 ns(s.y, -s.x, 0), ne(-e.y, e.x, 0);
        addQuad(m, {s * r0, zf}, {s * r0, zb}, {s * r1, zb}, {s * r1, zf}, ns * (a1 > a0 ? 1.f : -1.f));
        addQuad(m, {e * r1, zf}, {e * r1, zb}, {e * r0, zb}, {e * r0, zf}, ne * (a1 > a0 ? 1.f : -1.f));
    }
    return m;
}

// Part 0 ends at the top, 90 degrees, and higher indices follow clockwise: with 4 parts, part 0
// covers 0 to 90 and part 1 covers -90 to 0. Segments are rounded up, so 64 per turn over 6 parts
// gives 11 each.
MeshData Mesh::wheelPart(int index, int parts, float innerRadius, float outerRadius, float depth,
                         int segmentsPerTurn) {
    parts = std::max(parts, 1);
    const float span = 360.f / float(parts);
    const float start = 90.f - span * float(index + 1);
    const int segments = std::max(1, int(std::ceil(float(segmentsPerTurn) / float(parts))));
    return ringSector(innerRadius, outerRadius, start, start + span, segments, depth);
}

bool Mesh::bind(GLuint instanceBuffer, size_t instanceOffset) const {
    if (!gl::hasContext()) return false;
    // True on first use and again after a context change. The new objects are empty, so the data
    // is marked for upload, and the instance buffer is set to 0, no real buffer's name, to have
    // its attributes set up again too.
    if (!vao_.valid()) {
        vao_ = gl::makeVertexArray();
        vbo_ = gl::makeBuffer();
        ibo_ = gl::makeBuffer();
        dirty_ = true;
        instanceBuffer_ = 0;
    }
    // Must come before the buffer work: the attribute pointers and the index buffer binding below
    // are recorded in the bound vertex array.
    glBindVertexArray(vao_.get());
    if (dirty_) {
        std::vector<Vertex> v(data_.positions.size());
        for (size_t i = 0; i < v.size(); ++i) {
            v[i].pos = data_.positions[i];
            // Data without normals is treated as facing -z, like quad and disc; missing uvs become
            // 0.
            v[i].normal = i < data_.normals.size() ? data_.normals[i] : glm::vec3(0, 0, -1);
            v[i].uv = i < data_.uvs.size() ? data_.uvs[i] : glm::vec2(0);
        }
        glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(Vertex)), v.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, pos)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_.get());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data_.indices.size() * sizeof(uint32_t)),
                     data_.indices.data(), GL_STATIC_DRAW);
        dirty_ = false;
    }
    // GL ES 3.0 draws take no first-instance argument, so starting at another instance means
    // moving the attribute pointers. Repeating the same buffer and offset skips this.
    if (instanceBuffer_ != instanceBuffer || instanceOffset_ != instanceOffset) {
        // Per instance: the model matrix at locations 3..6, the uv rows at 7 and 8.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        for (int c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(GLuint(3 + c));
            // A matrix attribute takes one location per column; column 2, at location 5, starts 32
            // bytes into the matrix.
            glVertexAttribPointer(GLuint(3 + c), 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                  reinterpret_cast<void*>(instanceOffset + offsetof(MeshInstance, model) +
                                                          sizeof(glm::vec4) * size_t(c)));
            // A divisor of 1 advances the attribute once per instance instead of once per vertex.
            glVertexAttribDivisor(GLuint(3 + c), 1);
        }
        const size_t rows[2] = {offsetof(MeshInstance, uvRowU), offsetof(MeshInstance, uvRowV)};
        for (int r = 0; r < 2; ++r) {
            glEnableVertexAttribArray(GLuint(7 + r));
            glVertexAttribPointer(GLuint(7 + r), 3, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                  reinterpret_cast<void*>(instanceOffset + rows[r]));
            glVertexAttribDivisor(GLuint(7 + r), 1);
        }
        // Remembered only after the pointers are set, so the pair describes what the vertex array
        // holds.
        instanceBuffer_ = instanceBuffer;
        instanceOffset_ = instanceOffset;
    }
    return true;
}

}  // namespace pw
