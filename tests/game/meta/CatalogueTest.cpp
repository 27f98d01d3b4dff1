// The catalogue's look-up rules: entries, paths, head seats, the wheel
// textures chosen for each look and mode, and the pin counter's and the
// shop's images.

#include "MetaFixtures.h"
#include "game/meta/Catalogue.h"
#include "game/meta/PinLooks.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace Catalogue;

TEST(Catalogue, PinNumberOneUsesTheFirstEntry) {
    const std::vector<std::string> combos{"3-12", "4-11"};
    // The 3D pin and the pin counter are given the pin number − 1 ...
    const auto ids = LookUpMeshIds(combos, 1 - 1);
    // The optional must be filled before it is dereferenced below, hence ASSERT rather than
    // EXPECT.
    ASSERT_TRUE(ids);
    EXPECT_EQ(*ids, (std::vector<float>{3, 12}));
    EXPECT_EQ(PinTailMeshPath((*ids)[0]), "Pins/Tails/Pin3");
    EXPECT_EQ(PinHeadMeshPath((*ids)[1]), "Pins/Heads/PinHead12");
    // ... the shop's images the pin number itself.
    const auto shop = ChooseShopPinImages(combos, 1, true);
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->head, "Pins/Heads2D/12");
    EXPECT_EQ(shop->tail, "Pins/Tails2d/Blue3");
}

TEST(Catalogue, IdsEnterPathsAsTheirShortestDecimal) {
    EXPECT_EQ(IdText(3), "3");
    EXPECT_EQ(IdText(12), "12");
    // 2.5 is exact in binary, so the text doesn't depend on rounding. Whole numbers must come out
    // without a decimal point, or "PinHead12" would not match its file.
    EXPECT_EQ(IdText(2.5f), "2.5");
    EXPECT_EQ(PinHeadGreyImagePath(7), "Pins/Heads2D_Grey/7");
    EXPECT_EQ(PinTailGreyImagePath(7), "Pins/Tails2d_Grey/White7");
}

TEST(Catalogue, AMissingOrBrokenEntryIsLoggedAndChangesNothing) {
    const std::vector<std::string> combos{"1-1", "nonsense"};
    // One index below the range, one just past the end of the two entries, and one in range whose
    // text holds no ids.
    for (int entry : {-1, 2, 1}) {
        // A new capture for each entry, so the line count starts from zero.
        metatest::LogCapture log;
        EXPECT_FALSE(LookUpMeshIds(combos, entry)) << entry;
        EXPECT_EQ(log.lines.size(), entry == 1 ? 2u : 1u) << entry;  // the bad piece, then the entry
    }
    // Pin number 0 becomes entry -1 and so takes the same failing path as above.
    EXPECT_FALSE(ChooseShopPinImages(combos, 0, true));  // pin number 0: before the first launch's defaults
}

TEST(Catalogue, HeadSeats) {
    // Outside the menu a solid head such as 12 or 27 sits at -1 and a flat one such as 1 or 11 at
    // -1.25. In the menu both kinds are turned, and the flat one also gets a mirrored partner.
    struct Case {
        float head;
        bool menu;
        glm::vec3 position;
        bool turned, mirrored;
    } cases[] = {
        {12, false, {0, 0, -1}, false, false}, {11, false, {0, 0, -1.25f}, false, false},
        {27, false, {0, 0, -1}, false, false}, {1, false, {0, 0, -1.25f}, false, false},
        {11, true, {0, 0, 0}, true, true},     {12, true, {0, 0, 0}, true, false},
    };
    for (const Case& c : cases) {
        // The second argument tells whether an animated pin is in the scene, the third whether
        // this is the main menu.
        const HeadPlacement p = PlaceHead(c.head, false, c.menu);
        EXPECT_TRUE(p.placed);
        // The menu rows hold a filler position of zero, which is not compared.
        if (!c.menu) {
            EXPECT_EQ(p.localPosition, c.position) << c.head;
        }
        // The angles are optional: an empty value means that the head keeps its rotation.
        EXPECT_EQ(p.localEulerAngles.has_value(), c.turned) << c.head;
        if (c.turned) {
            EXPECT_EQ(*p.localEulerAngles, glm::vec3(90, 180, 0));
        }
        EXPECT_EQ(p.mirroredHead, c.mirrored) << c.head << " in the menu: " << c.menu;
    }
    // An animated pin overrides the rest, in the menu and outside it, for both kinds of head.
    EXPECT_FALSE(PlaceHead(11, true, true).placed);  // an "Animatedpin(Clone)" in the scene
    EXPECT_FALSE(PlaceHead(12, true, false).placed);
}

TEST(Catalogue, WheelLooksFillTheirMaterials) {
    // The rows sit on both sides of the boundary: 16 still fills the part material, while 17
    // leaves it empty and fills the two skull ones. An empty string in a row means that no texture
    // is chosen for that material.
    struct Case {
        int id;
        WheelTextures want;
        std::string layers;  // the rising layers' family
    } cases[] = {
        {0, {"WheelTextures/Wheels/WheelCentre0", "WheelTextures/parts/WheelPart0", "", ""}, "Layers/Layer"},
        {16, {"WheelTextures/Wheels/WheelCentre16", "WheelTextures/parts/WheelPart16", "", ""}, "Layers/Layer"},
        {17,
         {"WheelTextures/Wheels/WheelCentre17", "", "WheelTextures/parts/WheelPart17",
          "WheelTextures/parts/WheelPartsHit/WheelPart17"},
         "Layers/SkullLayer"},
        {24,
         {"WheelTextures/Wheels/WheelCentre17", "", "WheelTextures/parts/WheelPart24",
          "WheelTextures/parts/WheelPartsHit/WheelPart24"},
         "Layers/SkullLayer"},
    };
    for (const Case& c : cases) {
        const WheelTextures got = ChooseWheelTextures(c.id, "MainMenuScene", nullptr);
        EXPECT_EQ(got.centre, c.want.centre) << c.id;
        EXPECT_EQ(got.part, c.want.part) << c.id;
        EXPECT_EQ(got.skullNormal, c.want.skullNormal) << c.id;
        EXPECT_EQ(got.skullDisabled, c.want.skullDisabled) << c.id;
        // Layer files count from 1 and the array from 0: index 0 of look 17 must be
        // "WheelTextures/Layers/SkullLayer1".
        for (size_t j = 0; j < got.layers.size(); ++j)
            EXPECT_EQ(got.layers[j], "WheelTextures/" + c.layers + std::to_string(j + 1)) << c.id;
    }
}

