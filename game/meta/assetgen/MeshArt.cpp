// The 3D pins: tail meshes "Pins/Tails/Pin" + id and head meshes
// "Pins/Heads/PinHead" + id, in the pin's own frame: the pin flies along +z,
// the tail runs from the head's seat (z = −1) to its point at z = +1.3, and
// a head is modelled around its own origin (the pin places it at z = −1 or
// −1.25). Flat heads (ids below 12) are badges facing −z with a flat back;
// solids are closed shapes.

#include "engine/render/Mesh.h"
#include "game/meta/assetgen/AssetGenerator.h"
#include "game/meta/assetgen/PinDesign.h"

#include <fmt/format.h>

#include <cmath>

namespace art {
namespace {

using pw::MeshData;
constexpr float kPi = 3.14159265f;

// Adds a triangle wound so that its front (as the renderer counts it) faces `n`.
void tri(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 na, glm::vec3 nb, glm::vec3 nc) {
    // The renderer's front is the side opposite the usual right-handed cross product. For a = (0,
    // 0, 0), b = (1, 0, 0), c = (0, 1, 0) the product points to +z, so this triangle's front faces
    // −z.
    const glm::vec3 facing = -glm::cross(b - a, c - a);
    if (glm::length(facing) < 1e-9f) return;  // a degenerate sliver adds nothing
    // A zero normal takes the face's own direction. This has to happen before the sum below and
    // the normalizing at the end, which would turn a zero vector into NaN.
    for (glm::vec3* n : {&na, &nb, &nc})
        if (glm::length(*n) < 1e-6f) *n = glm::normalize(facing);
    // The normals decide the winding, so callers may give the corners in either order. When the
    // front faces against them, two corners change places, and their normals must go with them.
    if (glm::dot(facing, na + nb + nc) < 0) {
        std::swap(b, c);
        std::swap(nb, nc);
    }
    // Every triangle gets three vertices of its own, never shared, so neighbours can have
    // different normals along a common edge. The base index has to be read before the vertices are
    // added.
    const auto base = uint32_t(m.positions.size());
    for (const glm::vec3& p : {a, b, c}) {
        m.positions.push_back(p);
        // The texture is projected straight along z: x or y from −1/3 to 1/3 spans 0 to 1, and z
        // plays no part.
        m.uvs.push_back(glm::vec2(p.x, p.y) * 1.5f + 0.5f);
    }
    m.normals.insert(m.normals.end(), {glm::normalize(na), glm::normalize(nb), glm::normalize(nc)});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}
void flatTri(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward) {
    glm::vec3 n = glm::cross(b - a, c - a);
    if (glm::length(n) < 1e-9f) return;
    // `outward` only picks the side, so it needs neither unit length nor the exact direction, just
    // an angle of less than 90° to the true outward normal.
    if (glm::dot(n, outward) < 0) n = -n;
    tri(m, a, b, c, n, n, n);
}
void append(MeshData& m, const MeshData& part, glm::vec3 offset, float turnDegrees = 0,
            glm::vec3 scale = glm::vec3(1)) {
    // The part is scaled first, then turned about z, then moved, so the offset is in the frame of
    // the mesh being built and is not turned with the part.
    const float a = glm::radians(turnDegrees), c = std::cos(a), s = std::sin(a);
    auto rot = [&](glm::vec3 v) { return glm::vec3(c * v.x - s * v.y, s * v.x + c * v.y, v.z); };
    const auto base = uint32_t(m.positions.size());
    for (size_t i = 0; i < part.positions.size(); ++i) {
        m.positions.push_back(rot(part.positions[i] * scale) + offset);
        // Normals are divided by the scale where positions are multiplied, which keeps them square
        // to the surface when the axes scale differently. No component of the scale may therefore
        // be 0, and a single negative one would mirror the part and reverse its winding.
        m.normals.push_back(glm::normalize(rot(part.normals[i] / scale)));
        m.uvs.push_back(part.uvs.empty() ? glm::vec2(0) : part.uvs[i]);
    }
    // The part's indices count from its own first vertex, so they move up by the number of
    // vertices that were there before it.
    for (uint32_t i : part.indices) m.indices.push_back(base + i);
}

// A solid of revolution about the z axis through the profile points (z, r).
// Each band is shaded flat along the profile, or, `smooth`, with the normals
// of neighbouring bands averaged at the points they share (a round bead of
// few bands then still shades as a ball).
void lathe(MeshData& m, const std::vector<glm::vec2>& profile, int segments = 16, bool smooth = false) {
    // The mean z of the points serves only to tell which end a flat cap closes.
    float zMid = 0;
    for (const glm::vec2& p : profile) zMid += p.x / float(profile.size());
    // Each band's outward normal as (nz, nr); zero for a band of no length.
    std::vector<glm::vec2> bands(profile.size(), glm::vec2(0));
    // There is one band fewer than there are points, so the last entry of `bands` stays zero;
    // pointNormal relies on that at the profile's end.
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        const glm::vec2 p0 = profile[k], p1 = profile[k + 1];
        const glm::vec2 along = p1 - p0;
        if (glm::length(along) < 1e-6f) continue;
        const glm::vec2 out =
            glm::normalize(glm::vec2(-along.y, along.x));  // (nz, nr), pointing away from the axis
        // A band always faces away from the axis. From (−1, 0.11) to (1.3, 0), the tapered tail's
        // side, this gives about (0.05, 1): almost straight out, leaning a little toward the
        // point. A profile can't describe an inner wall this way.
        glm::vec2 outward = out.y < 0 ? -out : out;
        // A flat end cap points along the axis, away from the solid.
        if (std::abs(outward.y) < 1e-6f) outward = glm::vec2((p0.x + p1.x) / 2 < zMid ? -1.f : 1.f, 0);
        bands[k] = outward;
    }
    auto pointNormal = [&](size_t k, size_t band) {
        if (!smooth) return bands[band];
        glm::vec2 sum = bands[band];
        // `k` is a point and `band` one of the two bands that meet there. These two lines add
        // whichever neighbour isn't `band` itself; at either end of the profile there is none, or
        // a zero one, and the band's own normal remains.
        if (k > 0 && k - 1 != band) sum += bands[k - 1];
        if (k != band && k < bands.size()) sum += bands[k];
        // Two opposite normals would cancel to zero, which can't be normalized, so the band then
        // keeps its own.
        return glm::length(sum) > 1e-6f ? glm::normalize(sum) : bands[band];
    };
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        if (bands[k] == glm::vec2(0)) continue;
        const glm::vec2 p0 = profile[k], p1 = profile[k + 1];
        // The normals at the band's start and end. They are equal unless `smooth` is set, which is
        // what makes a band look flat along the profile.
        const glm::vec2 w0 = pointNormal(k, k), w1 = pointNormal(k + 1, k);
        for (int i = 0; i < segments; ++i) {
            const float a0 = 2 * kPi * float(i) / float(segments),
                        a1 = 2 * kPi * float(i + 1) / float(segments);
            const glm::vec3 d0(std::cos(a0), std::sin(a0), 0), d1(std::cos(a1), std::sin(a1), 0);
            auto at = [](glm::vec2 p, glm::vec3 d) { return glm::vec3(d.x * p.y, d.y * p.y, p.x); };
            auto normal = [](glm::vec2 w, glm::vec3 d) { return glm::vec3(d.x * w.y, d.y * w.y, w.x); };
            const glm::vec3 q00 = at(p0, d0), q01 = at(p0, d1), q10 = at(p1, d0), q11 = at(p1, d1);
            // Each side of a band is a four-cornered patch made of two triangles. Where an end
            // lies on the axis, two of its corners coincide, so the triangle that would have no
            // area is left out: a cone's tip gets one triangle a side.
            if (p0.y > 1e-6f) tri(m, q00, q01, q11, normal(w0, d0), normal(w0, d1), normal(w1, d1));
            if (p1.y > 1e-6f) tri(m, q00, q11, q10, normal(w0, d0), normal(w1, d1), normal(w1, d0));
        }
    }
}

