// The 24 wheel looks and the grey locked look 0. Each ordinary look (1 to 16)
// is a material: a pattern painted over the part tile, a hub design for the
// centre. The skull family (17 to 24) shares one centre, and each skull look
// has its own colours and background; their parts also come in a "hit"
// version for a part that holds a pin.

#include "game/meta/assetgen/AssetGenerator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace art {
namespace {

constexpr int kTile = 256;    // part textures: the whole wheel
constexpr int kCentre = 128;  // centre textures: the hub
constexpr float kPi = 3.14159265f;

// The material of an ordinary look at a point of the unit square.
Col materialAt(int id, float u, float v) {
    const float x = u * 8.f, y = v * 8.f;
    switch (id) {
        case 1: {  // wood: warped rings with fine grain
            const float w = fbm(x * 0.3f, y * 1.2f, 11, 3);
            const float rings = 0.5f + 0.5f * std::sin((u * 9.f + w * 3.f) * kPi * 2.f);
            const float grain = fbm(x * 4.f, y * 0.4f, 12, 2);
            return mix(hex(0x7a4a21), hex(0xc48a4a), rings * 0.7f + grain * 0.3f);
        }
        case 2: {  // stone: cobbles and dark mortar
            const Cell c = cellular(x * 0.6f, y * 0.6f, 21);
            const float mortar = smoothstep(0.02f, 0.12f, c.d2 - c.d1);
            const float tone = 0.45f + 0.3f * hash01(int(c.id), 0, 22) + 0.15f * fbm(x * 2, y * 2, 23, 2);
            return mix(hex(0x2e2c2a), Col(tone, tone * 0.97f, tone * 0.92f, 1), mortar);
        }
        case 3: {  // brushed metal with rivets
            const float streak = fbm(x * 0.2f, y * 12.f, 31, 3);
            Col c = mix(hex(0x7d858c), hex(0xc9d0d6), streak * 0.6f + v * 0.4f);
            const float rx = std::fmod(u * 4.f, 1.f) - 0.5f, ry = std::fmod(v * 4.f, 1.f) - 0.5f;
            const float r = std::hypot(rx, ry);
            if (r < 0.13f) c = mix(hex(0xeef2f5), hex(0x4b5359), smoothstep(-0.1f, 0.1f, rx + ry));
            return c;
        }
        case 4: {  // candy: diagonal red and white stripes with a gloss
            const float s = 0.5f + 0.5f * std::sin((u + v) * kPi * 8.f);
            Col c = mix(hex(0xf7f2f2), hex(0xe0194f), smoothstep(0.4f, 0.6f, s));
            return mix(c, Col(1), 0.35f * std::exp(-std::pow((v - 0.25f) * 6.f, 2.f)));
        }
        case 5: {  // neon: a glowing grid on near black
            const float gx = std::abs(std::fmod(u * 4.f, 1.f) - 0.5f),
                        gy = std::abs(std::fmod(v * 4.f, 1.f) - 0.5f);
            const float d = 0.5f - std::max(gx, gy);
            const float glow = std::exp(-d * 30.f);
            return mix(hex(0x0b0620), mix(hex(0xff2bd6), hex(0x22f3ff), v), glow);
        }
        case 6: {  // marble: white with grey veins
            const float t =
                std::abs(std::sin((u * 3.f + v * 2.f + fbm(x * 0.5f, y * 0.5f, 61, 4) * 3.f) * kPi));
            const float vein = std::pow(1.f - t, 12.f);
            return mix(mix(hex(0xf4f1ec), hex(0xd9d4cc), fbm(x, y, 62, 2)), hex(0x5d5a58), vein);
        }
        case 7: {  // ice: pale blue with white cracks and frost
            const Cell c = cellular(x * 0.5f, y * 0.5f, 71);
            const float crack = 1.f - smoothstep(0.0f, 0.06f, c.d2 - c.d1);
            Col base = mix(hex(0x8fd3f0), hex(0xe4f7ff), v * 0.6f + 0.4f * fbm(x * 2, y * 2, 72, 2));
            return mix(base, Col(1), crack * 0.9f);
        }
        case 8: {  // lava: basalt plates over glowing cracks
            const Cell c = cellular(x * 0.55f, y * 0.55f, 81);
            const float crack = 1.f - smoothstep(0.0f, 0.15f, c.d2 - c.d1);
            const Col rock = mix(hex(0x1c1412), hex(0x3d2a24), fbm(x * 2, y * 2, 82, 2));
            return mix(rock, mix(hex(0xff4e00), hex(0xffd23f), crack * crack), crack);
        }
        case 9: {  // gold: diamond plate
            const float a = std::abs(std::fmod(u * 6.f + v * 6.f, 1.f) - 0.5f);
            const float b = std::abs(std::fmod(u * 6.f - v * 6.f + 8.f, 1.f) - 0.5f);
            const float ridge = smoothstep(0.08f, 0.f, std::min(a, b));
            return mix(mix(hex(0xb8860b), hex(0xf5d76e), v * 0.5f + 0.25f), hex(0xfff6c8), ridge * 0.8f);
        }
        case 10: {  // leaves: green with veins
            const float lx = std::fmod(u * 3.f, 1.f) - 0.5f, ly = std::fmod(v * 3.f, 1.f) - 0.5f;
            const float vein = std::min(std::abs(lx), std::abs(std::abs(lx) - (ly + 0.5f) * 0.6f));
            return mix(hex(0x2f8f2f), hex(0x8ee05a),
                       fbm(x, y, 101, 2) * 0.6f + (1.f - smoothstep(0.f, 0.05f, vein)) * 0.4f);
        }
        case 11: {  // water: deep blue waves with foam crests
            const float wave =
                std::sin((v * 10.f + std::sin(u * kPi * 4.f) * 0.6f + fbm(x, y, 111, 2)) * kPi);
            return mix(mix(hex(0x0a3d7a), hex(0x1f8ad1), v), hex(0xdff6ff), smoothstep(0.85f, 1.f, wave));
        }
        case 12: {  // brick: offset rows of red bricks
            const float row = std::floor(v * 4.f);
            const float bu = u * 2.f + (std::fmod(row, 2.f) > 0.5f ? 0.5f : 0.f);
            const float mx = std::abs(std::fmod(bu, 1.f) - 0.5f),
                        my = std::abs(std::fmod(v * 4.f, 1.f) - 0.5f);
            const float mortar = smoothstep(0.44f, 0.47f, std::max(mx, my * 1.0f));
            const float tone = hash01(int(std::floor(bu)), int(row), 121);
            return mix(mix(hex(0x9c3b27), hex(0xc45a3c), tone * 0.7f + 0.3f * fbm(x * 3, y * 3, 122, 2)),
                       hex(0xd8cfc4), mortar);
        }
        case 13: {  // denim: a blue twill weave
            const float t = std::fmod((u * 40.f + v * 40.f), 2.f) < 1.f ? 1.f : 0.f;
            const float thread = fbm(x * 6.f, y * 0.5f, 131, 2);
            return mix(hex(0x1d3c6e), hex(0x5c7fb5), t * 0.45f + thread * 0.35f);
        }
        case 14: {  // racing checks
            const bool on = (int(u * 4.f) + int(v * 4.f)) % 2 == 0;
            return on ? hex(0x111111) : hex(0xf2f2f2);
        }
        case 15: {  // pastel polka dots
            const float dx = std::fmod(u * 4.f, 1.f) - 0.5f,
                        dy = std::fmod(v * 4.f + (int(u * 4.f) % 2) * 0.5f, 1.f) - 0.5f;
            const float dot = smoothstep(0.24f, 0.2f, std::hypot(dx, dy));
            return mix(hex(0xfff0a8), hex(0xff7fb6), dot);
        }
        case 16: {  // galaxy: a purple nebula with stars
            const float n = fbm(x * 0.5f, y * 0.5f, 161, 4);
            Col c = mix(hex(0x120727), mix(hex(0x6a1b9a), hex(0x00b3c6), fbm(x, y, 162, 2)),
                        smoothstep(0.4f, 0.8f, n));
            const float star = hash01(int(u * 64), int(v * 64), 163);
            if (star > 0.97f) c = mix(c, Col(1), (star - 0.97f) / 0.03f);
            return c;
        }
        default: {  // the grey locked look
            const float n = fbm(x, y, 1, 2);
            return mix(hex(0x6f6f6f), hex(0x8d8d8d), n);
        }
    }
}

struct SkullStyle {
    Col background, pattern, skull, eyes;
    int motif;  // background motif: 0 plain, 1 stripes, 2 dots, 3 cracks, 4 flames, 5 stars, 6 checks, 7
                // bones
};

SkullStyle skullStyle(int id) {
    switch (id) {
        case 17:
            return {hex(0x1a1a1a), hex(0x333333), hex(0xf1ead8), hex(0x1a1a1a), 0};
        case 18:
            return {hex(0x0f3d12), hex(0x39b54a), hex(0xc9ff8a), hex(0x0a2a0c), 1};
        case 19:
            return {hex(0x4a0a0a), hex(0x9e1b1b), hex(0xf5e6e6), hex(0xc40000), 3};
        case 20:
            return {hex(0x0b2a4a), hex(0x3d7fbf), hex(0xd8f0ff), hex(0x0b2a4a), 2};
        case 21:
            return {hex(0x5a2300), hex(0xff7a00), hex(0xffd08a), hex(0x3a1500), 4};
        case 22:
            return {hex(0x2a0b45), hex(0x8e44ad), hex(0xe8d5ff), hex(0x2a0b45), 5};
        case 23:
            return {hex(0x4a3a00), hex(0xc9a227), hex(0xfff1a8), hex(0x4a3a00), 6};
        default:
            return {hex(0xff5fa2), hex(0xffffff), hex(0xfffaf0), hex(0x3a0ca3), 7};
    }
}

Col skullBackground(const SkullStyle& s, float u, float v) {
    float t = 0;
    switch (s.motif) {
        case 1:
            t = smoothstep(0.3f, 0.5f, std::abs(std::fmod(u * 5.f, 1.f) - 0.5f));
            break;
        case 2:
            t = smoothstep(0.2f, 0.15f,
                           std::hypot(std::fmod(u * 5.f, 1.f) - 0.5f, std::fmod(v * 5.f, 1.f) - 0.5f));
            break;
        case 3: {
            const Cell c = cellular(u * 4.f, v * 4.f, 191);
            t = 1.f - smoothstep(0.f, 0.08f, c.d2 - c.d1);
            break;
        }
        case 4:
            t = smoothstep(0.4f, 0.9f, v + 0.25f * std::sin(u * 25.f) * fbm(u * 6, v * 6, 211, 2) - 0.1f);
            break;
        case 5:
            t = hash01(int(u * 40), int(v * 40), 221) > 0.93f ? 1.f : 0.f;
            break;
        case 6:
            t = (int(u * 6.f) + int(v * 6.f)) % 2 ? 0.6f : 0.f;
            break;
        case 7:
            t = smoothstep(0.06f, 0.02f, std::min(std::abs(u - v), std::abs(u + v - 1.f))) * 0.7f;
            break;
        default:
            t = fbm(u * 8, v * 8, 171, 2) * 0.6f;
            break;
    }
    return mix(s.background, s.pattern, t);
}

void drawSkull(Pixmap& p, glm::vec2 c, float r, Col bone, Col eyes, bool crossedOut) {
    const Col shadow = withAlpha(Col(0, 0, 0, 1), 0.35f);
    p.disc(c + glm::vec2(r * 0.06f, r * 0.08f), r * 0.72f, shadow);
    p.disc(c - glm::vec2(0, r * 0.1f), r * 0.7f, bone);
    p.roundRect(c + glm::vec2(-r * 0.38f, r * 0.2f), c + glm::vec2(r * 0.38f, r * 0.75f), r * 0.15f, bone);
    if (crossedOut) {
        for (float s : {-1.f, 1.f}) {
            const glm::vec2 e = c + glm::vec2(s * r * 0.28f, -r * 0.1f);
            p.line(e - glm::vec2(r * 0.14f), e + glm::vec2(r * 0.14f), r * 0.08f, eyes);
            p.line(e + glm::vec2(-r * 0.14f, r * 0.14f), e + glm::vec2(r * 0.14f, -r * 0.14f), r * 0.08f,
                   eyes);
        }
    } else {
        p.disc(c + glm::vec2(-r * 0.28f, -r * 0.1f), r * 0.18f, eyes);
        p.disc(c + glm::vec2(r * 0.28f, -r * 0.1f), r * 0.18f, eyes);
    }
    p.polygon({c + glm::vec2(0, r * 0.12f), c + glm::vec2(-r * 0.08f, r * 0.28f),
               c + glm::vec2(r * 0.08f, r * 0.28f)},
              eyes);
    for (int i = -2; i <= 2; ++i)
        p.line(c + glm::vec2(float(i) * r * 0.13f, r * 0.45f), c + glm::vec2(float(i) * r * 0.13f, r * 0.72f),
               r * 0.04f, eyes);
}

// The part textures span the whole wheel: the ring-part meshes map their
// uvs over the outer disc, so each part shows its own slice. A dark outer
// rim and a light inner line frame the ring.
void ringFinish(Pixmap& p) {
    const float half = float(p.width()) / 2;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const float r = std::hypot(float(x) + 0.5f - half, float(y) + 0.5f - half) / half;
            Col& c = p.at(x, y);
            const float rim = 0.5f * smoothstep(0.9f, 0.98f, r);
            const float line = 0.3f * smoothstep(0.03f, 0.f, std::abs(r - 0.86f));
            const float sheen = 0.12f * smoothstep(0.4f, 0.85f, r) * smoothstep(0.9f, 0.85f, r);
            c = Col(glm::mix(glm::mix(glm::vec3(c), glm::vec3(1), line + sheen), glm::vec3(0), rim), c.a);
        }
}

