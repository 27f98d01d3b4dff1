// What the screens and effects show besides the looks: pickups, the treasure
// box, hearts, indicators, buttons, panels, icons (white, for the UI to
// tint), particle sprites, obstacle balls and the game's icon.

#include "game/meta/assetgen/AssetGenerator.h"

#include "game/core/Palette.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace art {
namespace {

// The drawings below use literal pixel positions on this 128-pixel square, and kMid is its centre,
// so the size can't be changed here alone: the shapes would keep their old places and sizes.
constexpr int kIcon = 128;
const glm::vec2 kMid(64, 64);
const Col kWhite(1);

Pixmap coin() {
    Pixmap p(kIcon, kIcon);
    p.disc(kMid, 58, hex(0xb8860b));
    // The gradient runs along the diagonal. At the centre (64, 64) the weight is 128 / 256 = 0.5,
    // and the face, 52 px in radius, only spans about 0.21 at its top left to 0.79 at its bottom
    // right, so neither end colour shows pure.
    p.fillSdf(
        0, 0, kIcon, kIcon, [](glm::vec2 q) { return sdCircle(q, kMid, 52); },
        [](glm::vec2 q) { return mix(hex(0xfff176), hex(0xf9a825), (q.x + q.y) / 256.f); });
    p.ring(kMid, 40, 44, hex(0xc79100));
    p.polygon(starPoints(kMid, 28, 12, 5), hex(0xfff8e1));
    p.disc({44, 40}, 8, Col(1, 1, 1, 0.6f));
    return p;
}

Pixmap diamond() {
    Pixmap p(kIcon, kIcon);
    // The five facets drawn after the outline meet at (64, 44), level with tl and tr, and together
    // they tile the whole shape. Moving one of these points means moving it in every facet that
    // names it, which happens by itself for the named ones but not for the literal (64, 44).
    const glm::vec2 tl(24, 44), tr(104, 44), b(64, 116), t1(44, 16), t2(84, 16);
    p.polygon({t1, t2, tr, b, tl}, hex(0x0277bd));
    p.polygon({t1, t2, {64, 44}}, hex(0xb3e5fc));
    p.polygon({tl, t1, {64, 44}}, hex(0x4fc3f7));
    p.polygon({t2, tr, {64, 44}}, hex(0x29b6f6));
    p.polygon({tl, {64, 44}, b}, hex(0x03a9f4));
    p.polygon({{64, 44}, tr, b}, hex(0x0288d1));
    return p;
}

Pixmap powerUp() {
    Pixmap p(kIcon, kIcon);
    p.disc(kMid, 58, hex(0x6a1b9a));
    p.disc(kMid, 52, hex(0xab47bc));
    p.polygon({{72, 14}, {36, 70}, {60, 70}, {50, 114}, {92, 52}, {66, 52}}, hex(0xffeb3b));
    return p;
}

Pixmap treasureBox(bool open) {
    Pixmap p(kIcon, kIcon);
    p.roundRect({14, 60}, {114, 116}, 6, hex(0x6d4c41));
    p.roundRect({18, 64}, {110, 112}, 4, hex(0x8d6e63));
    // The straps stand at x = 30 and 94, the same places the closed lid uses below, so body and
    // lid read as one band.
    for (float x : {30.f, 94.f}) p.roundRect({x - 5, 60}, {x + 5, 116}, 2, hex(0xffb300));
    if (open) {
        // The glow spans y = 32 to 92 and goes over the body's front. The raised lid comes after
        // it and hides the part above y = 40, so the light seems to come from inside.
        p.disc({64, 62}, 30, Col(1, 0.95f, 0.6f, 0.7f));
        p.roundRect({14, 18}, {114, 40}, 6, hex(0x5d4037));
    } else {
        // The lid ends at y = 64 while the body starts at 60; the overlap of 4 px hides the join,
        // which is why the body must be drawn first.
        p.roundRect({12, 34}, {116, 64}, 10, hex(0x5d4037));
        p.roundRect({16, 38}, {112, 60}, 8, hex(0x795548));
        for (float x : {30.f, 94.f}) p.roundRect({x - 5, 34}, {x + 5, 64}, 2, hex(0xffb300));
        p.roundRect({54, 52}, {74, 76}, 3, hex(0xffca28));
        p.disc({64, 62}, 4, hex(0x3e2723));
    }
    return p;
}

Pixmap heart(bool full) {
    Pixmap p(kIcon, kIcon);
    // The same outline is filled twice, at 56 and then at 48, and what stays visible of the larger
    // one is the dark rim.
    p.polygon(heartPoints(kMid, 56), full ? hex(0x8e0000) : hex(0x424242));
    p.polygon(heartPoints(kMid, 48), full ? hex(0xe53935) : hex(0x757575));
    if (full) p.disc({44, 46}, 9, Col(1, 1, 1, 0.5f));
    return p;
}

Pixmap indicator(Col fill, Col rim, bool check) {
    Pixmap p(64, 64);
    p.disc({32, 32}, 30, rim);
    p.disc({32, 32}, 24, fill);
    if (check) {
        // Both strokes use the point (29, 42), so the tick has no gap at its corner.
        p.line({20, 33}, {29, 42}, 6, kWhite);
        p.line({29, 42}, {45, 24}, 6, kWhite);
    }
    return p;
}

Pixmap button(Col colour) {
    Pixmap p(256, 96);
    // The dark shape sits 6 px lower than the face drawn over it, which ends at y = 90. Only the
    // bottom strip from 90 to 96 stays visible, as the button's lip.
    p.roundRect({0, 6}, {256, 96}, 28, scaled(colour, 0.6f));
    p.fillSdf(
        0, 0, 256, 90,
        [](glm::vec2 q) {
            return sdBox(q, {128, 45}, {128, 45}, 28);
        },
        [colour](glm::vec2 q) { return mix(scaled(colour, 1.25f), colour, q.y / 90.f); });
    p.roundRect({24, 10}, {232, 30}, 10, Col(1, 1, 1, 0.25f));
    return p;
}

/// A square button: the same colours and lip as the wide one, for round icon buttons.
Pixmap squareButton(Col colour) {
    Pixmap p(128, 128);
    p.roundRect({0, 8}, {128, 128}, 36, scaled(colour, 0.6f));
    // The face is 120 px high on a 128 px image, so the lip is 8 px here. The gradient divides by
    // the face's height, not the image's, to reach the plain colour exactly at its lower edge.
    p.fillSdf(
        0, 0, 128, 120, [](glm::vec2 q) { return sdBox(q, {64, 60}, {64, 60}, 36); },
        [colour](glm::vec2 q) { return mix(scaled(colour, 1.25f), colour, q.y / 120.f); });
    return p;
}

Pixmap panel(Col fill, Col rim) {
    Pixmap p(128, 128);
    p.roundRect({0, 0}, {128, 128}, 24, rim);
    // The fill is inset by 6 px with a 19 px corner, close to 24 − 6 = 18, so the rim keeps nearly
    // the same width round the corners.
    p.roundRect({6, 6}, {122, 122}, 19, fill);
    return p;
}

/// A rounded frame `width` px wide with nothing inside: the shop's selection border.
Pixmap frame(Col rim, float width) {
    Pixmap p(128, 128);
    // This is the half size of the stroke's middle line. For a width of 10 it is 64 − 5 − 1 = 58,
    // so the stroke covers 53 to 63 px from the centre and leaves 1 px free at the image's edge.
    const glm::vec2 half(64 - width / 2 - 1);
    // Taking the absolute distance to the box's outline and subtracting half the width turns a
    // solid box into a band along that outline; the inside counts as outside and stays untouched.
    p.fillSdf(
        0, 0, 128, 128, [half, width](glm::vec2 q) { return std::abs(sdBox(q, {64, 64}, half, 24)) - width / 2; },
        rim);
    return p;
}

/// The screens' card: a white rounded panel, 24 px corners, over a soft
/// shadow that falls a little below it. 12 px of shadow round a 104 px card.
Pixmap card(Col fill) {
    Pixmap p(128, 128);
    const glm::vec2 half(52, 52);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            // The shadow's box is the card's own, moved 4 px down (68 against 64), and is measured
            // at the pixel's centre.
            const float d = sdBox({x + 0.5f, y + 0.5f}, {64, 68}, half, 24);
            // Full strength inside the box, fading to nothing 12 px out. Squaring it below softens
            // the tail: 6 px out, a = 0.5 and the shadow's alpha is 0.3 × 0.25 = 0.075.
            const float a = std::clamp(1 - d / 12.f, 0.f, 1.f);
            p.blend(x, y, Col(0, 0, 0.08f, 1), 0.3f * a * a);
        }
    p.fillSdf(
        0, 0, 128, 128, [half](glm::vec2 q) { return sdBox(q, {64, 64}, half, 24); }, fill);
    return p;
}

