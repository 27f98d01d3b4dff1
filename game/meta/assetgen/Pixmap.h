#pragma once
// The drawing kit of the procedural art: a float RGBA canvas (rows top-down,
// pixel centres at x + 0.5), anti-aliased shapes given by signed distances,
// cheap value noise and cellular noise. Everything is a pure function of its
// arguments, so the same calls give the same bytes on every run.

#include "engine/render/Image.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace art {

using Col = glm::vec4;  // straight (not premultiplied) colour, each channel in [0, 1]

/// A colour from 0xRRGGBB and an alpha.
inline Col hex(uint32_t rgb, float alpha = 1.f) {
    return Col(float((rgb >> 16) & 0xff) / 255.f, float((rgb >> 8) & 0xff) / 255.f, float(rgb & 0xff) / 255.f,
               alpha);
}
inline Col mix(const Col& a, const Col& b, float t) {
    return a + (b - a) * t;
}
inline Col withAlpha(Col c, float alpha) {
    c.a = alpha;
    return c;
}
/// rgb × brightness, clamped.
inline Col scaled(Col c, float brightness) {
    return Col(glm::clamp(glm::vec3(c) * brightness, glm::vec3(0), glm::vec3(1)), c.a);
}
/// The same lightness, no hue.
inline Col grey(const Col& c) {
    const float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return Col(l, l, l, c.a);
}

class Pixmap {
  public:
    Pixmap(int width, int height, Col fill = Col(0));

    int width() const { return w_; }
    int height() const { return h_; }
    Col& at(int x, int y) { return px_[size_t(y) * size_t(w_) + size_t(x)]; }
    const Col& at(int x, int y) const { return px_[size_t(y) * size_t(w_) + size_t(x)]; }
    /// Bilinear sample at continuous pixel coordinates, clamped at the edges.
    Col sample(float x, float y) const;

    /// Every pixel from a function of the pixel centre.
    void shade(const std::function<Col(float x, float y)>& paint);
    /// Paints `c` over the pixel with the given coverage (source-over).
    void blend(int x, int y, Col c, float coverage = 1.f);

    /// A shape by its signed distance in pixels (negative inside), painted by
    /// `paint` over the bounding box [x0, x1) × [y0, y1). Edges are smoothed
    /// over one pixel.
    void fillSdf(float x0, float y0, float x1, float y1, const std::function<float(glm::vec2)>& sdf,
                 const std::function<Col(glm::vec2)>& paint);
    void fillSdf(float x0, float y0, float x1, float y1, const std::function<float(glm::vec2)>& sdf, Col c);

    void disc(glm::vec2 c, float r, Col col);
    void ring(glm::vec2 c, float r0, float r1, Col col);
    void roundRect(glm::vec2 min, glm::vec2 max, float radius, Col col);
    void line(glm::vec2 a, glm::vec2 b, float width, Col col);
    void polygon(const std::vector<glm::vec2>& points, Col col);
    /// Draws `src` scaled into [min, max) (bilinear), tinted by `tint`.
    void drawImage(const Pixmap& src, glm::vec2 min, glm::vec2 max, Col tint = Col(1));

    /// Every pixel turned grey (lightness kept), then tinted.
    Pixmap greyed(Col tint = Col(1)) const;
    pw::Image toImage() const;
    static Pixmap fromImage(const pw::Image& image);

  private:
    int w_, h_;
    std::vector<Col> px_;
};

// Signed distances (negative inside), in the units of the point given.
float sdCircle(glm::vec2 p, glm::vec2 c, float r);
float sdBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float radius = 0.f);
float sdSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b);
float sdPolygon(glm::vec2 p, const std::vector<glm::vec2>& v);
/// A star with `points` tips, outer radius r, inner radius ri.
std::vector<glm::vec2> starPoints(glm::vec2 c, float r, float ri, int points, float turn = 0.f);
/// A heart fitted into a box of half-size r around c.
std::vector<glm::vec2> heartPoints(glm::vec2 c, float r);

// Noise in [0, 1]; `seed` picks an independent field.
float hash01(int x, int y, uint32_t seed);
float valueNoise(float x, float y, uint32_t seed);
float fbm(float x, float y, uint32_t seed, int octaves);
/// Distances to the nearest and second-nearest cell point of a jittered
/// grid with cells of size 1, and the nearest cell's id.
struct Cell {
    float d1, d2;
    uint32_t id;
};
Cell cellular(float x, float y, uint32_t seed);

inline float smoothstep(float e0, float e1, float x) {
    const float t = glm::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

}  // namespace art
