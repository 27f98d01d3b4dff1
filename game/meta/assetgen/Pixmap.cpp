/*
 * Draws shapes, scaled images and noise into a float RGBA canvas. Each shape method describes
 * itself as a signed distance and hands it, with a bounding box, to fillSdf, which turns distance
 * into coverage and passes the covered pixels to blend. drawImage reaches blend too, with colours
 * read through sample. The canvas keeps nothing but its pixels, so call order is painting order
 * and later shapes cover earlier ones. The free functions supply distances, outlines and noise and
 * touch no canvas.
 */
#include "game/meta/assetgen/Pixmap.h"

#include <algorithm>
#include <cmath>

namespace art {

Pixmap::Pixmap(int width, int height, Col fill)
    : w_(width), h_(height), px_(size_t(width) * size_t(height), fill) {}

Col Pixmap::sample(float x, float y) const {
    // Centres sit at x + 0.5, so the shift makes whole numbers mean pixel indices: x = 2.0 becomes
    // 1.5, halfway between columns 1 and 2. The clamp keeps x0 and y0 valid indices.
    x = std::clamp(x - 0.5f, 0.f, float(w_ - 1));
    y = std::clamp(y - 0.5f, 0.f, float(h_ - 1));
    const int x0 = int(x), y0 = int(y);
    // In the last column or row the neighbour falls back to the pixel itself, so nothing is read
    // past the edge.
    const int x1 = std::min(x0 + 1, w_ - 1), y1 = std::min(y0 + 1, h_ - 1);
    const float fx = x - float(x0), fy = y - float(y0);
    return mix(mix(at(x0, y0), at(x1, y0), fx), mix(at(x0, y1), at(x1, y1), fx), fy);
}

void Pixmap::shade(const std::function<Col(float, float)>& paint) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            at(x, y) = glm::clamp(paint(float(x) + 0.5f, float(y) + 0.5f), Col(0), Col(1));
}

void Pixmap::blend(int x, int y, Col c, float coverage) {
    // Callers may pass pixels off the canvas; they are dropped here because at() does no bounds
    // check.
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    const float sa = std::clamp(c.a * coverage, 0.f, 1.f);
    if (sa <= 0.f) return;
    Col& d = at(x, y);
    const float oa = sa + d.a * (1.f - sa);
    if (oa <= 0.f) return;
    // Colours are straight, so the weighted sum is divided by the new alpha. White at coverage 0.5
    // over an empty pixel gives oa = 0.5 and rgb = 0.5 / 0.5 = 1: half-transparent white, not
    // grey.
    const glm::vec3 rgb = (glm::vec3(c) * sa + glm::vec3(d) * d.a * (1.f - sa)) / oa;
    d = Col(glm::clamp(rgb, glm::vec3(0), glm::vec3(1)), oa);
}

void Pixmap::fillSdf(float x0, float y0, float x1, float y1, const std::function<float(glm::vec2)>& sdf,
                     const std::function<Col(glm::vec2)>& paint) {
    // The box grows by a pixel on each side, since the smoothed edge reaches half a pixel beyond
    // the shape, and is then cut to the canvas.
    const int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
    const int ix1 = std::min(w_, int(std::ceil(x1)) + 1), iy1 = std::min(h_, int(std::ceil(y1)) + 1);
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            const glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            // Distance -0.5 or less covers fully, 0 covers half, 0.5 or more not at all. This
            // holds only for distances in pixels; a scaled one would blur or harden the edge.
            const float cover = std::clamp(0.5f - sdf(p), 0.f, 1.f);
            if (cover > 0.f) blend(x, y, paint(p), cover);
        }
}

void Pixmap::fillSdf(float x0, float y0, float x1, float y1, const std::function<float(glm::vec2)>& sdf,
                     Col c) {
    fillSdf(x0, y0, x1, y1, sdf, [c](glm::vec2) { return c; });
}