// A tail is a few pixels wide on screen: eight sides look round there, and a
// bead of five profile points looks like a ball.
constexpr int kTailSides = 8, kBeadSides = 8;

MeshData shaft(float radius, float from, float to, float tipLength) {
    MeshData m;
    // The profile starts on the axis for a flat cap at `from`, runs along the cylinder and closes
    // in a cone, so the rod has no open end. The point lies at to + tipLength, for example 0.9 +
    // 0.4 = 1.3.
    lathe(m, {{from, 0}, {from, radius}, {to, radius}, {to + tipLength, 0}}, kTailSides);
    return m;
}

MeshData tailMesh(int id) {
    MeshData m;
    // Every case here ends its point at z = 1.3, and the parts simply overlap instead of being cut
    // to fit. A style with no case would come out as an empty mesh.
    switch (tailStyle(id)) {
        case TailStyle::Plain:
            m = shaft(0.05f, -1, 0.9f, 0.4f);
            break;
        case TailStyle::Thick:
            m = shaft(0.09f, -1, 0.8f, 0.5f);
            break;
        case TailStyle::Banded:
            m = shaft(0.06f, -1, 0.9f, 0.4f);
            // Four collars, each 0.1 long and starting at z = −0.8, −0.4, 0 and 0.4. At a radius
            // of 0.09 they stand 0.03 proud of the rod, and each has its own end caps.
            for (int k = 0; k < 4; ++k)
                lathe(m, {{-0.8f + 0.4f * float(k), 0},
                          {-0.8f + 0.4f * float(k), 0.09f},
                          {-0.7f + 0.4f * float(k), 0.09f},
                          {-0.7f + 0.4f * float(k), 0}},
                      kTailSides);
            break;
        case TailStyle::Tapered:
            lathe(m, {{-1, 0}, {-1, 0.11f}, {1.3f, 0}}, kTailSides);
            break;
        case TailStyle::Finned:
            m = shaft(0.05f, -1, 0.9f, 0.4f);
            for (int k = 0; k < 4; ++k) {
                const float a = 45.f + 90.f * float(k);
                const glm::vec3 out(std::cos(glm::radians(a)), std::sin(glm::radians(a)), 0);
                // The box is turned by the same angle its offset points to, so its x side runs
                // outward from the rod at each of the four diagonals.
                append(m, pw::Mesh::box({0.22f, 0.02f, 0.4f}), out * 0.14f + glm::vec3(0, 0, -0.7f), a);
            }
            break;
        case TailStyle::Spiral:
            m = shaft(0.05f, -1, 0.9f, 0.4f);
            for (int k = 0; k < 16; ++k) {
                // Each cube is 40° and 0.11 further on than the last, so the sixteen climb from z
                // = −0.95 to 0.7 in one and two thirds turns.
                const float a = float(k) * 40.f, z = -0.95f + float(k) * 0.11f;
                append(m, pw::Mesh::box({0.05f, 0.05f, 0.05f}),
                       glm::vec3(std::cos(glm::radians(a)), std::sin(glm::radians(a)), 0) * 0.065f +
                           glm::vec3(0, 0, z),
                       a);
            }
            break;
        case TailStyle::Beaded:
            // The beads' centres are 0.24 apart and each bead is about 0.216 long, so a narrow gap
            // separates them.
            for (int k = 0; k < 8; ++k) {
                const float z = -0.95f + float(k) * 0.24f;
                std::vector<glm::vec2> bead;
                // Its corners lie out of the round bead far enough that its
                // faces touch it: no thinner than the ball it stands for.
                const float along = 0.1f / std::cos(kPi / 8), across = along / std::cos(kPi / float(kBeadSides));
                // Five points along a half circle, from one end of the bead to the other. The last
                // sine is not exactly 0 because of rounding, but it is below the limit by which
                // lathe takes a point as lying on the axis.
                for (int i = 0; i <= 4; ++i) {
                    const float t = kPi * float(i) / 4.f;
                    bead.push_back({z - along * std::cos(t), across * std::sin(t)});
                }
                // The one lathe call that asks for smooth normals; with four bands and eight sides
                // the bead would otherwise show its facets.
                lathe(m, bead, kBeadSides, true);
            }
            lathe(m, {{0.95f, 0}, {0.95f, 0.05f}, {1.3f, 0}}, kTailSides);
            break;
        case TailStyle::Double:
            // Two thin rods side by side, nearly blunt at z = 0.8. They reach 0.05 + 0.035 = 0.085
            // from the axis, so the shared point that begins there with a radius of 0.09 covers
            // both ends.
            append(m, shaft(0.035f, -1, 0.8f, 0.01f), {-0.05f, 0, 0});
            append(m, shaft(0.035f, -1, 0.8f, 0.01f), {0.05f, 0, 0});
            lathe(m, {{0.8f, 0}, {0.8f, 0.09f}, {1.3f, 0}}, kTailSides);
            append(m, pw::Mesh::box({0.16f, 0.05f, 0.06f}), {0, 0, -0.3f});
            break;
        case TailStyle::Fletched:
            m = shaft(0.045f, -1, 0.9f, 0.4f);
            for (int k = 0; k < 3; ++k) {
                const float a = float(k) * 120.f;
                const glm::vec3 out(std::cos(glm::radians(a)), std::sin(glm::radians(a)), 0);
                append(m, pw::Mesh::box({0.16f, 0.015f, 0.35f}), out * 0.1f + glm::vec3(0, 0, -0.8f), a);
            }
            break;
    }
    return m;
}

