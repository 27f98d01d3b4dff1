// The pins' 2D images: each head in its colour and in grey, each tail in blue
// and in grey-white, and the plain textures of the 3D pins.

#include "game/meta/PinLooks.h"
#include "game/meta/assetgen/AssetGenerator.h"
#include "game/meta/assetgen/PinDesign.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace art {

// Turns pin ids into looks and paints those looks as images. Small pure functions map a head id to
// shape, band and colour and a tail id to a style; drawHead and drawTail switch on the result and
// paint into a pixmap, with the colour passed in so that coloured and grey versions share one
// drawing. The export at the end walks the ids found in the default head and tail combinations and
// writes both versions of each, followed by the textures of the 3D pins. The mappings and the
// switches both depend on the order and number of the enum values, so they have to change
// together.
HeadShape headShape(int headId) {
    // Ids 1 to 11 are enum values 0 to 10, so inserting a shape among them would change the look
    // of existing ids.
    if (headId >= 1 && headId <= 11) return HeadShape(headId - 1);
    // From 12 on, the ids cycle through eight consecutive values starting at Sphere: 12 and 20
    // both give Sphere, 21 the one after it. The max keeps the remainder from going negative and
    // sends ids below 1 to Sphere.
    const int solid = ((std::max(headId, 12) - 12) % 8);
    return HeadShape(int(HeadShape::Sphere) + solid);
}
// The limit has to match the one in headShape, where the solids begin at 12.
bool isFlatHead(int headId) {
    return headId < 12;
}
// At 20 the solids start over, and the band tells the second round from the first: 12 and 20 share
// a shape, but only 20 is banded.
bool headBanded(int headId) {
    return headId >= 20;
}

Col headColour(int headId) {
    static const uint32_t palette[27] = {
        0xe53935, 0xfdd835, 0xff4081, 0x00bcd4, 0x8e24aa, 0xff9800, 0x43a047, 0x3949ab, 0xd81b60,
        0xffc107, 0x26c6da, 0xf44336, 0x7cb342, 0x5e35b1, 0xfb8c00, 0x00897b, 0xc0ca33, 0x6d4c41,
        0x1e88e5, 0xab47bc, 0x00e676, 0xff6e40, 0x90a4ae, 0xffd54f, 0x4dd0e1, 0xf06292, 0x212121,
    };
    // Ids outside 1 to 27 take the nearest end of the palette: 0 gets the first colour, 40 the
    // last.
    return hex(palette[std::clamp(headId, 1, 27) - 1]);
}

// Ids nine apart share a style. Clamping first keeps the index from 0 to 8, so an id of 0 gets the
// style of tail 1.
TailStyle tailStyle(int tailId) {
    return TailStyle((std::clamp(tailId, 1, kPinTailCount) - 1) % 9);
}

namespace {

// The ids on one side of the looks' "tail-head" entries: 0 the tails, 1 the heads.
std::set<int> usedIds(int side) {
    // A set, because an id may occur in many combinations but should be exported once. It also
    // fixes the order as ascending.
    std::set<int> ids;
    for (const std::string& combo : defaultPinHeadTailCombinations()) {
        const size_t dash = combo.find('-');
        // For "3-14" side 0 gives 3 and side 1 gives 14. Text that does not start with a number
        // makes stoi throw, which ends the whole export unless a caller catches it.
        ids.insert(std::stoi(side == 0 ? combo.substr(0, dash) : combo.substr(dash + 1)));
    }
    return ids;
}

}  // namespace

std::set<int> usedTailIds() {
    return usedIds(0);
}
std::set<int> usedHeadIds() {
    return usedIds(1);
}