using IconDraw = void (*)(Pixmap&);

void iconPlay(Pixmap& p) {
    p.polygon({{40, 24}, {104, 64}, {40, 104}}, kWhite);
}
void iconHome(Pixmap& p) {
    p.polygon({{64, 16}, {116, 62}, {12, 62}}, kWhite);
    p.roundRect({26, 58}, {102, 112}, 4, kWhite);
    // The door is cut by writing transparent pixels directly, since painting over white could not
    // take it away. It has to come after the walls, and it runs to their bottom edge at y = 112.
    for (int y = 78; y < 112; ++y)  // the door
        for (int x = 54; x < 74; ++x) p.at(x, y) = Col(0);
}
void iconRetry(Pixmap& p) {
    p.fillSdf(
        0, 0, 128, 128,
        [](glm::vec2 q) {
            // A band 16 px wide round a radius of 38, so it covers 30 to 46 px from the centre.
            const float ring = std::abs(glm::length(q - kMid) - 38) - 8;
            // In the top right quarter the second term is positive, which puts those points
            // outside and opens the gap. At (91, 37) the ring alone gives about −8, but min(27,
            // 27) = 27 wins. The term falls to 0 at the quarter's borders, so the ring's ends are
            // cut straight.
            return (q.x > 64 && q.y < 64) ? std::max(ring, std::min(64 - q.y, q.x - 64)) : ring;
        },
        kWhite);
    // The arrowhead's base lies on x = 64, where the ring's top end covers y = 18 to 34, and its
    // tip points into the gap.
    p.polygon({{64, 10}, {92, 26}, {64, 44}}, kWhite);
}
void iconSkip(Pixmap& p) {
    // The two triangles overlap between x = 62 and 70, which joins them into one shape.
    p.polygon({{22, 24}, {70, 64}, {22, 104}}, kWhite);
    p.polygon({{62, 24}, {110, 64}, {62, 104}}, kWhite);
}
void iconSettings(Pixmap& p) {
    for (int k = 0; k < 8; ++k) {
        const float a = float(k) * 0.785398f;
        const glm::vec2 d(std::cos(a), std::sin(a));
        // A tooth every 45° (0.785398 radians). It starts at 30 px, inside the ring that reaches
        // out to 40, so no seam shows, yet far enough out to leave the hole of radius 18 open.
        p.line(kMid + d * 30.f, kMid + d * 50.f, 18, kWhite);
    }
    p.ring(kMid, 18, 40, kWhite);
}
// The part that the sound-on and sound-off icons share; the cone starts at x = 36, inside the box,
// so the two join.
void speaker(Pixmap& p) {
    p.roundRect({16, 46}, {42, 82}, 3, kWhite);
    p.polygon({{36, 46}, {70, 18}, {70, 110}, {36, 82}}, kWhite);
}
void iconSoundOn(Pixmap& p) {
    speaker(p);
    for (float r : {22.f, 38.f})
        p.fillSdf(
            70, 10, 118, 118,
            [r](glm::vec2 q) {
                // The first term is an arc 8 px thick round (70, 64); the second drops everything
                // left of x = 78, leaving just the waves on the speaker's right. The larger one
                // reaches x = 70 + 38 + 4 = 112, within the filled area, which must grow if the
                // radii do.
                return std::max(std::abs(glm::length(q - glm::vec2(70, 64)) - r) - 4, 78 - q.x);
            },
            kWhite);
}
void iconSoundOff(Pixmap& p) {
    speaker(p);
    p.line({82, 44}, {114, 84}, 8, kWhite);
    p.line({82, 84}, {114, 44}, 8, kWhite);
}
void phone(Pixmap& p) {
    p.roundRect({42, 14}, {86, 114}, 10, kWhite);
    // The screen is cleared to transparent, so it has to come before the strokes that the callers
    // add: the slash of the vibration-off icon crosses it and would lose its middle otherwise.
    for (int y = 26; y < 96; ++y)
        for (int x = 50; x < 78; ++x) p.at(x, y) = Col(0);
}
void iconVibrationOn(Pixmap& p) {
    phone(p);
    // The sign mirrors the zigzag: x alternates between 98 and 106 on the right and between 30 and
    // 22 on the left, and each stroke starts where the one before it ended.
    for (float s : {-1.f, 1.f}) {
        p.line({64 + s * 34, 40}, {64 + s * 42, 52}, 5, kWhite);
        p.line({64 + s * 42, 52}, {64 + s * 34, 64}, 5, kWhite);
        p.line({64 + s * 34, 64}, {64 + s * 42, 76}, 5, kWhite);
    }
}
void iconVibrationOff(Pixmap& p) {
    phone(p);
    p.line({20, 20}, {108, 108}, 9, kWhite);
}
void iconShop(Pixmap& p) {
    p.polygon({{18, 44}, {110, 44}, {100, 108}, {28, 108}}, kWhite);
    // Only the ring's upper half shows, as the handle; the lower half falls on the bag, which is
    // the same white.
    p.ring({64, 44}, 18, 26, kWhite);
}
void iconCollection(Pixmap& p) {
    p.roundRect({14, 20}, {114, 108}, 6, kWhite);
    // The picture's details are opaque dark grey and not holes, so whatever lies behind the icon
    // does not show through them.
    p.polygon({{24, 98}, {54, 56}, {76, 84}, {88, 70}, {104, 98}}, Col(0.2f, 0.2f, 0.2f, 1));
    p.disc({90, 42}, 9, Col(0.2f, 0.2f, 0.2f, 1));
}
void iconGift(Pixmap& p) {
    p.roundRect({18, 50}, {110, 112}, 4, kWhite);
    p.roundRect({12, 36}, {116, 54}, 4, kWhite);
    p.roundRect({58, 36}, {70, 112}, 0, Col(0.3f, 0.3f, 0.3f, 1));
    p.ring({48, 26}, 6, 12, kWhite);
    p.ring({80, 26}, 6, 12, kWhite);
}
void iconVideo(Pixmap& p) {
    p.roundRect({12, 32}, {86, 96}, 10, kWhite);
    p.polygon({{90, 56}, {118, 36}, {118, 92}, {90, 72}}, kWhite);
}
void iconClose(Pixmap& p) {
    p.line({28, 28}, {100, 100}, 16, kWhite);
    p.line({28, 100}, {100, 28}, 16, kWhite);
}
void iconBack(Pixmap& p) {
    p.polygon({{16, 64}, {64, 20}, {64, 48}, {112, 48}, {112, 80}, {64, 80}, {64, 108}}, kWhite);
}
void iconLock(Pixmap& p) {
    p.ring({64, 50}, 18, 28, kWhite);
    p.roundRect({26, 54}, {102, 112}, 10, kWhite);
    p.disc({64, 80}, 8, Col(0.2f, 0.2f, 0.2f, 1));
}
void iconStar(Pixmap& p) {
    p.polygon(starPoints(kMid + glm::vec2(0, 4), 58, 24, 5), kWhite);
}
void iconInfinity(Pixmap& p) {
    // The centres lie 26 px either side of the middle and the outer radius is 26 too, so the rings
    // just touch at x = 64. Change both numbers together.
    for (float s : {-1.f, 1.f}) p.ring(kMid + glm::vec2(s * 26, 0), 14, 26, kWhite);
}
void iconShare(Pixmap& p) {
    p.line({36, 64}, {92, 32}, 8, kWhite);
    p.line({36, 64}, {92, 96}, 8, kWhite);
    for (glm::vec2 c : {glm::vec2(36, 64), glm::vec2(92, 32), glm::vec2(92, 96)}) p.disc(c, 16, kWhite);
}
void iconRate(Pixmap& p) {
    p.polygon(heartPoints(kMid, 54), kWhite);
}
void iconLeaderboard(Pixmap& p) {
    p.roundRect({14, 60}, {46, 112}, 3, kWhite);
    p.roundRect({48, 28}, {80, 112}, 3, kWhite);
    p.roundRect({82, 76}, {114, 112}, 3, kWhite);
}
void iconPin(Pixmap& p) {
    p.disc({64, 32}, 22, kWhite);
    p.polygon({{58, 48}, {70, 48}, {64, 118}}, kWhite);
}
void iconWheel(Pixmap& p) {
    p.ring(kMid, 34, 54, kWhite);
    for (int k = 0; k < 8; ++k) {
        const float a = float(k) * 0.785398f;
        // The spokes end at 44 px, halfway into the rim (34 to 54), and the hub drawn last covers
        // the point where they cross.
        p.line(kMid, kMid + glm::vec2(std::cos(a), std::sin(a)) * 44.f, 6, kWhite);
    }
    p.disc(kMid, 14, kWhite);
}