// The outline of a flat head, star-shaped about the origin, radius about 1.
std::vector<glm::vec2> flatOutline(HeadShape shape) {
    std::vector<glm::vec2> pts;
    auto flip = [](std::vector<glm::vec2> v) {  // image space (y down) to the head's plane (y up)
        for (glm::vec2& p : v) p.y = -p.y;
        return v;
    };
    switch (shape) {
        case HeadShape::Star:
            return flip(starPoints({0, 0}, 1, 0.45f, 5));
        case HeadShape::Heart:
            return flip(heartPoints({0, 0.08f}, 1));
        case HeadShape::Rhombus:
            return {{0, 1}, {-0.75f, 0}, {0, -1}, {0.75f, 0}};
        case HeadShape::Hexagon:
            // With equal inner and outer radii, a three-pointed star has six corners on one
            // circle, which is a regular hexagon.
            return starPoints({0, 0}, 1, 1, 3);
        case HeadShape::Triangle:
            return flip({{0, -1}, {0.9f, 0.7f}, {-0.9f, 0.7f}});
        case HeadShape::Square:
            // A square with rounded corners: each direction is scaled until |x|⁶ + |y|⁶ = 0.8⁶.
            // Along an axis the radius is 0.8, along a diagonal about 1.01; a higher power would
            // sharpen the corners.
            for (int i = 0; i < 32; ++i) {
                const float a = 2 * kPi * float(i) / 32.f;
                const glm::vec2 d(std::cos(a), std::sin(a));
                pts.push_back(
                    d / std::pow(std::pow(std::abs(d.x), 6.f) + std::pow(std::abs(d.y), 6.f), 1.f / 6.f) *
                    0.8f);
            }
            return pts;
        case HeadShape::Cross: {
            const float w = 0.3f, l = 0.9f;
            return {{w, w},   {w, l},   {-w, l}, {-w, w}, {-l, w}, {-l, -w},
                    {-w, -w}, {-w, -l}, {w, -l}, {w, -w}, {l, -w}, {l, w}};
        }
        case HeadShape::Star6:
            return starPoints({0, 0}, 1, 0.55f, 6);
        case HeadShape::Flower:
            // The radius swings between 1 and 0.5 six times round, which makes six petals of eight
            // points each. Fewer points would flatten them.
            for (int i = 0; i < 48; ++i) {
                const float a = 2 * kPi * float(i) / 48.f;
                pts.push_back(glm::vec2(std::cos(a), std::sin(a)) * (0.75f + 0.25f * std::cos(6 * a)));
            }
            return pts;
        default:  // the disc, and the crescent's outer edge
            for (int i = 0; i < 32; ++i) {
                const float a = 2 * kPi * float(i) / 32.f;
                pts.push_back(glm::vec2(std::cos(a), std::sin(a)) * 0.92f);
            }
            return pts;
    }
}