// Skulls around the ring, where the parts are.
void skullRing(Pixmap& p, const SkullStyle& s, bool hit) {
    const float half = float(p.width()) / 2;
    for (int k = 0; k < 8; ++k) {
        const float a = float(k) * kPi / 4 + kPi / 8;
        const glm::vec2 c = glm::vec2(half) + glm::vec2(std::cos(a), std::sin(a)) * (half * 0.7f);
        drawSkull(p, c, half * 0.17f, s.skull, s.eyes, hit);
    }
}

Pixmap skullPart(int id, bool hit) {
    const SkullStyle s = skullStyle(id);
    Pixmap p(kTile, kTile);
    p.shade([&](float x, float y) { return skullBackground(s, x / kTile, y / kTile); });
    skullRing(p, s, hit);
    if (hit) {
        p = p.greyed(Col(0.55f, 0.5f, 0.5f, 1));
        for (int k = 0; k < 8; ++k) {  // cracks across the ring
            const float a = float(k) * kPi / 4;
            const glm::vec2 d(std::cos(a), std::sin(a)), n(-d.y, d.x);
            const glm::vec2 c(kTile / 2.f);
            p.line(c + d * 60.f, c + d * 90.f + n * 10.f, 3, hex(0xb00000));
            p.line(c + d * 90.f + n * 10.f, c + d * 118.f - n * 6.f, 2, hex(0xb00000));
        }
    }
    ringFinish(p);
    return p;
}

