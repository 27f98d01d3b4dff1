// The level curve answers its trim one way only: tuning a level harder or
// easier changes how fast and how busy its wheels are, never which wheels
// it has, so a measured trim moves a level's clear rate steadily.
#include "tools/levelgen/Curve.h"

#include "game/core/LevelCheck.h"
#include "game/core/WheelTemplates.h"

#include <gtest/gtest.h>

namespace {

int stayIdleLow(const WheelProprties& w) {
    return w.StayIdleRangeTime == "0" ? 0 : std::stoi(w.StayIdleRangeTime);
}

TEST(LevelCurve, AHarderTrimKeepsTheWheelsAndOnlyAddsToThem) {
    for (int n = 1; n <= kAuthoredLevelCount; ++n)
        for (const float trim : {-0.6f, -0.2f, 0.2f, 0.6f}) {
            const LevelData easier = designLevel(n, trim);
            const LevelData harder = designLevel(n, trim + 0.4f);
            ASSERT_EQ(easier._WheelProprties.size(), harder._WheelProprties.size()) << "level " << n;
            EXPECT_EQ(easier.IsWheelStacked, harder.IsWheelStacked) << "level " << n;
            for (size_t i = 0; i < easier._WheelProprties.size(); ++i) {
                const WheelProprties& a = easier._WheelProprties[i];
                const WheelProprties& b = harder._WheelProprties[i];
                SCOPED_TRACE("level " + std::to_string(n) + " wheel " + std::to_string(i + 1) + " trim " +
                             std::to_string(trim));
                EXPECT_EQ(a.CurrentWheelId, b.CurrentWheelId);
                EXPECT_EQ(a.Colours, b.Colours);
                EXPECT_EQ(a.isHitCount(), b.isHitCount());
                EXPECT_LE(a.PinHitCount, b.PinHitCount);
                if (a.RepeatingtimeToChangeDirection > 0) {
                    EXPECT_GT(b.RepeatingtimeToChangeDirection, 0);
                    EXPECT_LE(b.RepeatingtimeToChangeDirection, a.RepeatingtimeToChangeDirection);
                }
                if (stayIdleLow(a) > 0) {
                    EXPECT_GT(stayIdleLow(b), 0);
                    EXPECT_LE(stayIdleLow(b), stayIdleLow(a));
                }
                if (a._InnerObstacles.Obstacleid > 0) {
                    EXPECT_EQ(b._InnerObstacles.Obstacleid, a._InnerObstacles.Obstacleid);
                    EXPECT_EQ(b._InnerObstacles._totalNumberofObs, a._InnerObstacles._totalNumberofObs);
                }
                if (a._OuterObstacles.Obstacleid > 0) {
                    EXPECT_EQ(b._OuterObstacles.Obstacleid, a._OuterObstacles.Obstacleid);
                }
                // Pre-placed pins only grow, but a ring coming in caps them at two.
                if (a.hasObstacles() == b.hasObstacles()) {
                    EXPECT_LE(a.PrePinsCount, b.PrePinsCount);
                } else if (a.PrePinsCount > 0) {
                    EXPECT_GT(b.PrePinsCount, 0);
                }
                // The speed rises unless a ring or a crowd of pre-placed pins slowed the wheel.
                const int parts = wheelTemplate(chooseWheelTemplate(a.CurrentWheelId, false, 1))->partCount;
                if (a.hasObstacles() == b.hasObstacles() &&
                    (a.PrePinsCount > parts / 4) == (b.PrePinsCount > parts / 4)) {
                    EXPECT_LE(a.WheelSpeed, b.WheelSpeed + 1);
                }
            }
        }
}

}  // namespace
