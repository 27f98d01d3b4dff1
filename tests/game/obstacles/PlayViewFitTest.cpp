// The play camera backs away while rings would be cut off at a narrow
// screen's sides, and comes back when they go, however often they change.
#include "ObstacleFixture.h"

#include "game/screens/PlayViewFit.h"

using namespace obstacletest;

TEST(PlayViewFit, BacksAwayForRingsAndComesBackWhenTheyGo) {
    ObstacleWorld w;
    w.world.input().setScreenSize({720, 1280});
    pw::GameObject& camera = w.world.createObject("Camera");
    const PlayViewFit& fit = camera.addComponent<PlayViewFit>();
    camera.transform().setPosition(fit.positionAt(fit.BaseHeight));
    auto height = [&] { return camera.transform().position().y; };
    auto settle = [&] { w.frames(180); };
    settle();
    EXPECT_NEAR(height(), fit.BaseHeight, 1e-3f);

    // An outer ring reaches past the sides of a portrait screen.
    OstacleCreator& first = w.spawn({}, ring(2, 4, 90));
    settle();
    const float away = height();
    EXPECT_GT(away, fit.BaseHeight + 1);

    first.outerSet()->setActive(false);
    settle();
    EXPECT_NEAR(height(), fit.BaseHeight, 1e-3f) << "a hidden ring still keeps the camera away";
    first.outerSet()->setActive(true);
    settle();
    EXPECT_NEAR(height(), away, 1e-3f);

    w.world.destroyImmediate(first.gameObject());
    settle();
    EXPECT_NEAR(height(), fit.BaseHeight, 1e-3f) << "rings gone with their creator";

    // A smaller ring on the next wheel: back away less.
    w.spawn(ring(1, 4, 90));
    settle();
    EXPECT_GT(height(), fit.BaseHeight);
    EXPECT_LT(height(), away);
}