MeshData flatHead(HeadShape shape) {
    MeshData m;
    // The front's rim lies at z = −0.1 and the back at 0.05; the dome adds another 0.05 at its
    // middle, so a badge reaches from −0.15 to 0.05.
    const float r = 0.38f, front = -0.1f, back = 0.05f;
    std::vector<glm::vec2> outline = flatOutline(shape);
    for (glm::vec2& p : outline) p *= r;
    const size_t n = outline.size();
    // The crescent needs its own way: the other outlines are filled with triangles from the
    // centre, which would fill the crescent's hollow too.
    if (shape == HeadShape::Crescent) {
        // A band between the outer circle and an offset inner circle.
        std::vector<glm::vec2> inner;
        for (size_t i = 0; i < n; ++i) {
            const glm::vec2 d = glm::normalize(outline[i]);
            const glm::vec2 c(0.45f * r, 0.2f * r);
            // The inner edge blends from the outer one to a small circle round c. The weight is 0
            // for directions more than about 101° away from c; there both edges coincide, and
            // flatTri drops the faces between them as having no area.
            inner.push_back(glm::mix(outline[i], c + d * (0.2f * r),
                                     glm::clamp(glm::dot(d, glm::normalize(c)) + 0.2f, 0.f, 1.f)));
        }
        for (size_t i = 0; i < n; ++i) {
            const size_t j = (i + 1) % n;
            for (float z : {front, back}) {
                const glm::vec3 nz(0, 0, z < 0 ? -1.f : 1.f);
                flatTri(m, {outline[i], z}, {outline[j], z}, {inner[j], z}, nz);
                flatTri(m, {outline[i], z}, {inner[j], z}, {inner[i], z}, nz);
            }
            const glm::vec2 e = outline[j] - outline[i];
            // Turning the edge this way points outward only for an outline that runs
            // counter-clockwise, as the crescent's does, so no check is made here.
            const glm::vec3 side = glm::normalize(glm::vec3(e.y, -e.x, 0));
            flatTri(m, {outline[i], front}, {outline[j], front}, {outline[j], back}, side);
            flatTri(m, {outline[i], front}, {outline[j], back}, {outline[i], back}, side);
        }
        return m;
    }
    // One step for each edge of the outline: a slice of the dome, a slice of the back and the wall
    // between them. The slices meet at the centre, so the outline must be star-shaped about the
    // origin or they would overlap. The dome's rim normals lean outward by up to about 13° so that
    // it shades as a curve.
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        // The raised front (a shallow dome toward −z) and the flat back.
        tri(m, {0, 0, front - 0.05f}, {outline[i], front}, {outline[j], front}, {0, 0, -1},
            {outline[i] * 0.6f, -1}, {outline[j] * 0.6f, -1});
        flatTri(m, {0, 0, back}, {outline[i], back}, {outline[j], back}, {0, 0, 1});
        const glm::vec2 e = outline[j] - outline[i];
        glm::vec3 side(e.y, -e.x, 0);
        // Outlines come in either direction, since flipping one reverses it, so the wall's side is
        // checked against the direction from the centre to the edge.
        if (glm::dot(glm::vec2(side), outline[i] + outline[j]) < 0) side = -side;
        flatTri(m, {outline[i], front}, {outline[j], front}, {outline[j], back}, side);
        flatTri(m, {outline[i], front}, {outline[j], back}, {outline[i], back}, side);
    }
    return m;
}