// A skull look's part as a coloured wheel tints it: its pattern in light
// greys, so that a part shows its own colour and not a blend with the
// look's hue (a red part on a green look would turn black).
Pixmap tintablePart(const Pixmap& part) {
    Pixmap p = part.greyed();
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            Col& c = p.at(x, y);
            const float l = 0.8f + 0.2f * c.r;
            c = Col(l, l, l, c.a);
        }
    return p;
}

}  // namespace

Pixmap wheelPartTexture(int id) {
    if (id >= 17) return skullPart(id, false);
    Pixmap p(kTile, kTile);
    p.shade([id](float x, float y) { return materialAt(id, x / kTile, y / kTile); });
    ringFinish(p);
    return p;
}

// The second part type marks a hit-count wheel: the same material with two
// bright dashed rings running round it.
static Pixmap wheelPartType2(const Pixmap& ordinary) {
    Pixmap p = ordinary;
    const float half = kTile / 2.f;
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            const float dx = float(x) + 0.5f - half, dy = float(y) + 0.5f - half;
            const float r = std::hypot(dx, dy) / half;
            const float a = std::atan2(dy, dx) / (2 * kPi) * 48.f;
            const bool dash = a - std::floor(a) < 0.6f;
            const float band = std::min(std::abs(r - 0.58f), std::abs(r - 0.78f));
            if (dash) p.blend(x, y, Col(1, 1, 1, 0.9f), smoothstep(0.035f, 0.02f, band));
        }
    return p;
}