namespace {

constexpr int kHead = 128;
constexpr int kTailW = 64, kTailH = 256;

// Light from the top-left: brighter there, darker toward the bottom-right.
Col lit(Col base, glm::vec2 p, glm::vec2 c, float r) {
    // (0.6, 0.8) has length 1, so t is the position along the light's direction in units of r. The
    // factor is 1.5 at the bright rim, 1.15 in the centre and 0.8 at the dark rim; the clamp holds
    // it there for points beyond r.
    const float t = glm::dot(p - c, glm::vec2(0.6f, 0.8f)) / r;
    return scaled(base, 1.15f - 0.35f * std::clamp(t, -1.f, 1.f));
}

void drawHead(Pixmap& p, int id, Col base) {
    const glm::vec2 c(64, 64);
    const float r = 50;
    const Col dark = scaled(base, 0.55f), light = scaled(base, 1.35f);
    // Paints the shape twice: first in dark, grown by 3 pixels by lowering its distance, then lit
    // at true size. What remains visible of the first is the outline, so the order matters.
    auto shaded = [&](float x0, float y0, float x1, float y1, auto sdf) {
        p.fillSdf(
            x0, y0, x1, y1, [&](glm::vec2 q) { return sdf(q) - 3.f; }, dark);  // outline
        p.fillSdf(x0, y0, x1, y1, sdf, [&](glm::vec2 q) { return lit(base, q, c, r); });
    };
    // Finds the box around the points for shaded. The margin of 4 leaves room for the 3-pixel
    // outline and its soft edge; a smaller one would cut the outline off.
    auto poly = [&](std::vector<glm::vec2> pts) {
        glm::vec2 lo(kHead), hi(0);
        for (const glm::vec2& q : pts) {
            lo = glm::min(lo, q - 4.f);
            hi = glm::max(hi, q + 4.f);
        }
        shaded(lo.x, lo.y, hi.x, hi.y, [pts](glm::vec2 q) { return sdPolygon(q, pts); });
    };
    switch (headShape(id)) {
        case HeadShape::Disc:
            shaded(0, 0, kHead, kHead, [&](glm::vec2 q) { return sdCircle(q, c, r - 4); });
            p.ring(c, r * 0.55f, r * 0.65f, withAlpha(light, 0.9f));
            break;
        case HeadShape::Star:
            poly(starPoints(c, r, r * 0.45f, 5));
            break;
        case HeadShape::Heart:
            poly(heartPoints(c + glm::vec2(0, 4), r));
            break;
        case HeadShape::Rhombus:
            poly({c + glm::vec2(0, -r), c + glm::vec2(r * 0.75f, 0), c + glm::vec2(0, r),
                  c + glm::vec2(-r * 0.75f, 0)});
            break;
        case HeadShape::Hexagon:
            // With the inner radius equal to the outer one, a three-pointed star has six corners
            // at the same distance from the centre: a hexagon.
            poly(starPoints(c, r, r, 3, 0.f));
            break;
        case HeadShape::Flower:
            for (int k = 0; k < 6; ++k) {
                // The step is a sixth of a full turn in radians. Each petal is outlined and filled
                // before the next, so a later petal's outline shows on top of its neighbour.
                const float a = float(k) * 1.0471976f;
                const glm::vec2 pc = c + glm::vec2(std::cos(a), std::sin(a)) * (r * 0.55f);
                shaded(0, 0, kHead, kHead, [pc, r](glm::vec2 q) { return sdCircle(q, pc, r * 0.4f); });
            }
            p.disc(c, r * 0.35f, hex(0xfff176));
            break;
        case HeadShape::Triangle:
            poly({c + glm::vec2(0, -r), c + glm::vec2(r * 0.9f, r * 0.7f),
                  c + glm::vec2(-r * 0.9f, r * 0.7f)});
            break;
        case HeadShape::Square:
            shaded(0, 0, kHead, kHead, [&](glm::vec2 q) { return sdBox(q, c, glm::vec2(r * 0.8f), 12); });
            break;
        case HeadShape::Cross:
            shaded(0, 0, kHead, kHead, [&](glm::vec2 q) {
                // The smaller of two distances is their union, so the two bars get one common
                // outline without lines where they cross.
                return std::min(sdBox(q, c, glm::vec2(r * 0.9f, r * 0.3f), 6),
                                sdBox(q, c, glm::vec2(r * 0.3f, r * 0.9f), 6));
            });
            break;
        case HeadShape::Crescent:
            shaded(0, 0, kHead, kHead, [&](glm::vec2 q) {
                // The larger of one distance and the negated other cuts the second circle out of
                // the first. Its centre lies up and to the right, which leaves the crescent on the
                // lower left.
                return std::max(sdCircle(q, c, r - 4),
                                -sdCircle(q, c + glm::vec2(r * 0.45f, -r * 0.2f), r * 0.75f));
            });
            break;
        case HeadShape::Star6:
            poly(starPoints(c, r, r * 0.55f, 6));
            break;
        case HeadShape::Sphere:
            p.disc(c, r, dark);
            p.fillSdf(
                0, 0, kHead, kHead, [&](glm::vec2 q) { return sdCircle(q, c, r - 3); },
                [&](glm::vec2 q) {
                    // Distance from a highlight up and left of the centre, scaled so that light
                    // has turned fully dark at 80 pixels.
                    const float d = glm::length(q - (c - glm::vec2(r * 0.35f))) / (r * 1.6f);
                    return mix(light, dark, std::clamp(d, 0.f, 1.f));
                });
            p.disc(c - glm::vec2(r * 0.4f), r * 0.15f, Col(1, 1, 1, 0.8f));
            break;
        case HeadShape::Cube: {
            // 0.87 and 0.5 are about the sine and cosine of 60 degrees, so the six outer corners
            // form a regular hexagon and the three visible faces meet in its centre c.
            const glm::vec2 top = c + glm::vec2(0, -r), tr = c + glm::vec2(r * 0.87f, -r * 0.5f),
                            br = c + glm::vec2(r * 0.87f, r * 0.5f);
            const glm::vec2 bot = c + glm::vec2(0, r), bl = c + glm::vec2(-r * 0.87f, r * 0.5f),
                            tl = c + glm::vec2(-r * 0.87f, -r * 0.5f);
            p.polygon({top, tr, br, bot, bl, tl}, dark);
            p.polygon({top, tr, c, tl}, light);
            p.polygon({tl, c, bot, bl}, base);
            p.polygon({c, tr, br, bot}, scaled(base, 0.75f));
            break;
        }
        case HeadShape::Octahedron: {
            const glm::vec2 t = c + glm::vec2(0, -r), b = c + glm::vec2(0, r),
                            l = c + glm::vec2(-r * 0.7f, 0), rr = c + glm::vec2(r * 0.7f, 0);
            // The inner corner sits slightly right of and below the centre, so the four facets
            // differ in size and the solid looks turned. Their shades darken from top left to
            // bottom right.
            const glm::vec2 m = c + glm::vec2(r * 0.15f, r * 0.05f);
            p.polygon({t, rr, b, l}, dark);
            p.polygon({t, m, l}, light);
            p.polygon({t, rr, m}, base);
            p.polygon({l, m, b}, scaled(base, 0.85f));
            p.polygon({m, rr, b}, scaled(base, 0.6f));
            break;
        }
        case HeadShape::Cone:
            p.polygon(
                {c + glm::vec2(0, -r), c + glm::vec2(r * 0.8f, r * 0.6f), c + glm::vec2(-r * 0.8f, r * 0.6f)},
                base);
            p.polygon(
                {c + glm::vec2(0, -r), c + glm::vec2(r * 0.8f, r * 0.6f), c + glm::vec2(r * 0.1f, r * 0.75f)},
                scaled(base, 0.7f));
            p.fillSdf(
                0, 0, kHead, kHead,
                [&](glm::vec2 q) {
                    // Dividing by the two radii turns the ellipse into a unit circle. Scaling back
                    // by the short radius, 11, keeps the outline exact, while the distance away
                    // from it is only approximate. The ellipse is painted last to cover the
                    // slanted lower edges of the sides.
                    const glm::vec2 d = (q - (c + glm::vec2(0, r * 0.6f))) / glm::vec2(r * 0.8f, r * 0.22f);
                    return (glm::length(d) - 1.f) * r * 0.22f;
                },
                dark);
            break;
        case HeadShape::Cylinder:
            p.roundRect(c + glm::vec2(-r * 0.75f, -r * 0.6f), c + glm::vec2(r * 0.75f, r * 0.7f), 4, base);
            // Repaints the right part of the body darker as its shaded side. The lid follows and
            // covers the straight top edge of both.
            p.roundRect(c + glm::vec2(r * 0.2f, -r * 0.6f), c + glm::vec2(r * 0.75f, r * 0.7f), 4,
                        scaled(base, 0.75f));
            p.fillSdf(
                0, 0, kHead, kHead,
                [&](glm::vec2 q) {
                    const glm::vec2 d = (q - (c + glm::vec2(0, -r * 0.6f))) / glm::vec2(r * 0.75f, r * 0.25f);
                    return (glm::length(d) - 1.f) * r * 0.25f;
                },
                light);
            break;
        case HeadShape::Torus:
            // The dark ring spans 17.5 to 50 and the lit band on it 18.5 to 48.5, which leaves a
            // thin rim on both sides.
            p.ring(c, r * 0.35f, r, dark);
            p.fillSdf(
                0, 0, kHead, kHead,
                [&](glm::vec2 q) { return std::abs(glm::length(q - c) - r * 0.67f) - r * 0.3f; },
                [&](glm::vec2 q) { return lit(base, q, c, r); });
            break;
        case HeadShape::Capsule:
            // The corner radius equals the half-width, so the short sides become half circles.
            shaded(0, 0, kHead, kHead,
                   [&](glm::vec2 q) { return sdBox(q, c, glm::vec2(r * 0.55f, r * 0.95f), r * 0.55f); });
            p.roundRect(c + glm::vec2(-r * 0.35f, -r * 0.7f), c + glm::vec2(-r * 0.15f, r * 0.3f), 5,
                        Col(1, 1, 1, 0.5f));
            break;
        case HeadShape::Pyramid:
            // The two faces painted next share the foot point at 0.2 r and together cover this
            // whole triangle, so the light tone can show only along their edges.
            p.polygon({c + glm::vec2(0, -r), c + glm::vec2(r, r * 0.7f), c + glm::vec2(-r, r * 0.7f)}, light);
            p.polygon({c + glm::vec2(0, -r), c + glm::vec2(r, r * 0.7f), c + glm::vec2(r * 0.2f, r * 0.7f)},
                      scaled(base, 0.6f));
            p.polygon({c + glm::vec2(0, -r), c + glm::vec2(r * 0.2f, r * 0.7f), c + glm::vec2(-r, r * 0.7f)},
                      base);
            break;
    }
    if (headBanded(id)) {
        // A white band across the middle, kept inside the shape's own pixels.
        for (int y = 56; y < 72; ++y)
            for (int x = 0; x < kHead; ++x) {
                Col& px = p.at(x, y);
                // Pixels at or below half alpha are skipped and the others keep their alpha, so
                // the band ends at the shape's edge. A channel of 0.2 becomes 0.8. This has to run
                // after the switch, since it reads what was painted there.
                if (px.a > 0.5f) px = Col(mix(glm::vec3(px), glm::vec3(1), 0.75f), px.a);
            }
    }
}

void drawTail(Pixmap& p, int id, Col shaft, Col accent) {
    const float cx = kTailW / 2.f, top = 6, tip = kTailH - 4;
    const Col dark = scaled(shaft, 0.6f);
    // The common shaft: a dark outline 2 pixels wider on each side, the fill, then a pale streak
    // left of the middle. The point starts 40 above the tip, at y = 212, and decorations are added
    // after this call so that they lie on top.
    auto body = [&](float halfWidth) {
        p.polygon({{cx - halfWidth - 2, top},
                   {cx + halfWidth + 2, top},
                   {cx + halfWidth + 2, tip - 40},
                   {cx, tip + 2},
                   {cx - halfWidth - 2, tip - 40}},
                  dark);
        p.polygon({{cx - halfWidth, top + 2},
                   {cx + halfWidth, top + 2},
                   {cx + halfWidth, tip - 40},
                   {cx, tip},
                   {cx - halfWidth, tip - 40}},
                  shaft);
        p.roundRect({cx - halfWidth * 0.6f, top + 4}, {cx - halfWidth * 0.2f, tip - 50}, 2,
                    Col(1, 1, 1, 0.35f));
    };
    switch (tailStyle(id)) {
        case TailStyle::Plain:
            body(6);
            break;
        case TailStyle::Thick:
            body(11);
            break;
        case TailStyle::Banded:
            body(8);
            // Five bands, 36 apart: the first covers y 26 to 36, the last 170 to 180, so they all
            // stay on the straight part above 212.
            for (int k = 0; k < 5; ++k)
                p.roundRect({cx - 9, top + 20 + 36 * float(k)}, {cx + 9, top + 30 + 36 * float(k)}, 2,
                            accent);
            break;
        case TailStyle::Tapered:
            p.polygon({{cx - 14, top}, {cx + 14, top}, {cx, tip}}, dark);
            p.polygon({{cx - 12, top + 2}, {cx + 12, top + 2}, {cx, tip - 3}}, shaft);
            break;
        case TailStyle::Finned:
            body(6);
            // The fins reach out to x = 6 and x = 58, inside the 64-pixel image. Their inner edge
            // lies on the fill's edge and so covers the dark outline there.
            p.polygon({{cx - 6, top + 10}, {cx - 26, top + 60}, {cx - 6, top + 50}}, accent);
            p.polygon({{cx + 6, top + 10}, {cx + 26, top + 60}, {cx + 6, top + 50}}, accent);
            break;
        case TailStyle::Spiral:
            body(8);
            // Each stroke drops 12 while crossing the shaft and the next starts 18 lower, which
            // reads as a thread wound around it. The last one ends at y = 190.
            for (int k = 0; k < 10; ++k)
                p.line({cx - 8, top + 10 + 18 * float(k)}, {cx + 8, top + 22 + 18 * float(k)}, 4, accent);
            break;
        case TailStyle::Beaded:
            // The centres are 22 apart and the dark discs 24 across, so the rims overlap and the
            // beads look strung together. The ninth ends at y = 206, just above the point that
            // starts at 208.
            for (int k = 0; k < 9; ++k) {
                p.disc({cx, top + 12 + 22 * float(k)}, 12, dark);
                p.disc({cx, top + 12 + 22 * float(k)}, 10, k % 2 ? accent : shaft);
            }
            p.polygon({{cx - 6, tip - 44}, {cx + 6, tip - 44}, {cx, tip}}, shaft);
            break;
        case TailStyle::Double:
            p.roundRect({cx - 14, top}, {cx - 4, tip - 40}, 3, shaft);
            p.roundRect({cx + 4, top}, {cx + 14, tip - 40}, 3, shaft);
            // The bar ties the two separate rods together, and the dark point below begins 2
            // pixels above their ends so that no gap shows.
            p.roundRect({cx - 14, top + 60}, {cx + 14, top + 70}, 3, accent);
            p.polygon({{cx - 14, tip - 42}, {cx + 14, tip - 42}, {cx, tip}}, dark);
            break;
        case TailStyle::Fletched:
            body(5);
            for (int k = 0; k < 3; ++k) {
                const float y = top + 4 + float(k) * 14;
                // Each vane slopes down from its outer end to the shaft. The pairs are 14 apart
                // but 30 high, so they overlap like feathers.
                p.polygon({{cx, y + 20}, {cx - 22, y}, {cx - 22, y + 10}, {cx, y + 30}}, accent);
                p.polygon({{cx, y + 20}, {cx + 22, y}, {cx + 22, y + 10}, {cx, y + 30}}, accent);
            }
            break;
    }
}

Pixmap greyHead(int id) {
    Pixmap p(kHead, kHead);
    drawHead(p, id, hex(0x9e9e9e));
    return p;
}

}  // namespace