// Particle sprites: soft white shapes the emitter tints and fades.
Pixmap softDot(float hardness) {
    Pixmap p(64, 64);
    p.shade([hardness](float x, float y) {
        // The distance is 1 at the middle of each side and about 1.41 in the corners, so 1 − r
        // turns negative there. It has to be clamped before the power, because a negative base
        // with an exponent such as 1.5 gives NaN.
        const float r = std::hypot(x - 32, y - 32) / 32.f;
        // A higher exponent gives a smaller, tighter dot: halfway out, the alpha is about 0.35 for
        // 1.5 but 0.06 for 4.
        return Col(1, 1, 1, std::pow(std::clamp(1.f - r, 0.f, 1.f), hardness));
    });
    return p;
}
Pixmap burst() {
    Pixmap p(64, 64);
    for (int k = 0; k < 8; ++k) {
        const float a = float(k) * 0.785398f;
        const glm::vec2 d(std::cos(a), std::sin(a));
        // Starting 8 px out keeps the translucent rays, 4 px wide, from overlapping and adding up
        // to a brighter patch round the middle.
        p.line(glm::vec2(32) + d * 8.f, glm::vec2(32) + d * 30.f, 4, Col(1, 1, 1, 0.9f));
    }
    p.disc({32, 32}, 7, kWhite);
    return p;
}
Pixmap aura() {
    Pixmap p(128, 128);
    p.shade([](float x, float y) {
        // The alpha is a bell curve over the radius with its peak at 0.7, where it reaches 1 −
        // 0.21 = 0.79. It is practically 0 at the centre and about 0.03 at the edge, so the glow
        // has no visible border.
        const float r = std::hypot(x - 64, y - 64) / 64.f;
        return Col(1, 1, 1,
                   std::clamp(std::exp(-std::pow((r - 0.7f) * 6.f, 2.f)) * (1.f - r * 0.3f), 0.f, 1.f));
    });
    return p;
}
Pixmap firework() {
    Pixmap p(64, 64);
    p.polygon(starPoints({32, 32}, 30, 6, 4), kWhite);
    p.disc({32, 32}, 6, kWhite);
    return p;
}

}  // namespace

