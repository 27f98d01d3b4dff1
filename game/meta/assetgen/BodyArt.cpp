// The wheel's body and the obstacles, as the camera sees them from above and
// lit from the top left like the rest of the play: the four layers that rise
// as a level goes on (warm steps for the ordinary looks, bone for the skull
// looks), each a disc with a bevelled rim, grooves and a soft highlight; and
// the tops of the obstacles, bevelled tiles and a shaded ball.

#include "game/meta/assetgen/AssetGenerator.h"

#include <fmt/format.h>

#include <cmath>

namespace art {
namespace {

constexpr int kLayer = 256;
/// Towards the light, in picture coordinates (rows run down): the top left.
const glm::vec2 kTowardsLight = glm::normalize(glm::vec2(-1.f, -1.3f));

Col lit(Col c, float brightness) {
    return scaled(c, brightness);
}

// A layer seen from above: the face with two grooves and a highlight, the
// bevel round it (bright towards the light, dark away from it), a dark edge.
Pixmap layerDisc(Col base, uint32_t seed) {
    Pixmap p(kLayer, kLayer);
    const float half = kLayer / 2.f;
    p.shade([&](float x, float y) {
        const glm::vec2 d(x - half, y - half);
        const float r = glm::length(d) / half;
        const glm::vec2 dir = r > 1e-4f ? d / (r * half) : glm::vec2(0);
        const float towards = glm::dot(dir, kTowardsLight);
        const float grain = 0.95f + 0.1f * fbm(x / 14.f, y / 14.f, seed, 2);
        if (r > 0.95f) return lit(base, 0.42f);
        if (r > 0.83f) return lit(base, (0.95f + 0.4f * towards) * grain);
        float b = (0.9f + 0.08f * (1.f - r) + 0.08f * towards * r) * grain;
        for (const float groove : {0.38f, 0.64f}) b *= 1.f - 0.22f * std::exp(-std::pow((r - groove) / 0.014f, 2.f));
        Col c = lit(base, b);
        const glm::vec2 spot = glm::vec2(half) + kTowardsLight * (half * 0.45f);
        const float shine = std::exp(-glm::dot(glm::vec2(x, y) - spot, glm::vec2(x, y) - spot) / (half * half * 0.05f));
        return mix(c, Col(1), 0.28f * shine);
    });
    return p;
}

// An obstacle's top: a rounded tile, lighter along its edges towards the light.
Pixmap tile(Col base, int width, int height) {
    Pixmap p(width, height, lit(base, 0.5f));
    const float bevel = float(std::min(width, height)) * 0.18f;
    p.shade([&](float x, float y) {
        const float toLeft = x, toTop = y, toRight = float(width) - x, toBottom = float(height) - y;
        const float edge = std::min({toLeft, toTop, toRight, toBottom});
        if (edge < 1.5f) return lit(base, 0.45f);
        if (edge < bevel) {
            if (edge == toLeft || edge == toTop) return lit(base, 1.35f);
            return lit(base, 0.7f);
        }
        const float v = y / float(height);
        return mix(lit(base, 1.15f), lit(base, 0.92f), v);
    });
    return p;
}

}  // namespace

void addBodyArt(AssetSink& sink) {
    const uint32_t steps[4] = {0xff8a3d, 0xffc93c, 0x4cc76b, 0x4aa3f0};
    const uint32_t bone[4] = {0x8c8073, 0xa69a8c, 0xbfb3a5, 0xd9cfc2};
    for (int j = 0; j < 4; ++j) {
        sink.png(fmt::format("WheelTextures/Layers/Layer{}", j + 1), layerDisc(hex(steps[j]), 300 + uint32_t(j)));
        sink.png(fmt::format("WheelTextures/Layers/SkullLayer{}", j + 1), layerDisc(hex(bone[j]), 310 + uint32_t(j)));
    }
    sink.png("Obstacles/Block", tile(hex(0xf25a3c), 64, 88));
    sink.png("Obstacles/Twin", tile(hex(0x4cc76b), 64, 64));
    sink.png("Obstacles/Spoke", tile(hex(0x4aa3f0), 256, 32));
    sink.png("Obstacles/Orb", shadedBall(hex(0xd84fd8)));
}

}  // namespace art
