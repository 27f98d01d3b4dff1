/*
 * Multiplies the object's existing scale by a width-over-height ratio: 720 x 1280 gives 0.5625 /
 * 0.75 = 0.75.
 */
#include "game/screens/AspectRatioHandler.h"

void AspectRatioHandler::start() {
    const glm::vec2 screen = pw::World::current().input().screenSize();
    // A zero height leaves the scale unchanged.
    mfCurrentScreenRatio = screen.y > 0 ? screen.x / screen.y : mfDefaultRatio;
    mfMultiplierRatio = mfCurrentScreenRatio / mfDefaultRatio;
    transform().setLocalScale(transform().localScale() * mfMultiplierRatio);
}