// Outside the unnamed namespace because the obstacles' art calls it as well, through
// AssetGenerator.h.
Pixmap shadedBall(Col colour) {
    Pixmap p(64, 64);
    p.fillSdf(
        0, 0, 64, 64,
        [](glm::vec2 q) {
            return sdCircle(q, {32, 32}, 30);
        },
        [colour](glm::vec2 q) {
            // The light's centre is (22, 22), up and left of the ball's. Brightness falls from 1.5
            // there by 0.02 a pixel: about 1.22 at the ball's centre and 0.62 at its lower right
            // edge.
            const float d = glm::length(q - glm::vec2(22, 22)) / 50.f;
            return mix(scaled(colour, 1.5f), scaled(colour, 0.5f), std::clamp(d, 0.f, 1.f));
        });
    return p;
}

namespace {

// A pinwheel of eight coloured parts with a pin in it, drawn on a 256-pixel
// design at any size (the window's icon, and the desktop's at each size).
Pixmap gameIcon(int size = 256) {
    // Positions and lengths below are in 256-pixel design units; anything handed to the pixmap
    // must be multiplied by k, and any pixel position read back divided by it.
    const float k = float(size) / 256.f;
    Pixmap p(size, size);
    p.roundRect({0, 0}, {float(size), float(size)}, 48 * k, hex(0x1a237e));
    p.fillSdf(
        0, 0, float(size), float(size),
        [k](glm::vec2 q) { return sdBox(q / k, {128, 128}, {128, 128}, 48) * k; },
        [k](glm::vec2 q) { return mix(hex(0x3949ab), hex(0x1a237e), q.y / k / 256.f); });
    const uint32_t colours[8] = {0xe53935, 0xfb8c00, 0xfdd835, 0x43a047,
                                 0x00acc1, 0x1e88e5, 0x8e24aa, 0xd81b60};
    const glm::vec2 c(128, 140);
    // The shape is measured in design units and the distance scaled back to real pixels, so the
    // edge is equally sharp at each size. At 32 px, k = 0.125, and a point 8 units outside the
    // wheel is 1 pixel outside.
    p.fillSdf(
        40 * k, 52 * k, 216 * k, 228 * k, [c, k](glm::vec2 q) { return sdCircle(q / k, c, 86) * k; },
        [c, k, &colours](glm::vec2 q) {
            q /= k;
            // Adding pi moves the angle from −pi…pi to 0…2 pi, so the first colour starts at the
            // left.
            const float a = std::atan2(q.y - c.y, q.x - c.x) + 3.14159265f;
            const float r = glm::length(q - c);
            if (r < 34) return hex(0xf5f5f5);
            // A point 22.5° past straight right has a = 202.5°, which gives 4.5 and so colour 4.
            // The remainder matters at exactly 2 pi, where the index would be 8, one past the end.
            return hex(colours[int(a / 6.2831853f * 8.f) % 8]);
        });
    // The ring straddles the radius of 34 where the pale hub meets the colours, and so covers that
    // border.
    p.ring(c * k, 32 * k, 36 * k, hex(0x212121));
    p.disc(c * k, 10 * k, hex(0x212121));
    // The wheel's top is at y = 140 − 86 = 54, so the pin, ending at 60, sticks 6 units into it;
    // it must be drawn after the wheel.
    p.roundRect(glm::vec2(124, 10) * k, glm::vec2(132, 60) * k, 3 * k, hex(0xeeeeee));
    p.disc(glm::vec2(128, 18) * k, 13 * k, hex(0xffca28));
    return p;
}

}  // namespace

