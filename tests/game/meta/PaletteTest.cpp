// The colours players match, checked for the three common kinds of colour
// blindness: every two colours one shipped wheel uses, and every two of the
// endless queue, stay apart as protanopes, deuteranopes and tritanopes see
// them (no shapes needed), each stands apart from the play background, and
// every part colour as a wheel look draws it keeps a contrast against the
// background. Every colour a level uses has its shape.
#include "game/core/ColourVision.h"
#include "game/core/DefinitionFiles.h"
#include "game/core/LevelCheck.h"
#include "game/core/Palette.h"
#include "game/meta/Catalogue.h"

#include "MetaFixtures.h"

#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using ColourVision::Vision;
using ColourVision::kVisions;

/// CIEDE2000 below about 10 is where two small patches start to pass for
/// one colour at a glance; the palettes keep every pair above it.
constexpr float kMinDistance = 10;
/// The same from the background behind the wheel.
constexpr float kMinBackgroundDistance = 10;
/// WCAG contrast ratio of a part colour, as the look draws it, against the
/// background: a floor that keeps the parts from sinking into it (the dark
/// rim every part texture has does the rest).
constexpr float kMinContrast = 1.5f;

glm::vec3 rgb(glm::vec4 c) {
    return {c.r, c.g, c.b};
}

/// The background's gradient behind the wheel, at the top of the screen and at the bottom.
const glm::vec3 kBackgrounds[] = {rgb(Palette::kBackgroundTop), rgb(Palette::kBackgroundBottom)};

std::string repositoryRoot() {
    // tests/game/meta/PaletteTest.cpp → the repository root.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path().string();
}

struct Wheel {
    std::string where;
    std::vector<glm::vec4> colours;
};

/// Every coloured wheel of the shipped levels, and the endless queue.
std::vector<Wheel> colouredWheels() {
    std::vector<Wheel> wheels;
    const std::string assets = repositoryRoot() + "/assets";
    for (int n = 1; n <= kAuthoredLevelCount; ++n) {
        const Loaded<LevelData> level = loadLevelData(definitionFile(assets, levelAssetPath(n)));
        EXPECT_TRUE(level.ok()) << level.message();
        for (size_t k = 0; k < level.value._WheelProprties.size(); ++k)
            if (const auto& colours = level.value._WheelProprties[k].Colours; !colours.empty())
                wheels.push_back({"level " + std::to_string(n) + " wheel " + std::to_string(k + 1), colours});
    }
    Wheel endless{"the endless queue", {}};
    for (const PaletteColour& entry : Palette::kEndless) endless.colours.push_back(entry.colour);
    wheels.push_back(endless);
    return wheels;
}

std::string describe(glm::vec4 c) {
    if (auto entry = Palette::find(c)) return std::string(entry->name);
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

class PaletteVision : public ::testing::TestWithParam<Vision> {};

TEST_P(PaletteVision, EveryTwoColoursOfAWheelStayApart) {
    const Vision vision = GetParam();
    const std::vector<Wheel> wheels = colouredWheels();
    ASSERT_GT(wheels.size(), 100u);
    for (const Wheel& wheel : wheels)
        for (size_t i = 0; i < wheel.colours.size(); ++i)
            for (size_t j = i + 1; j < wheel.colours.size(); ++j) {
                const glm::vec3 a = rgb(wheel.colours[i]), b = rgb(wheel.colours[j]);
                if (a == b) continue;  // one colour listed twice is one colour
                EXPECT_GE(ColourVision::distance(a, b, vision), kMinDistance)
                    << wheel.where << ": " << describe(wheel.colours[i]) << " and " << describe(wheel.colours[j]);
            }
}

TEST_P(PaletteVision, EveryColourStandsApartFromTheBackground) {
    const Vision vision = GetParam();
    for (const auto* palette : {&Palette::kLevel, &Palette::kEndless})
        for (const PaletteColour& entry : *palette)
            for (const glm::vec3 background : kBackgrounds)
                EXPECT_GE(ColourVision::distance(rgb(entry.colour), background, vision), kMinBackgroundDistance)
                    << entry.name;
}

INSTANTIATE_TEST_SUITE_P(Visions, PaletteVision, ::testing::ValuesIn(kVisions),
                         [](const auto& info) { return std::string(ColourVision::name(info.param)); });

/// The mean of a part texture over the face of the ring, where a part's
/// uvs fall (radius 0.7 to 0.9 of the wheel; the darker rim beyond is the
/// part's edge), in linear light.
glm::vec3 ringMean(const pw::Image& image) {
    glm::dvec3 sum(0);
    double n = 0;
    const float half = float(image.width) / 2;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const float r = std::hypot(float(x) + 0.5f - half, float(y) + 0.5f - half) / half;
            if (r < 0.7f || r > 0.9f) continue;
            const uint8_t* p = image.pixel(x, y);
            for (int c = 0; c < 3; ++c) sum[c] += ColourVision::toLinear(float(p[c]) / 255.f);
            n += 1;
        }
    return n > 0 ? glm::vec3(sum / n) : glm::vec3(1);
}

TEST(Palette, EveryPartColourKeepsItsContrastInEveryWheelLook) {
    // Looks 1 to 16 tint the grey part texture, the skull looks their own in greys.
    for (int look = 1; look <= 24; ++look) {
        const std::string path =
            (look < Catalogue::kFirstSkullWheel ? std::string(Catalogue::kGreyPartTexture)
                                                : Catalogue::WheelPartTintTexturePath(look)) + ".png";
        std::string why;
        const auto image = pw::decodePng(metatest::generatedAssets() + "/" + path, &why);
        ASSERT_TRUE(image) << why;
        const glm::vec3 texture = ringMean(*image);
        for (const PaletteColour& entry : Palette::kLevel) {
            const glm::vec3 c = rgb(entry.colour);
            const glm::vec3 drawn(ColourVision::toSrgb(ColourVision::toLinear(c.r) * texture.r),
                                  ColourVision::toSrgb(ColourVision::toLinear(c.g) * texture.g),
                                  ColourVision::toSrgb(ColourVision::toLinear(c.b) * texture.b));
            for (const glm::vec3 background : kBackgrounds)
                EXPECT_GE(ColourVision::contrastRatio(drawn, background), kMinContrast)
                    << entry.name << " parts of wheel look " << look;
        }
    }
    // The endless pins, on the pin looks' plain white.
    for (const PaletteColour& entry : Palette::kEndless)
        for (const glm::vec3 background : kBackgrounds)
            EXPECT_GE(ColourVision::contrastRatio(rgb(entry.colour), background), kMinContrast) << entry.name;
}

TEST(Palette, EveryColourALevelUsesHasItsShape) {
    for (const Wheel& wheel : colouredWheels())
        for (glm::vec4 c : wheel.colours) EXPECT_TRUE(Palette::find(c)) << wheel.where << " uses " << describe(c);
    for (const auto* palette : {&Palette::kLevel, &Palette::kEndless}) {
        std::set<MarkShape> shapes;
        for (const PaletteColour& entry : *palette) shapes.insert(entry.shape);
        EXPECT_EQ(shapes.size(), palette->size()) << "two colours of one palette share a shape";
    }
    EXPECT_FALSE(Palette::find({1, 1, 1, 1})) << "white is no palette colour";
    // A part fading out keeps its shape.
    glm::vec4 fading = Palette::kLevel[0].colour;
    fading.a = 0.3f;
    ASSERT_TRUE(Palette::find(fading));
    EXPECT_EQ(Palette::find(fading)->shape, Palette::kLevel[0].shape);
}

}  // namespace
