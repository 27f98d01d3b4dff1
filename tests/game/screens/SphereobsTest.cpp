// A ball obstacle's trail: one of the ball pictures, on a material of its
// own, shown 0.3 s after the ball first runs.
#include "engine/object/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Random.h"
#include "game/screens/Sphereobs.h"

#include <gtest/gtest.h>

TEST(Sphereobs, DressesItsTrailInOneBallPictureAndShowsItAfterThreeTenths) {
    pw::World world;
    pw::Random::seed(4);
    auto shared = pw::Material::create("Standard");
    const std::vector<std::shared_ptr<pw::Texture>> pictures = {pw::Texture::fromPixels(1, 1, nullptr),
                                                                pw::Texture::fromPixels(1, 1, nullptr)};
    pw::GameObject& ball = world.createObject("Ball");
    ball.setActive(false);
    pw::GameObject& trail = world.createObject("Trail", &ball.transform());
    auto& look = trail.addComponent<pw::MeshRenderer>(pw::Mesh::create(pw::Mesh::quad()), shared);
    trail.setActive(false);
    auto& obs = ball.addComponent<Sphereobs>();
    obs.TrailRenderer = &trail;
    obs._BallTex = pictures;
    ball.setActive(true);
    for (int i = 0; i < 17; ++i) world.runFrame(1 / 60.f);
    EXPECT_FALSE(trail.activeSelf());
    EXPECT_NE(look.material(), shared);  // the other balls keep theirs
    EXPECT_TRUE(look.material()->texture() == pictures[0] || look.material()->texture() == pictures[1]);
    for (int i = 0; i < 2; ++i) world.runFrame(1 / 60.f);
    EXPECT_TRUE(trail.activeSelf());
}