Pixmap pinHeadImage(int headId) {
    Pixmap p(kHead, kHead);
    drawHead(p, headId, headColour(headId));
    return p;
}

Pixmap pinTailImage(int tailId) {
    Pixmap p(kTailW, kTailH);
    drawTail(p, tailId, hex(0x1e6fd9), hex(0x9fd3ff));
    return p;
}

// All sizes follow from the width. At 100 wide the head is 80 across and the tail 36 wide,
// starting at y = 48; the head is drawn second and hides the tail's top 32 pixels. The tail is
// stretched down to the full height, so the height must exceed 0.48 of the width for it to have
// any length.
Pixmap renderPinPreview(const Pixmap& head, const Pixmap& tail, int width, int height) {
    Pixmap out(width, height);
    const float headSize = float(width) * 0.8f;
    const float tailW = headSize * 0.45f, tailTop = headSize * 0.6f;
    out.drawImage(tail, {(float(width) - tailW) / 2, tailTop}, {(float(width) + tailW) / 2, float(height)});
    out.drawImage(head, {(float(width) - headSize) / 2, 0}, {(float(width) + headSize) / 2, headSize});
    return out;
}

void addPinArt(AssetSink& sink) {
    // Only ids from the default combinations are written, so a new combination there brings its
    // images with it. The id in each path is the raw one, not the shape's number.
    for (int id : usedHeadIds()) {
        sink.png(fmt::format("Pins/Heads2D/{}", id), pinHeadImage(id));
        sink.png(fmt::format("Pins/Heads2D_Grey/{}", id), greyHead(id));
    }
    for (int id : usedTailIds()) {
        sink.png(fmt::format("Pins/Tails2d/Blue{}", id), pinTailImage(id));
        Pixmap white(kTailW, kTailH);
        drawTail(white, id, hex(0xeeeeee), hex(0xb0b0b0));
        sink.png(fmt::format("Pins/Tails2d_Grey/White{}", id), white);
    }
    // Textures of the 3D pins: the tails of levels without colours (the
    // scene's pinTail array), the shop preview's head, and the plain
    // textures under a coloured pin's tint and on a locked preview.
    const uint32_t tailColours[3] = {0x1e6fd9, 0xf5f5f5, 0x263238};
    for (int k = 0; k < 3; ++k) {
        Pixmap t(64, 64);
        t.shade([&](float x, float y) {
            // Darkens the first 2.4 of every 16 units, which makes four stripes over the height of
            // 64.
            const float stripe = std::fmod(y / 16.f, 1.f) < 0.15f ? 0.85f : 1.f;
            // The seed changes with k, so the three textures do not share the same grain.
            return scaled(hex(tailColours[k]),
                          stripe * (0.9f + 0.2f * fbm(x / 8, y / 8, 40u + uint32_t(k), 2)));
        });
        sink.png(fmt::format("Pins/Textures/Tail{}", k), t);
    }
    Pixmap head(64, 64);
    head.shade([](float x, float y) {
        // White at (20, 20), greyer with distance. The far corner is about 61 away, so the blend
        // ends near 0.87 and never reaches the full grey.
        return mix(hex(0xffffff), hex(0xd0d0d0), std::hypot(x - 20, y - 20) / 70.f);
    });
    sink.png("Pins/Textures/HeadNormal", head);
    // Derived from the normal head, so a change to that gradient carries over to the disabled one.
    sink.png("Pins/Textures/HeadDisabled", head.greyed(Col(0.85f, 0.85f, 0.85f, 1)));
    Pixmap plain(64, 64, Col(1));
    sink.png("Pins/Textures/TailDisabled", plain);
}

}  // namespace art