void Pixmap::disc(glm::vec2 c, float r, Col col) {
    fillSdf(
        c.x - r, c.y - r, c.x + r, c.y + r, [=](glm::vec2 p) { return sdCircle(p, c, r); }, col);
}

void Pixmap::ring(glm::vec2 c, float r0, float r1, Col col) {
    // The band is measured from its middle radius: for r0 = 16 and r1 = 26, mid is 21 and half is
    // 5, so a point 24 from the centre gets 3 - 5 = -2, inside.
    const float mid = (r0 + r1) / 2, half = (r1 - r0) / 2;
    fillSdf(
        c.x - r1, c.y - r1, c.x + r1, c.y + r1,
        [=](glm::vec2 p) { return std::abs(glm::length(p - c) - mid) - half; }, col);
}

void Pixmap::roundRect(glm::vec2 min, glm::vec2 max, float radius, Col col) {
    const glm::vec2 c = (min + max) / 2.f, half = (max - min) / 2.f;
    fillSdf(
        min.x, min.y, max.x, max.y, [=](glm::vec2 p) { return sdBox(p, c, half, radius); }, col);
}

void Pixmap::line(glm::vec2 a, glm::vec2 b, float width, Col col) {
    // Subtracting r from the distance to the segment thickens it evenly, so the ends are round and
    // reach r beyond a and b.
    const float r = width / 2;
    fillSdf(
        std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r,
        [=](glm::vec2 p) { return sdSegment(p, a, b) - r; }, col);
}

void Pixmap::polygon(const std::vector<glm::vec2>& points, Col col) {
    // With no points the bounds stay inverted, fillSdf loops over nothing, and sdPolygon never
    // reads its first vertex.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const glm::vec2& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    fillSdf(
        lo.x, lo.y, hi.x, hi.y, [&](glm::vec2 p) { return sdPolygon(p, points); }, col);
}

void Pixmap::drawImage(const Pixmap& src, glm::vec2 min, glm::vec2 max, Col tint) {
    // Whole pixels are painted here, without edge smoothing. A min left of or above the canvas
    // crops the image rather than shifting it, because u and v below still count from the original
    // min.
    const int x0 = std::max(0, int(min.x)), y0 = std::max(0, int(min.y));
    const int x1 = std::min(w_, int(std::ceil(max.x))), y1 = std::min(h_, int(std::ceil(max.y)));
    const glm::vec2 size = max - min;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const float u = (float(x) + 0.5f - min.x) / size.x, v = (float(y) + 0.5f - min.y) / size.y;
            blend(x, y, src.sample(u * float(src.width()), v * float(src.height())) * tint);
        }
}

Pixmap Pixmap::greyed(Col tint) const {
    Pixmap out(w_, h_);
    for (size_t i = 0; i < px_.size(); ++i) out.px_[i] = glm::clamp(grey(px_[i]) * tint, Col(0), Col(1));
    return out;
}

pw::Image Pixmap::toImage() const {
    pw::Image img;
    img.width = w_;
    img.height = h_;
    img.rgba.resize(px_.size() * 4);
    // Rounding to the nearest step lets bytes loaded by fromImage come back unchanged.
    for (size_t i = 0; i < px_.size(); ++i)
        for (int k = 0; k < 4; ++k)
            img.rgba[i * 4 + size_t(k)] = uint8_t(std::lround(std::clamp(px_[i][k], 0.f, 1.f) * 255.f));
    return img;
}

Pixmap Pixmap::fromImage(const pw::Image& image) {
    Pixmap out(image.width, image.height);
    // The loop runs by canvas size, so rgba must hold at least width × height × 4 bytes.
    for (size_t i = 0; i < out.px_.size(); ++i)
        for (int k = 0; k < 4; ++k) out.px_[i][k] = float(image.rgba[i * 4 + size_t(k)]) / 255.f;
    return out;
}

float sdCircle(glm::vec2 p, glm::vec2 c, float r) {
    return glm::length(p - c) - r;
}

float sdBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float radius) {
    // The box is shrunk by the radius here and grown back by the final subtraction, which rounds
    // the corners. With half 26 and radius 5, the square corner has q = (5, 5) and distance 7.07 -
    // 5 = 2.07, outside.
    const glm::vec2 q = glm::abs(p - c) - half + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.f) - radius;
}

float sdSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 pa = p - a, ba = b - a;
    // h is the nearest point's place along the segment, held between its ends. The small floor
    // avoids 0 / 0 when a equals b, leaving the distance to that point.
    const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-9f), 0.f, 1.f);
    return glm::length(pa - ba * h);
}

float sdPolygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
    // Needs at least one vertex. Distances stay squared until the single root at the end.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const glm::vec2 e = v[j] - v[i], w = p - v[i];
        const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-9f), 0.f, 1.f);
        d = std::min(d, glm::dot(b, b));
        // Each edge crossed by a ray from p flips the sign, so winding direction does not matter.
        // Pairing >= with < counts a vertex shared by two edges only once.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

std::vector<glm::vec2> starPoints(glm::vec2 c, float r, float ri, int points, float turn) {
    std::vector<glm::vec2> out;
    for (int i = 0; i < points * 2; ++i) {
        // The quarter turn back puts the first tip at the top, as y grows downwards.
        const float a = turn + float(i) * 3.14159265f / float(points) - 3.14159265f / 2;
        const float rr = (i % 2 == 0) ? r : ri;
        out.push_back(c + rr * glm::vec2(std::cos(a), std::sin(a)));
    }
    return out;
}

std::vector<glm::vec2> heartPoints(glm::vec2 c, float r) {
    std::vector<glm::vec2> out;
    for (int i = 0; i < 48; ++i) {
        const float t = float(i) / 48.f * 6.2831853f;
        const float x = 16 * std::pow(std::sin(t), 3.f);
        const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        // The curve's lowest point is y = -17 (i = 24), which lands 17 - 2 = 15 units below c; the
        // 2 lifts the heart to sit roughly centred.
        out.push_back(c + glm::vec2(x, -y - 2.f) * (r / 17.f));
    }
    return out;
}

float hash01(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // 24 bits fit a float exactly, so the result stays below 1.
    return float(h & 0xffffff) / float(0x1000000);
}

float valueNoise(float x, float y, uint32_t seed) {
    // floor, not a plain cast, keeps cells even below zero: -0.3 gives cell -1 and offset 0.7.
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float a = hash01(ix, iy, seed), b = hash01(ix + 1, iy, seed);
    const float c = hash01(ix, iy + 1, seed), d = hash01(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float fbm(float x, float y, uint32_t seed, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * valueNoise(x, y, seed + uint32_t(o) * 7919u);
        norm += amp;
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    // Dividing by the summed weights keeps the result in [0, 1]; octaves must be at least 1, or
    // this is 0 / 0.
    return sum / norm;
}

Cell cellular(float x, float y, uint32_t seed) {
    const int cx = int(std::floor(x)), cy = int(std::floor(y));
    Cell best{1e9f, 1e9f, 0};
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            const int gx = cx + i, gy = cy + j;
            // The jitter runs from 0.15 to 0.85, so each point stays inside its own cell.
            const float px = float(gx) + 0.15f + 0.7f * hash01(gx, gy, seed);
            const float py = float(gy) + 0.15f + 0.7f * hash01(gx, gy, seed + 1u);
            const float d = std::hypot(px - x, py - y);
            if (d < best.d1) {
                // The old nearest becomes the second nearest before it is overwritten.
                best.d2 = best.d1;
                best.d1 = d;
                best.id = uint32_t(gx) * 73856093u ^ uint32_t(gy) * 19349663u;
            } else if (d < best.d2) {
                best.d2 = d;
            }
        }
    return best;
}

}  // namespace art
