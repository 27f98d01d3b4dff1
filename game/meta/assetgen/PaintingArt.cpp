// The six paintings of the collection, each painted whole and cut into a
// 3 × 3 grid (part 1 top-left, part 3 top-right, part 9 bottom-right), and
// the images shown for a part not yet won.

#include "game/meta/assetgen/AssetGenerator.h"
#include "game/meta/assetgen/BitmapFont.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace art {
namespace {

// Computes six 384-pixel paintings from noise, distance shapes and fixed coordinates, then cuts
// each into nine 128-pixel pieces and hands them to the sink as named PNGs. Each painting function
// first fills its canvas, in most of them through a per-pixel shade callback, and then lays shapes
// on top, so within a function the order of calls decides what covers what. The cutting happens
// only after a painting is complete, which lets a shape that crosses a seam continue in the
// neighbouring piece. The locked, hidden and border images are drawn directly at piece size.
constexpr int kPart = 128;
constexpr int kSize = kPart * 3;

Pixmap landscape() {  // rolling hills under a sun, a river and trees
    Pixmap p(kSize, kSize);
    p.shade([](float x, float y) {
        const float v = y / kSize;
        // The blend factor is 0 at y = 48 and 1 at y = 288, so the warm end of the sky lies near
        // the hills rather than at the canvas bottom.
        Col c = mix(hex(0x6ec6ff), hex(0xfff3c4), v * 1.6f - 0.2f);
        const float h1 = 200 + 30 * std::sin(x / 60.f) + 20 * fbm(x / 50, 0, 301, 3);
        const float h2 = 250 + 25 * std::sin(x / 45.f + 2) + 15 * fbm(x / 40, 5, 302, 3);
        // Each later test overwrites the colour before it: far hills over sky, near hills over far
        // hills, river over both.
        if (y > h1) c = mix(hex(0x4f8f3a), hex(0x35702a), fbm(x / 20, y / 20, 303, 2));
        if (y > h2) c = mix(hex(0x7cc04f), hex(0x5aa03a), fbm(x / 15, y / 15, 304, 2));
        // Horizontal distance from a winding centre line that also drifts left as y grows: the
        // last term shifts it 45.6 to the right at y = 270 and 0 at the bottom. The half-width
        // allowed below grows from 6 at y = 270 to about 29 at y = 384, which gives the
        // perspective.
        const float river = std::abs(x - (190 + 60 * std::sin(y / 40.f)) + (y - 384) * 0.4f);
        if (y > 270 && river < 6 + (y - 270) * 0.2f)
            c = mix(hex(0x3f8fd8), hex(0xbfe6ff), fbm(x / 8, y / 4, 305, 2));
        return c;
    });
    p.disc({300, 80}, 38, hex(0xffe066));
    // The glow is wider than the sun and painted over it at 0.3 alpha, so it tints the sun as well
    // as the sky.
    p.disc({300, 80}, 48, Col(1, 0.95f, 0.6f, 0.3f));
    for (int k = 0; k < 7; ++k) {
        const float tx = 30 + float(k) * 52 + 10 * hash01(k, 0, 306), ty = 300 + 30 * hash01(k, 1, 306);
        p.roundRect({tx - 3, ty}, {tx + 3, ty + 28}, 2, hex(0x5d4037));
        p.disc({tx, ty - 6}, 17, hex(0x2e7d32));
        p.disc({tx - 5, ty - 11}, 8, hex(0x43a047));
    }
    for (int k = 0; k < 3; ++k) {  // clouds
        const glm::vec2 c(60 + float(k) * 100, 60 + float(k % 2) * 40);
        for (int b = 0; b < 4; ++b)
            p.disc(c + glm::vec2(float(b) * 14 - 20, float(b % 2) * -8), 16, Col(1, 1, 1, 0.9f));
    }
    return p;
}

Pixmap mosaic() {  // a flower laid in small tiles with dark grout
    Pixmap p(kSize, kSize);
    p.shade([](float x, float y) {
        // Near the border between two cells the nearest and second nearest distances are almost
        // equal, so d2 - d1 marks the joints: up to 0.03 is pure grout, from 0.1 on pure tile.
        const Cell cell = cellular(x / 14.f, y / 14.f, 311);
        const float grout = smoothstep(0.03f, 0.1f, cell.d2 - cell.d1);
        const float cx = x - 192, cy = y - 192;
        const float r = std::hypot(cx, cy), a = std::atan2(cy, cx);
        Col tile;
        // Six lobes: the radius swings between 60 and 160, with 160 at angle 0 and 60 at 30
        // degrees. It thus stays outside the centre of 45 and inside the outer field that starts
        // at 175, and the tests below rely on that.
        const float petal = 110 + 50 * std::cos(a * 6);
        if (r < 45)
            tile = hex(0xffc107);
        else if (r < petal)
            tile = mix(hex(0xd81b60), hex(0xf48fb1), r / 160.f);
        else if (r > 175)
            tile = hex(0x1a237e);
        else
            tile = mix(hex(0x00897b), hex(0x4db6ac), std::fmod(a * 3.f + 10, 1.f));
        // The factor depends on the cell id alone, so a whole tile is lightened or darkened evenly
        // even where two of the colour areas meet inside it.
        tile = scaled(tile, 0.85f + 0.3f * hash01(int(cell.id), 1, 312));
        return mix(hex(0x3e3a36), tile, grout);
    });
    return p;
}

Pixmap stillLife() {  // a vase, fruit and a cloth on a table
    Pixmap p(kSize, kSize);
    p.shade([](float x, float y) {
        if (y < 250) return mix(hex(0x5d4037), hex(0x8d6e63), fbm(x / 60, y / 60, 321, 3) * 0.6f + y / 600);
        return mix(hex(0x6d4c41), hex(0xa1887f),
                   0.5f + 0.5f * std::sin(x / 9.f + fbm(x / 30, y / 30, 322, 2) * 4));
    });
    // The cloth goes down before the vase and the fruit, which have to stand on it.
    p.polygon({{40, 262}, {340, 250}, {370, 384}, {20, 384}}, hex(0xeeeeee));  // the cloth
    for (int k = 0; k < 6; ++k)
        p.line({60 + float(k) * 50, 262}, {50 + float(k) * 55, 384}, 3, hex(0xc5cae9));
    // the vase
    p.fillSdf(
        110, 90, 220, 290,
        [](glm::vec2 q) {
            // Half-width of the vase at this height: about 31 at the mouth (y = 95), narrowing to
            // 20 near y = 152 and widening again below.
            const float w = 45 - 25 * std::sin((q.y - 90) / 200.f * 3.14159f * 1.1f + 0.5f);
            // The larger of two distances is their intersection, so the curved sides are cut off
            // flat at y = 95 and y = 280. Negative values are inside.
            return std::max(std::abs(q.x - 165) - std::max(w, 14.f), std::max(95 - q.y, q.y - 280));
        },
        [](glm::vec2 q) { return mix(hex(0x4fc3f7), hex(0x01579b), (q.x - 120) / 100.f); });
    // flowers in the vase
    for (int k = 0; k < 5; ++k) {
        const glm::vec2 f(120 + float(k) * 22, 60 + 20 * hash01(k, 3, 323));
        // All stems meet at one point just below the vase's mouth. The blossom is painted after
        // its own stem and hides the upper end.
        p.line(f, {165, 100}, 3, hex(0x33691e));
        p.disc(f, 13, k % 2 ? hex(0xe53935) : hex(0xffeb3b));
        p.disc(f, 5, hex(0x4e342e));
    }
    // fruit
    p.disc({270, 250}, 32, hex(0xc62828));
    p.disc({260, 240}, 8, Col(1, 1, 1, 0.4f));
    p.disc({315, 268}, 26, hex(0xff9800));
    p.disc({235, 280}, 22, hex(0x7cb342));
    p.line({270, 218}, {276, 205}, 3, hex(0x4e342e));
    return p;
}

Pixmap seascape() {  // a sunset over waves with a sailing boat
    Pixmap p(kSize, kSize);
    p.shade([](float x, float y) {
        const float horizon = 200;
        if (y < horizon) return mix(hex(0x3949ab), hex(0xff8a65), y / horizon);
        // The noise is added to the phase, not the height, so it bends the wave crests while the
        // value stays within -1 to 1 for the thresholds below.
        const float wave = std::sin(x / 14.f + y / 5.f + fbm(x / 40, y / 20, 331, 2) * 6);
        Col sea = mix(hex(0x1565c0), hex(0x0d47a1), (y - horizon) / 184);
        // The sun's glitter: a strip around x = 192 that is 10 wide to each side at the horizon
        // and 60 at y = 300, coloured only on crests above 0.6 so that it breaks into streaks.
        if (std::abs(x - 192) < (y - horizon) * 0.5f + 10 && wave > 0.6f) sea = mix(sea, hex(0xffcc80), 0.7f);
        return mix(sea, hex(0xe3f2fd), smoothstep(0.85f, 1.f, wave) * 0.6f);
    });
    p.disc({192, 200}, 44, hex(0xffb74d));
    // A translucent strip over the line where sky, sun and sea meet softens the hard switch at y =
    // 200.
    p.roundRect({0, 196}, {384, 204}, 0, withAlpha(hex(0xff8a65), 0.6f));
    p.polygon({{70, 272}, {170, 272}, {155, 292}, {85, 292}}, hex(0x4e342e));  // hull
    p.line({120, 272}, {120, 175}, 4, hex(0x3e2723));
    p.polygon({{124, 180}, {124, 265}, {175, 265}}, hex(0xfafafa));
    p.polygon({{116, 190}, {116, 265}, {80, 265}}, hex(0xeeeeee));
    for (int k = 0; k < 4; ++k) {  // gulls
        const glm::vec2 g(250 + float(k) * 25, 80 + float(k % 2) * 20);
        p.line(g, g + glm::vec2(8, -5), 2, hex(0x263238));
        p.line(g + glm::vec2(8, -5), g + glm::vec2(16, 0), 2, hex(0x263238));
    }
    return p;
}

Pixmap nightSky() {  // a starry sky over mountains, a moon and the milky way
    Pixmap p(kSize, kSize);
    p.shade([](float x, float y) {
        Col c = mix(hex(0x050a24), hex(0x1a237e), y / kSize);
        // A bell curve across the slanted line x = 0.8y + 40: 1 on the line and about 0.37 at 70
        // pixels to either side. The noise in the next line breaks it into clouds.
        const float band = std::exp(-std::pow((x - y * 0.8f - 40) / 70.f, 2.f));
        c = mix(c, hex(0x7e57c2), band * fbm(x / 40, y / 40, 341, 4) * 0.8f);
        // Halving the coordinates before the cast gives a 2 × 2 block one hash value, hence one
        // star. Only values above 0.992 light up, and the excess sets the brightness: 0.996 is
        // halfway to white.
        const float s = hash01(int(x / 2), int(y / 2), 342);
        if (s > 0.992f) c = mix(c, Col(1), (s - 0.992f) / 0.008f);
        // y grows downward, so the sharp zeros of the absolute sine are the summits, about 220
        // pixels apart, and its round maxima are the valleys.
        const float ridge = 260 + 50 * std::abs(std::sin(x / 70.f)) + 25 * fbm(x / 30, 0, 343, 3);
        // Tested last, so the mountains also hide the stars and the milky way behind them.
        if (y > ridge) c = mix(hex(0x0b0b18), hex(0x1c1c30), fbm(x / 20, y / 20, 344, 2));
        return c;
    });
    p.disc({290, 90}, 34, hex(0xfffde7));
    p.disc({306, 80}, 30, hex(0x0a1030));  // the crescent's shadow
    for (int k = 0; k < 12; ++k) {
        const glm::vec2 s(20 + 30 * float(k), 30 + 160 * hash01(k, 9, 345));
        p.polygon(starPoints(s, 6, 2, 4), Col(1, 1, 0.85f, 0.9f));
    }
    for (int k = 0; k < 6; ++k)
        p.roundRect({40 + float(k) * 55, 340}, {50 + float(k) * 55, 352}, 1, hex(0xffe082));
    return p;
}

Pixmap abstract() {  // bold blocks, circles and lines
    Pixmap p(kSize, kSize, hex(0xf5f0e1));
    p.roundRect({0, 0}, {150, 170}, 0, hex(0xd32f2f));
    p.roundRect({250, 0}, {384, 120}, 0, hex(0x1976d2));
    p.roundRect({0, 290}, {110, 384}, 0, hex(0xfbc02d));
    p.roundRect({270, 250}, {384, 384}, 0, hex(0x212121));
    p.disc({220, 210}, 85, hex(0x00897b));
    // Painted in the canvas colour, this turns the disc beneath it into a ring. A new background
    // colour must be changed here too.
    p.disc({220, 210}, 50, hex(0xf5f0e1));
    p.disc({220, 210}, 22, hex(0xe64a19));
    p.polygon({{40, 230}, {180, 330}, {60, 370}}, hex(0x7b1fa2));
    // The lines come after the blocks and cover their edges: x = 150 and y = 170 bound the red
    // one, x = 250 the blue one and y = 290 the yellow one.
    for (float x : {150.f, 250.f}) p.line({x, 0}, {x, 384}, 8, hex(0x111111));
    for (float y : {170.f, 290.f}) p.line({0, y}, {384, y}, 8, hex(0x111111));
    p.line({20, 20}, {370, 360}, 4, withAlpha(hex(0x111111), 0.8f));
    for (int k = 0; k < 5; ++k) p.disc({320 + float(k % 2) * 20, 150 + float(k) * 18}, 6, hex(0xffffff));
    return p;
}

// One test for all four sides blends each border pixel once. Four separate strips would darken the
// corners twice.
void frameEdge(Pixmap& part) {  // a thin shadow so the grid's seams read
    for (int y = 0; y < kPart; ++y)
        for (int x = 0; x < kPart; ++x)
            if (x == 0 || y == 0 || x == kPart - 1 || y == kPart - 1) part.blend(x, y, Col(0, 0, 0, 0.25f));
}

}  // namespace

