// The colour shapes: one mark per shape (Palette.h) that "Colour shapes"
// puts on every part, pin and indicator of a matching colour. Each is a
// white shape in a dark outline with a soft shadow, so it reads on any of
// the palette's colours and over the background, even at phone size
// (about 24 pixels). The shapes keep apart when turned with the wheel: no
// diamond beside the square.

#include "game/core/Palette.h"
#include "game/meta/assetgen/AssetGenerator.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace art {
namespace {

constexpr int kSize = 96;
const glm::vec2 kMid(48, 48);
constexpr float kOutline = 7;
const Col kInk = hex(0x1b1f2e);

using Sdf = std::function<float(glm::vec2)>;

Sdf shapeSdf(MarkShape shape) {
    switch (shape) {
        case MarkShape::Circle: return [](glm::vec2 p) { return sdCircle(p, kMid, 30); };
        case MarkShape::Triangle: {
            // Equilateral, its centroid a little below the middle so it looks centred.
            std::vector<glm::vec2> v;
            for (int k = 0; k < 3; ++k) {
                const float a = -1.5707963f + float(k) * 2.0943951f;
                v.push_back(kMid + glm::vec2(0, 4) + 38.f * glm::vec2(std::cos(a), std::sin(a)));
            }
            return [v](glm::vec2 p) { return sdPolygon(p, v) - 3; };
        }
        case MarkShape::Square: return [](glm::vec2 p) { return sdBox(p, kMid, {26, 26}, 5); };
        case MarkShape::Star: {
            const std::vector<glm::vec2> v = starPoints(kMid + glm::vec2(0, 3), 38, 17, 5);
            return [v](glm::vec2 p) { return sdPolygon(p, v) - 2; };
        }
        case MarkShape::Cross:
            return [](glm::vec2 p) {
                return std::min(sdBox(p, kMid, {32, 11}, 3), sdBox(p, kMid, {11, 32}, 3));
            };
        case MarkShape::Heart: {
            const std::vector<glm::vec2> v = heartPoints(kMid + glm::vec2(0, 2), 32);
            return [v](glm::vec2 p) { return sdPolygon(p, v) - 1; };
        }
    }
    return [](glm::vec2 p) { return sdCircle(p, kMid, 30); };
}

Pixmap shapeMark(MarkShape shape) {
    const Sdf sdf = shapeSdf(shape);
    Pixmap p(kSize, kSize);
    // Shadow, outline, then the white face with a light rim at its top.
    p.fillSdf(0, 0, kSize, kSize, [&](glm::vec2 q) { return sdf(q - glm::vec2(0, 3)) - kOutline - 1; },
              withAlpha(hex(0x000000), 0.3f));
    p.fillSdf(0, 0, kSize, kSize, [&](glm::vec2 q) { return sdf(q) - kOutline; }, kInk);
    p.fillSdf(0, 0, kSize, kSize, sdf,
              [](glm::vec2 q) { return mix(hex(0xffffff), hex(0xe3e7ef), std::clamp(q.y / kSize, 0.f, 1.f)); });
    return p;
}

}  // namespace

void addShapeArt(AssetSink& sink) {
    for (MarkShape shape : kMarkShapes) sink.png(Palette::shapeImagePath(shape), shapeMark(shape));
}

}  // namespace art
