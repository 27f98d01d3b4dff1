/*
 * Checks how a wheel kind, a colours flag and a look number are turned into an index into
 * kWheelTemplates, and that the plain and skull rows of one kind agree in part count.
 */
#include "game/core/WheelTemplates.h"

#include <gtest/gtest.h>

namespace {

TEST(WheelTemplates, KindLooksAndColoursPickTheTemplate) {
    struct Case {
        int kind;
        bool colours;
        int look, entry;
    };
    // Kind 2 without colours expects entry 1 at look 5 but entry 5 at look 17; colours leave it at
    // 1 for look 5.
    const Case cases[] = {{2, false, 5, 1}, {4, true, 5, 2}, {2, false, 17, 5}, {1, false, 1, 0},
                          {3, true, 16, 2}, {2, true, 5, 1}, {5, false, 5, 4},  {6, true, 24, 9}};
    for (const Case& c : cases)
        EXPECT_EQ(chooseWheelTemplate(c.kind, c.colours, c.look), c.entry) << c.kind << " " << c.look;
}

TEST(WheelTemplates, AKindHasTheSamePartsWhicheverLookThePlayerChose) {
    for (int kind = 1; kind <= kHighestWheelKind; ++kind) {
        for (bool colours : {false, true}) {
            if (colours && kind > 3) continue;  // coloured wheels keep to kinds 1 to 3
            const auto plain = wheelTemplate(chooseWheelTemplate(kind, colours, 1));
            const auto skull = wheelTemplate(chooseWheelTemplate(kind, colours, kFirstSkullLook));
            ASSERT_TRUE(plain && skull) << kind;
            EXPECT_EQ(plain->partCount, skull->partCount) << kind;
            EXPECT_TRUE(skull->skull);
            if (colours) {
                EXPECT_TRUE(plain->coloured && skull->coloured) << kind;
            }
        }
    }
    // An entry number doubles as the array index, so inserting or moving a row means renumbering
    // the rest.
    for (size_t i = 0; i < kWheelTemplates.size(); ++i) EXPECT_EQ(kWheelTemplates[i].entry, int(i));
}

}  // namespace