TEST(Catalogue, TheSecondPartTypeIsForHitCountLevelsAndEndlessMode) {
    // plain keeps its default hit count and stands for a loaded level without hits, which is a
    // different case from the null pointer for no level at all.
    WheelProprties hits, plain;
    hits.PinHitCount = 3;
    // In GamePlayScene the loaded level decides, InfiniteMode uses the second type with or without
    // a level, and MainMenuScene keeps the first type even when the level has a hit count.
    struct Case {
        const char* scene;
        const WheelProprties* loaded;
        bool second;
    } cases[] = {
        {"GamePlayScene", &hits, true},  {"GamePlayScene", &plain, false}, {"GamePlayScene", nullptr, false},
        {"InfiniteMode", nullptr, true}, {"InfiniteMode", &plain, true},   {"MainMenuScene", &hits, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UsesSecondPartType(c.scene, c.loaded), c.second) << c.scene;
        // A std::string, so that both arms of the conditionals below become strings and the look
        // number can be appended with +.
        const std::string type2 = "WheelTextures/parts/WheelPartsType2/WheelPart";
        EXPECT_EQ(ChooseWheelTextures(5, c.scene, c.loaded).part,
                  (c.second ? type2 : "WheelTextures/parts/WheelPart") + "5");
        // Look 20 is a skull look, so its part path comes back in skullNormal instead of part; the
        // same folder rule applies to it.
        EXPECT_EQ(ChooseWheelTextures(20, c.scene, c.loaded).skullNormal,
                  (c.second ? type2 : "WheelTextures/parts/WheelPart") + "20");
    }
}

TEST(Catalogue, PinCounterImages) {
    WheelProprties plain, coloured;
    coloured.Colours = {{1, 0, 0, 1}};
    const std::vector<float> ids{4, 13};
    // The first pair is grey and the second coloured when the level brings no colours of its own.
    const PinCounterImages level = ChoosePinCounterImages(ids, "GamePlayScene", &plain);
    EXPECT_EQ(level.head1, "Pins/Heads2D_Grey/13");
    EXPECT_EQ(level.tail1, "Pins/Tails2d_Grey/White4");
    EXPECT_EQ(level.head2, "Pins/Heads2D/13");
    EXPECT_EQ(level.tail2, "Pins/Tails2d/Blue4");
    // Once the level has colours, the second pair falls back to the grey images as well.
    const PinCounterImages colours = ChoosePinCounterImages(ids, "GamePlayScene", &coloured);
    EXPECT_EQ(colours.head2, "Pins/Heads2D_Grey/13");
    EXPECT_EQ(colours.tail2, "Pins/Tails2d_Grey/White4");
    const PinCounterImages endless = ChoosePinCounterImages(ids, "InfiniteMode", &plain);
    EXPECT_EQ(endless.head1, "Pins/Heads2D_Grey/13");
    // The second pair is optional, and in endless mode it is left empty rather than set to an
    // empty path.
    EXPECT_FALSE(endless.head2);
    EXPECT_FALSE(endless.tail2);
}

TEST(Catalogue, ShopImages) {
    // Pin number 27 is the last entry, index 26, so this also checks the upper end of the range.
    // Not being owned picks the grey folders for both head and tail.
    const auto locked = ChooseShopPinImages(defaultPinHeadTailCombinations(), 27, false);
    ASSERT_TRUE(locked);
    EXPECT_EQ(locked->head, "Pins/Heads2D_Grey/27");
    EXPECT_EQ(locked->tail, "Pins/Tails2d_Grey/White9");
    EXPECT_EQ(ChooseShopWheelImage(5, true), "Wheels/Wheel5");
    EXPECT_EQ(ChooseShopWheelImage(5, false), "Wheels/Grey");
}

TEST(Catalogue, TheTwentySevenPinLooksDifferAndUseBothKindsOfHead) {
    const std::vector<std::string>& combos = defaultPinHeadTailCombinations();
    // Must hold before the loop, which indexes the list up to kPinLookCount.
    ASSERT_EQ(combos.size(), size_t(kPinLookCount));
    // Holds tail and head together, so two looks may share a tail or a head but not both.
    std::set<std::vector<float>> seen;
    // The conditional in the loop picks one of these variables and sets it: heads below
    // kFirstSolidHead count as flat, the others as solid. Both must be true at the end.
    bool flat = false, solid = false;
    for (int entry = 0; entry < kPinLookCount; ++entry) {
        const auto ids = LookUpMeshIds(combos, entry);
        ASSERT_TRUE(ids) << entry;
        // insert reports false in second when the pair was there already.
        EXPECT_TRUE(seen.insert(*ids).second) << combos[size_t(entry)] << " is used twice";
        ((*ids)[1] < kFirstSolidHead ? flat : solid) = true;
    }
    EXPECT_TRUE(flat && solid);
}

}  // namespace