Pixmap wheelCentreTexture(int id) {
    Pixmap p(kCentre, kCentre);
    const glm::vec2 c(kCentre / 2.f);
    if (id >= 17) {  // the common skull centre
        p.shade([](float x, float y) {
            const float r = std::hypot(x - kCentre / 2.f, y - kCentre / 2.f) / (kCentre / 2.f);
            return mix(hex(0x3a3a3a), hex(0x050505), r);
        });
        p.ring(c, 52, 60, hex(0xb8b0a0));
        drawSkull(p, c + glm::vec2(0, 2), 40, hex(0xf1ead8), hex(0x111111), false);
        return p;
    }
    p.shade([id](float x, float y) {
        return scaled(materialAt(id, x / kCentre * 0.6f, y / kCentre * 0.6f), 0.8f);
    });
    const Col rim = id == 0 ? hex(0x555555) : scaled(materialAt(id, 0.3f, 0.3f), 1.35f);
    p.ring(c, 50, 62, withAlpha(rim, 0.9f));
    p.ring(c, 46, 50, Col(0, 0, 0, 0.4f));
    if (id == 0) {  // a padlock on the locked look
        p.ring(c + glm::vec2(0, -10), 13, 20, hex(0xdddddd));
        p.roundRect(c + glm::vec2(-24, -6), c + glm::vec2(24, 28), 6, hex(0xdddddd));
        p.disc(c + glm::vec2(0, 8), 5, hex(0x555555));
        return p;
    }
    // A hub emblem whose point count tells the looks apart even in grey.
    const int points = 3 + (id % 6);
    p.polygon(starPoints(c, 30, 14, points, float(id) * 0.3f), withAlpha(scaled(rim, 1.1f), 0.95f));
    p.disc(c, 11, hex(0x222222));
    p.disc(c - glm::vec2(3), 4, Col(1, 1, 1, 0.6f));
    return p;
}

