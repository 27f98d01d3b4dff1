// The colour-vision arithmetic the palette checks stand on: CIEDE2000
// against published reference pairs, the simulations leaving greys grey,
// and the contrast ratio's two ends.
#include "game/core/ColourVision.h"

#include <gtest/gtest.h>

namespace {

using namespace ColourVision;

struct ReferencePair {
    glm::vec3 lab1, lab2;
    float deltaE;
};

// Pairs 1, 7, 17, 25 and 33 of Sharma, Wu and Dalal's CIEDE2000 test data
// (2005): a blue, a neutral, a large difference, a green and a near-black
// pair whose hues wrap around 360 degrees.
const ReferencePair kPairs[] = {
    {{50.0000f, 2.6772f, -79.7751f}, {50.0000f, 0.0000f, -82.7485f}, 2.0425f},
    {{50.0000f, 0.0000f, 0.0000f}, {50.0000f, -1.0000f, 2.0000f}, 2.3669f},
    {{50.0000f, 2.5000f, 0.0000f}, {73.0000f, 25.0000f, -18.0000f}, 27.1492f},
    {{60.2574f, -34.0099f, 36.2677f}, {60.4626f, -34.1751f, 39.4387f}, 1.2644f},
    {{2.0776f, 0.0795f, -1.1350f}, {0.9033f, -0.0636f, -0.5514f}, 0.9082f},
};

TEST(ColourVision, DeltaE2000MatchesTheReferencePairs) {
    for (const ReferencePair& p : kPairs) {
        EXPECT_NEAR(deltaE2000(p.lab1, p.lab2), p.deltaE, 1e-3f) << p.deltaE;
        EXPECT_NEAR(deltaE2000(p.lab2, p.lab1), p.deltaE, 1e-3f) << "the other way round, " << p.deltaE;
    }
}

TEST(ColourVision, LabOfWhiteBlackAndRed) {
    const glm::vec3 white = toLab({1, 1, 1}), black = toLab({0, 0, 0}), red = toLab({1, 0, 0});
    EXPECT_NEAR(white.x, 100, 0.01f);
    EXPECT_NEAR(white.y, 0, 0.01f);
    EXPECT_NEAR(white.z, 0, 0.01f);
    EXPECT_NEAR(black.x, 0, 0.01f);
    EXPECT_NEAR(red.x, 53.24f, 0.05f);
    EXPECT_NEAR(red.y, 80.09f, 0.05f);
    EXPECT_NEAR(red.z, 67.20f, 0.05f);
}

TEST(ColourVision, EverySimulationKeepsGreysAndConfusesItsOwnPair) {
    for (Vision v : kVisions)
        for (float g : {0.f, 0.25f, 0.5f, 1.f}) {
            const glm::vec3 seen = simulate({g, g, g}, v);
            EXPECT_NEAR(seen.r, g, 2e-3f) << name(v);
            EXPECT_NEAR(seen.g, g, 2e-3f) << name(v);
            EXPECT_NEAR(seen.b, g, 2e-3f) << name(v);
        }
    // The classic confusions: a red and a green of one lightness for the
    // red-green kinds, a blue and a green for tritanopia; normal vision
    // tells each pair far apart.
    const glm::vec3 red{0.80f, 0.40f, 0.20f}, green{0.50f, 0.55f, 0.10f};
    EXPECT_GT(distance(red, green), 15);
    EXPECT_LT(distance(red, green, Vision::Protanopia), 0.5f * distance(red, green));
    EXPECT_LT(distance(red, green, Vision::Deuteranopia), 0.5f * distance(red, green));
    const glm::vec3 blue{0.20f, 0.55f, 0.85f}, teal{0.20f, 0.65f, 0.55f};
    EXPECT_LT(distance(blue, teal, Vision::Tritanopia), 0.5f * distance(blue, teal));
}

TEST(ColourVision, ContrastRatioRunsFromOneToTwentyOne) {
    EXPECT_NEAR(contrastRatio({0, 0, 0}, {1, 1, 1}), 21, 1e-3f);
    EXPECT_NEAR(contrastRatio({1, 1, 1}, {0, 0, 0}), 21, 1e-3f);
    EXPECT_NEAR(contrastRatio({0.3f, 0.6f, 0.2f}, {0.3f, 0.6f, 0.2f}), 1, 1e-6f);
    // WCAG's own example figure: mid grey #777777 on white is about 4.48.
    EXPECT_NEAR(contrastRatio({0x77 / 255.f, 0x77 / 255.f, 0x77 / 255.f}, {1, 1, 1}), 4.48f, 0.01f);
}

}  // namespace
