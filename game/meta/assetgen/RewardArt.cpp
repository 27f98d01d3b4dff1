// The pictures the level-complete screen shows, one drawn at random each
// time: a trophy, three stars, a crown and a medal, each on a soft glow.

#include "game/meta/assetgen/AssetGenerator.h"

#include <cmath>

namespace art {
namespace {

// The pictures below use absolute pixel positions for this size, so changing it alone would crop
// or offset them, not scale them.
constexpr int kSize = 256;
const glm::vec2 kMid(128, 128);
const Col kGold = hex(0xffc107);
const Col kGoldDark = hex(0xc68400);
const Col kGoldLight = hex(0xffe57f);

Pixmap glow() {
    Pixmap p(kSize, kSize);
    p.fillSdf(
        0, 0, kSize, kSize, [](glm::vec2 q) { return sdCircle(q, kMid, 124); },
        [](glm::vec2 q) {
            // Alpha falls from 0.55 at the centre through 0.41 at 62 pixels to 0 at the rim, so
            // the glow has no visible edge.
            const float d = glm::length(q - kMid) / 124.f;
            return Col(1, 0.95f, 0.7f, 0.55f * (1 - d * d));
        });
    for (int i = 0; i < 12; ++i) {  // rays
        const float a = float(i) * 3.14159265f / 6.f;
        const glm::vec2 dir(std::cos(a), std::sin(a));
        // The round caps add 5 pixels, so rays end at 123, just within the glow's radius of 124.
        p.line(kMid + dir * 60.f, kMid + dir * 118.f, 10, Col(1, 1, 1, 0.22f));
    }
    return p;
}

Pixmap trophy() {
    Pixmap p = glow();
    p.roundRect({78, 196}, {178, 222}, 6, kGoldDark);  // base
    p.roundRect({100, 168}, {156, 198}, 4, kGold);
    p.roundRect({118, 138}, {138, 170}, 3, kGoldDark);  // stem
    // Centred on the bowl's sides (x = 70 and 186) and drawn before it, so the bowl hides most of
    // their inner halves.
    p.ring({70, 82}, 16, 26, kGoldDark);                 // handles
    p.ring({186, 82}, 16, 26, kGoldDark);
    // The box starts lower than the bowl's own top at y = 34, cutting it flat; the rim drawn next
    // covers the cut.
    p.fillSdf(
        60, 40, 196, 150, [](glm::vec2 q) { return sdBox(q, {128, 84}, {58, 50}, 40); },
        [](glm::vec2 q) { return mix(kGoldLight, kGold, (q.x - 70) / 120.f); });
    p.roundRect({66, 36}, {190, 52}, 8, kGoldLight);  // rim
    p.polygon(starPoints({128, 92}, 26, 11, 5), hex(0xfff8e1));
    return p;
}

Pixmap stars() {
    Pixmap p = glow();
    const struct {
        glm::vec2 c;
        float r;
    } three[] = {{{62, 142}, 44}, {{194, 142}, 44}, {{128, 104}, 62}};
    // The large middle star comes last, so it overlaps the two beside it.
    for (const auto& s : three) {
        // A star 6 larger in radius goes under the gold one and shows as its outline.
        p.polygon(starPoints(s.c, s.r + 6, (s.r + 6) * 0.45f, 5), kGoldDark);
        p.polygon(starPoints(s.c, s.r, s.r * 0.45f, 5), kGold);
        p.polygon(starPoints(s.c - glm::vec2(0, s.r * 0.1f), s.r * 0.45f, s.r * 0.2f, 5), kGoldLight);
    }
    return p;
}

Pixmap crown() {
    Pixmap p = glow();
    p.polygon({{48, 186}, {40, 86}, {86, 130}, {128, 62}, {170, 130}, {216, 86}, {208, 186}}, kGoldDark);
    p.polygon({{56, 178}, {50, 104}, {88, 142}, {128, 80}, {168, 142}, {206, 104}, {200, 178}}, kGold);
    // Drawn after both crown outlines to cover their bottom edges at y = 178 and 186.
    p.roundRect({48, 176}, {208, 204}, 6, kGoldDark);
    for (glm::vec2 c : {glm::vec2(40, 82), glm::vec2(128, 56), glm::vec2(216, 82)}) p.disc(c, 12, kGoldLight);
    p.disc({128, 150}, 14, hex(0xe53935));
    p.disc({84, 160}, 10, hex(0x1e88e5));
    p.disc({172, 160}, 10, hex(0x43a047));
    return p;
}

Pixmap medal() {
    Pixmap p = glow();
    p.polygon({{92, 20}, {124, 20}, {144, 110}, {112, 110}}, hex(0x1e88e5));  // ribbon
    // The mirrored strip crosses the blue one and lies on top where they meet.
    p.polygon({{164, 20}, {132, 20}, {112, 110}, {144, 110}}, hex(0xe53935));
    // The disc's top is at y = 98, so it hides the ribbon ends at y = 110 and must follow them.
    p.disc({128, 160}, 62, kGoldDark);
    p.disc({128, 160}, 54, kGold);
    p.ring({128, 160}, 40, 44, kGoldDark);
    p.polygon(starPoints({128, 162}, 30, 13, 5), kGoldLight);
    return p;
}

}  // namespace

void addRewardArt(AssetSink& sink) {
    sink.png("UI/Rewards/Trophy", trophy());
    sink.png("UI/Rewards/Stars", stars());
    sink.png("UI/Rewards/Crown", crown());
    sink.png("UI/Rewards/Medal", medal());
}

}  // namespace art