Pixmap renderWheelPreview(const Pixmap& centre, const Pixmap& part, int size, int parts) {
    Pixmap out(size, size);
    const float R = float(size) * 0.48f, rc = R * 0.42f, cx = float(size) / 2, cy = float(size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            const float r = std::hypot(dx, dy);
            const float cover = std::clamp(R + 0.5f - r, 0.f, 1.f);
            if (cover <= 0) continue;
            Col c;
            if (r < rc) {
                c = centre.sample((dx / rc * 0.5f + 0.5f) * float(centre.width()),
                                  (dy / rc * 0.5f + 0.5f) * float(centre.height()));
            } else {
                c = part.sample((dx / R * 0.5f + 0.5f) * float(part.width()),
                                (dy / R * 0.5f + 0.5f) * float(part.height()));
                const float a = (std::atan2(dy, dx) + kPi) / (2 * kPi) * float(parts);
                const float u = a - std::floor(a);
                const float gap = std::min(u, 1.f - u) * (2 * kPi * r / float(parts));
                if (gap < 1.2f) c = mix(hex(0x202020), c, gap / 1.2f);
                if (std::abs(r - rc) < 1.5f) c = hex(0x202020);
            }
            out.blend(x, y, withAlpha(c, 1.f), cover);
        }
    return out;
}

void addWheelArt(AssetSink& sink) {
    for (int id = 0; id <= 24; ++id) {
        const Pixmap part = wheelPartTexture(id);
        sink.png(fmt::format("WheelTextures/parts/WheelPart{}", id), part);
        sink.png(fmt::format("WheelTextures/parts/WheelPartsType2/WheelPart{}", id), wheelPartType2(part));
        if (id >= 17) {
            sink.png(fmt::format("WheelTextures/parts/WheelPartsHit/WheelPart{}", id), skullPart(id, true));
            sink.png(fmt::format("WheelTextures/parts/WheelPartsTint/WheelPart{}", id), tintablePart(part));
        }
        const Pixmap centre = wheelCentreTexture(id);
        if (id <= 17) sink.png(fmt::format("WheelTextures/Wheels/WheelCentre{}", id), centre);
        const Pixmap button = renderWheelPreview(centre, part, 128);
        if (id == 0)
            sink.png("Wheels/Grey", button);
        else
            sink.png(fmt::format("Wheels/Wheel{}", id), button);
    }
    // The plain textures of the shared part materials: the grey part that
    // coloured wheels tint, the part holding a pin on looks 1 to 16, and the
    // white flash of a hit.
    Pixmap greyPart(kTile, kTile);
    greyPart.shade(
        [](float x, float y) { return mix(hex(0xd6d6d6), hex(0xf0f0f0), fbm(x / 32, y / 32, 5, 2)); });
    ringFinish(greyPart);
    sink.png("WheelTextures/parts/GreyPart", greyPart);
    Pixmap pinned(kTile, kTile);
    pinned.shade(
        [](float x, float y) { return mix(hex(0x3b3b46), hex(0x55556a), fbm(x / 32, y / 32, 6, 2)); });
    ringFinish(pinned);
    sink.png("WheelTextures/parts/WheelPartHit", pinned);
    Pixmap flash(kTile, kTile);
    flash.shade([](float x, float y) {
        const float r = std::hypot(x - kTile / 2.f, y - kTile / 2.f) / (kTile * 0.7f);
        return Col(1, 1, 1, 1.f - 0.5f * r);
    });
    sink.png("WheelTextures/parts/WheelPartFlash", flash);
}

}  // namespace art
