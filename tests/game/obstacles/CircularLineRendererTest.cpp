// The path circle's points.
#include "engine/object/World.h"
#include "engine/render/LineRenderer.h"
#include "game/screens/CircularLineRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

// Runs one frame on an object carrying both components and reads back the line's points: one more
// than the segments, starting at 20 degrees, with x from the sine and y from the cosine, each
// scaled by its radius.
TEST(CircularLineRenderer, FourSegmentsDrawFivePointsFromTwentyDegreesRound) {
    pw::World world;
    pw::GameObject& o = world.createObject("Path");
    auto& line = o.addComponent<pw::LineRenderer>();
    auto& circle = o.addComponent<CircularLineRenderer>();
    circle.segments = 4;
    circle.xradius = 2;
    circle.yradius = 1;
    world.runFrame(1 / 60.f);
    ASSERT_EQ(line.positionCount(), 5);
    const float degrees[] = {20, 110, 200, 290, 380};
    for (int i = 0; i < 5; ++i) {
        const float a = degrees[i] * std::numbers::pi_v<float> / 180.f;
        const glm::vec3 p = line.positions()[size_t(i)];
        EXPECT_NEAR(p.x, 2 * std::sin(a), 1e-5f);
        EXPECT_NEAR(p.y, std::cos(a), 1e-5f);
        EXPECT_EQ(p.z, 0);
    }
    // 380 degrees is 20 again, so the fifth point closes the loop on the first.
    EXPECT_NEAR(line.positions()[0].x, line.positions()[4].x, 1e-5f);
}

TEST(CircularLineRenderer, NoSegmentsDrawNothing) {
    pw::World world;
    pw::GameObject& o = world.createObject("Path");
    auto& line = o.addComponent<pw::LineRenderer>();
    // A point is put in beforehand, so a count of 0 shows the old line was cleared.
    line.setPositions({{1, 2, 3}});
    o.addComponent<CircularLineRenderer>().segments = 0;
    world.runFrame(1 / 60.f);
    EXPECT_EQ(line.positionCount(), 0);
}