void addPaintingArt(AssetSink& sink) {
    // The order here is the number in the file names: the third entry, stillLife, becomes
    // Painting3.
    const Pixmap paintings[6] = {landscape(), mosaic(), stillLife(), seascape(), nightSky(), abstract()};
    for (int f = 1; f <= 6; ++f)
        for (int part = 1; part <= 9; ++part) {
            // Parts count row by row from 1. Part 6 gives column 2 and row 1, so its pixels come
            // from x 256 to 383 and y 128 to 255.
            const int col = (part - 1) % 3, row = (part - 1) / 3;
            Pixmap piece(kPart, kPart);
            for (int y = 0; y < kPart; ++y)
                for (int x = 0; x < kPart; ++x)
                    piece.at(x, y) = paintings[f - 1].at(col * kPart + x, row * kPart + y);
            // The edge is drawn on the copy, so the painting itself stays unmarked.
            frameEdge(piece);
            sink.png(fmt::format("PaintingFrames/Painting{}Part{}", f, part), piece);
        }
    // A part not yet won: locked (a padlock on slate) and hidden (a question
    // mark, under the template's own text).
    Pixmap locked(kPart, kPart);
    locked.shade(
        [](float x, float y) { return mix(hex(0x455a64), hex(0x37474f), fbm(x / 20, y / 20, 351, 2)); });
    locked.ring({64, 52}, 14, 21, hex(0xcfd8dc));
    // The body starts at y = 56 and covers the lower part of the ring, which leaves only the arch
    // of the shackle. The ring must therefore come first.
    locked.roundRect({38, 56}, {90, 96}, 6, hex(0xcfd8dc));
    locked.disc({64, 72}, 6, hex(0x455a64));
    locked.roundRect({61, 72}, {67, 86}, 2, hex(0x455a64));
    frameEdge(locked);
    sink.png("PaintingFrames/Locked", locked);
    Pixmap hidden(kPart, kPart);
    hidden.shade(
        [](float x, float y) { return mix(hex(0x8d6e63), hex(0x6d4c41), fbm(x / 24, y / 24, 352, 2)); });
    // Half the text's width is taken off the middle, 64, to centre the mark. The width must be
    // measured at the same scale, 8, that it is drawn with.
    drawText(hidden, {64 - textWidth("?", 8) / 2, 36}, "?", 8, Col(1, 1, 1, 0.85f));
    frameEdge(hidden);
    sink.png("PaintingFrames/Hidden", hidden);
    Pixmap border(kPart, kPart);
    for (int y = 0; y < kPart; ++y)
        for (int x = 0; x < kPart; ++x) {
            // Distance to the nearest side, 0 on the outermost pixels. Only 0 to 7 are coloured,
            // running from yellow toward orange: at (3, 100) it is 3, a blend of 0.375. The inner
            // pixels are not written.
            const int e = std::min(std::min(x, kPart - 1 - x), std::min(y, kPart - 1 - y));
            if (e < 8) border.at(x, y) = mix(hex(0xffd54f), hex(0xff8f00), float(e) / 8.f);
        }
    sink.png("PaintingFrames/FrameBorder", border);
}

}  // namespace art
