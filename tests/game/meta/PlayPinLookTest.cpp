// Every pin look dressed on the play pin: the look's meshes, modelled in
// their own larger units, are scaled to the pin and fill its collider, the
// point leading and nothing much wider than the pin.

#include "MetaFixtures.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"
#include "engine/render/Assets.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/DataManager.h"
#include "game/core/GameLevelState.h"
#include "game/meta/PinLooks.h"
#include "game/meta/PinMeshHandler.h"
#include "game/meta/WheelMaterials.h"
#include "game/scenes/PlayTemplates.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(PlayPinLooks, EveryLookFitsThePinItDresses) {
    pw::Assets::setRoot(metatest::generatedAssets());
    GameLevelState::resetForNewRun();
    pw::World world;
    world.registerScene("GamePlayScene", [](pw::World&) {});
    world.loadSceneNow("GamePlayScene");
    WheelMaterials::Create(world.createObject("DataManager").addComponent<DataManager>());
    pw::GameObject& pin = world.instantiate(playscene::buildPinTemplate(world));
    auto* look = pin.getComponent<PinMeshHandler>();
    ASSERT_NE(look, nullptr);

    const float half = playscene::kPinLength / 2;
    const size_t looks = defaultPinHeadTailCombinations().size();
    for (size_t id = 0; id < looks; ++id) {
        SCOPED_TRACE(defaultPinHeadTailCombinations()[id]);
        look->AssignPinMesh(int(id));
        // The bounds of the tail (child 0) and the head (child 1) in the pin's own frame.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (int child : {0, 1}) {
            const pw::Transform& part = *pin.transform().child(child);
            const auto* renderer = part.gameObject().getComponent<pw::MeshRenderer>();
            ASSERT_TRUE(renderer && renderer->mesh());
            const glm::vec3 a = renderer->mesh()->boundsMin(), b = renderer->mesh()->boundsMax();
            for (int corner = 0; corner < 8; ++corner) {
                const glm::vec3 c(corner & 1 ? b.x : a.x, corner & 2 ? b.y : a.y, corner & 4 ? b.z : a.z);
                const glm::vec3 p = part.localPosition() + part.localRotation() * (part.localScale() * c);
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
        }
        EXPECT_LE(hi.z, half + 1e-3f) << "the point stays behind the collider's face";
        EXPECT_GE(hi.z, half - 0.03f) << "the point reaches it";
        EXPECT_GE(lo.z, -half - 0.06f) << "the head at the back end";
        EXPECT_LE(std::max({-lo.x, hi.x, -lo.y, hi.y}), 0.12f) << "slim";
    }
    pw::Assets::clear();
}