MeshData solidHead(HeadShape shape) {
    MeshData m;
    const float r = 0.3f;
    switch (shape) {
        case HeadShape::Sphere: {
            std::vector<glm::vec2> profile;
            // Thirteen points along a half circle from z = −0.3 to 0.3 make twelve bands, shaded
            // flat along the profile because `smooth` is left off.
            for (int i = 0; i <= 12; ++i) {
                const float t = kPi * float(i) / 12.f;
                profile.push_back({-r * std::cos(t), r * std::sin(t)});
            }
            lathe(m, profile);
            break;
        }
        case HeadShape::Cube:
            m = pw::Mesh::box(glm::vec3(r * 1.5f));
            break;
        case HeadShape::Octahedron: {
            // The corners come in opposite pairs, x, y and z. Taking one from each pair gives the
            // 2 × 2 × 2 = 8 faces, and the sum of a face's corners points out through it. The
            // order of the pairs matters to the loops below.
            const glm::vec3 v[6] = {{r, 0, 0},  {-r, 0, 0},       {0, r, 0},
                                    {0, -r, 0}, {0, 0, r * 1.3f}, {0, 0, -r * 1.3f}};
            for (int a : {0, 1})
                for (int b : {2, 3})
                    for (int c : {4, 5}) flatTri(m, v[a], v[b], v[c], v[a] + v[b] + v[c]);
            break;
        }
        case HeadShape::Cone:
            // The base is at z = 0.3 and the point at −0.36. The points' mean z is 0.08, so lathe
            // rightly takes the base as the cap facing +z.
            lathe(m, {{r, 0}, {r, r}, {-r * 1.2f, 0}});
            break;
        case HeadShape::Cylinder:
            lathe(m, {{-r * 0.6f, 0}, {-r * 0.6f, r}, {r * 0.6f, r}, {r * 0.6f, 0}});
            break;
        case HeadShape::Torus:
            for (int i = 0; i < 24; ++i)
                for (int j = 0; j < 10; ++j) {
                    auto at = [&](int a, int b) {
                        // `a` counts round the ring and `b` round its tube. The tube's middle runs
                        // at a radius of 0.21 and is 0.09 thick from there, so the ring spans 0.12
                        // to 0.3. Steps 24 and 10 come back to angle 0, so i + 1 and j + 1 need no
                        // wrapping.
                        const float u = 2 * kPi * float(a) / 24.f, v = 2 * kPi * float(b) / 10.f;
                        const glm::vec3 d(std::cos(u), std::sin(u), 0);
                        const glm::vec3 n = d * std::cos(v) + glm::vec3(0, 0, std::sin(v));
                        return std::pair{d * (r * 0.7f) + n * (r * 0.3f), n};
                    };
                    const auto [p00, n00] = at(i, j);
                    const auto [p10, n10] = at(i + 1, j);
                    const auto [p01, n01] = at(i, j + 1);
                    const auto [p11, n11] = at(i + 1, j + 1);
                    tri(m, p00, p10, p11, n00, n10, n11);
                    tri(m, p00, p11, p01, n00, n11, n01);
                }
            break;
        case HeadShape::Capsule: {
            std::vector<glm::vec2> profile;
            // Two quarter circles of radius 0.18, centred at z = −0.21 and 0.21. The first ends
            // and the second starts at full radius, so the band between them forms the straight
            // middle; the whole is 0.78 long.
            const float rr = r * 0.6f, half = r * 0.7f;
            for (int i = 0; i <= 6; ++i) {
                const float t = kPi / 2 * float(i) / 6.f;
                profile.push_back({-half - rr * std::cos(t), rr * std::sin(t)});
            }
            for (int i = 0; i <= 6; ++i) {
                const float t = kPi / 2 + kPi / 2 * float(i) / 6.f;
                profile.push_back({half - rr * std::cos(t), rr * std::sin(t)});
            }
            lathe(m, profile);
            break;
        }
        default: {  // the pyramid, its point toward −z
            const glm::vec3 apex(0, 0, -r * 1.3f);
            const glm::vec3 base[4] = {
                {r, r, r * 0.5f}, {-r, r, r * 0.5f}, {-r, -r, r * 0.5f}, {r, -r, r * 0.5f}};
            // The last argument only has to point to the outer side of each sloping face. For the
            // first it is (0, 0.3, 0.228), up and away from the axis, which is enough for flatTri
            // to choose the right normal.
            for (int k = 0; k < 4; ++k)
                flatTri(m, apex, base[k], base[(k + 1) % 4],
                        (base[k] + base[(k + 1) % 4]) * 0.5f - apex * 0.2f);
            flatTri(m, base[0], base[1], base[2], {0, 0, 1});
            flatTri(m, base[0], base[2], base[3], {0, 0, 1});
            break;
        }
    }
    return m;
}

}  // namespace

pw::MeshData pinTailMesh(int tailId) {
    return tailMesh(tailId);
}
pw::MeshData pinHeadMesh(int headId) {
    // Both builders have a default, so a shape sent to the wrong one gives no error: the flat one
    // makes a disc of it and the solid one a pyramid. A new shape needs its case in the builder
    // that isFlatHead picks.
    return isFlatHead(headId) ? flatHead(headShape(headId)) : solidHead(headShape(headId));
}

void addPinMeshes(AssetSink& sink) {
    // Only the ids in use get a mesh, and the id itself goes into the file name, so the numbers
    // need not be consecutive.
    for (int id : usedTailIds()) sink.mesh(fmt::format("Pins/Tails/Pin{}", id), pinTailMesh(id));
    for (int id : usedHeadIds()) sink.mesh(fmt::format("Pins/Heads/PinHead{}", id), pinHeadMesh(id));
}

}  // namespace art