void addInterfaceArt(AssetSink& sink) {
    sink.png("UI/Coin", coin());
    sink.png("UI/Diamond", diamond());
    sink.png("UI/PowerUp", powerUp());
    sink.png("UI/TreasureBox", treasureBox(false));
    sink.png("UI/TreasureBoxOpen", treasureBox(true));
    sink.png("UI/Heart", heart(true));
    sink.png("UI/HeartEmpty", heart(false));
    sink.png("UI/StageDone", indicator(hex(0x43a047), hex(0xffffff), true));
    sink.png("UI/StageCurrent", indicator(hex(0xffb300), hex(0xffffff), false));
    sink.png("UI/StageLocked", indicator(hex(0x616161), hex(0x9e9e9e), false));
    sink.png("UI/LevelDone", indicator(hex(0x1e88e5), hex(0xbbdefb), true));
    sink.png("UI/LevelCurrent", indicator(hex(0xffffff), hex(0x1e88e5), false));
    sink.png("UI/LevelNext", indicator(hex(0x90a4ae), hex(0xcfd8dc), false));
    sink.png("UI/ButtonGreen", button(hex(0x43a047)));
    sink.png("UI/ButtonBlue", button(hex(0x1e88e5)));
    sink.png("UI/ButtonOrange", button(hex(0xfb8c00)));
    sink.png("UI/ButtonRed", button(hex(0xe53935)));
    sink.png("UI/ButtonGrey", button(hex(0x757575)));
    sink.png("UI/ButtonTeal", button(hex(0x00897b)));
    sink.png("UI/SquareOrange", squareButton(hex(0xfb8c00)));
    sink.png("UI/SquareTeal", squareButton(hex(0x00897b)));
    sink.png("UI/SquareRed", squareButton(hex(0xe53935)));
    sink.png("UI/Card", card(withAlpha(hex(0xffffff), 0.92f)));
    sink.png("UI/Panel", panel(hex(0xfafafa), hex(0x90a4ae)));
    sink.png("UI/PanelDark", panel(withAlpha(hex(0x263238), 0.92f), hex(0x455a64)));
    sink.png("UI/Border", frame(hex(0xffa000), 10));
    Pixmap background(64, 128);
    // The colour depends on the row alone, so the image's width has no effect on the look.
    background.shade([](float, float y) { return mix(Palette::kBackgroundTop, Palette::kBackgroundBottom, y / 128.f); });
    sink.png("UI/Background", background);
    // Each row pairs a file name under UI/Icons with the function that draws it; a new icon needs
    // its function and a row here.
    const std::pair<const char*, IconDraw> icons[] = {
        {"Play", iconPlay},
        {"Home", iconHome},
        {"Retry", iconRetry},
        {"Skip", iconSkip},
        {"Settings", iconSettings},
        {"SoundOn", iconSoundOn},
        {"SoundOff", iconSoundOff},
        {"VibrationOn", iconVibrationOn},
        {"VibrationOff", iconVibrationOff},
        {"Shop", iconShop},
        {"Collection", iconCollection},
        {"Gift", iconGift},
        {"Video", iconVideo},
        {"Close", iconClose},
        {"Back", iconBack},
        {"Lock", iconLock},
        {"Star", iconStar},
        {"Infinity", iconInfinity},
        {"Share", iconShare},
        {"Rate", iconRate},
        {"Leaderboard", iconLeaderboard},
        {"Pin", iconPin},
        {"Wheel", iconWheel},
    };
    for (const auto& [name, draw] : icons) {
        // A fresh canvas for each icon, because the draw functions only add to what they are given
        // or cut holes in it.
        Pixmap p(kIcon, kIcon);
        draw(p);
        sink.png(fmt::format("UI/Icons/{}", name), p);
    }
    sink.png("Effects/Hit", softDot(1.5f));
    sink.png("Effects/Spark", softDot(4.f));
    sink.png("Effects/Burst", burst());
    sink.png("Effects/Aura", aura());
    sink.png("Effects/Firework", firework());
    const uint32_t balls[4] = {0xe53935, 0x1e88e5, 0x43a047, 0xfdd835};
    for (int k = 0; k < 4; ++k) sink.png(fmt::format("Obstacles/Ball{}", k + 1), shadedBall(hex(balls[k])));
    sink.png("Icon/pinwheel", gameIcon());
    // The desktop's icon theme folders, each size drawn at its own size.
    for (const int size : kDesktopIconSizes) sink.png(fmt::format("Icon/hicolor/{0}x{0}/apps/pinwheel", size), gameIcon(size));
}

}  // namespace art
