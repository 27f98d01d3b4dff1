/*
 * Checks how range strings such as "2-4" become lists of numbers, and which spellings count as a
 * number at all. A bad piece is logged and left out while the good ones are kept.
 */
#include "CoreFixtures.h"
#include "game/core/DataManager.h"
#include "game/core/RangeString.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAreArray;

struct RangeCase {
    const char* text;
    std::vector<float> values;
};

TEST(BuildListFromString, ReadsOneOrTwoNumbersAndSkipsEmptyPieces) {
    // The dash is only a separator, never a minus sign: "-3" splits into an empty piece and "3"
    // and gives 3, and "2--4" gives 2 and 4. The fractions used are exact in binary, so the floats
    // can be compared without a tolerance.
    const RangeCase cases[] = {
        {"2-4", {2, 4}},      {"3", {3}},
        {"0", {0}},           {"", {}},
        {"-3", {3}},          {"2--4", {2, 4}},
        {"0.5-3", {0.5f, 3}}, {"3-", {3}},
        {"1-2-5", {1, 2, 5}}, {"12.25-40", {12.25f, 40}},
    };
    for (const RangeCase& c : cases)
        EXPECT_THAT(DataManager::BuildListFromString(c.text, '-'), ElementsAreArray(c.values))
            << '"' << c.text << '"';
}

TEST(BuildListFromString, SkipsAndReportsAPieceThatIsNotANumber) {
    coretest::LogCapture log;
    EXPECT_THAT(DataManager::BuildListFromString("2-x", '-'), ElementsAreArray({2.f}));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("\"x\""), std::string::npos) << log.lines[0];
}

TEST(RangeString, NumbersAreReadTheSameWhateverTheLocale) {
    // A comma is never a decimal point and exponents, signs and words are not numbers.
    for (const char* bad : {"1,5", "1e3", "+2", "inf", "nan", "2a", " 2", "."})
        EXPECT_FALSE(parseRangeNumber(bad).has_value()) << bad;
    EXPECT_EQ(parseRangeNumber("0.25"), 0.25f);
    EXPECT_EQ(parseRangeNumber(".5"), 0.5f);
}

}  // namespace
