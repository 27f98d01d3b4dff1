// What the play shows: the selected pin look on the thrown pin, the part
// textures of coloured wheels, the textures under a coloured pin's tint.
#include "PlayFixture.h"

#include "engine/render/MeshRenderer.h"
#include "game/core/Keys.h"
#include "game/core/Names.h"
#include "game/core/SavedState.h"
#include "game/core/WheelTemplates.h"
#include "game/meta/Catalogue.h"
#include "game/meta/PinLooks.h"
#include "game/meta/assetgen/PinDesign.h"
#include "game/scenes/PlayTemplates.h"

using namespace playtest;

namespace {

const pw::MeshRenderer& renderer(pw::GameObject& object) {
    return *object.getComponent<pw::MeshRenderer>();
}

std::string texturePath(pw::GameObject& object) {
    const auto& material = renderer(object).material();
    return material && material->texture() ? material->texture()->sourcePath() : std::string();
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

WheelProprties colouredWheel() {
    WheelProprties w = ordinaryWheel(2);
    w.Colours = {{0.94f, 0.3f, 0.3f, 1}, {0.24f, 0.52f, 0.96f, 1}};
    return w;
}

}  // namespace

TEST(PlayLooks, TheWaitingPinWearsTheSelectedLook) {
    // Look 7 is the pin a first launch selects.
    constexpr int kLook = 7;
    PlayScene play;
    play.withArt();
    SavedState::set(Keys::CurrentSelectedPinNumber, kLook);
    play.start(levelOf({ordinaryWheel(2)}));
    ASSERT_TRUE(play.ready());
    pw::GameObject& pin = *play.flow().waitingPin();
    pw::GameObject& tail = pin.transform().child(0)->gameObject();
    pw::GameObject& head = pin.transform().child(1)->gameObject();
    const auto ids = Catalogue::LookUpMeshIds(defaultPinHeadTailCombinations(), kLook - 1);
    ASSERT_TRUE(ids);
    EXPECT_EQ(renderer(tail).mesh()->name(), Catalogue::PinTailMeshPath((*ids)[0]));
    EXPECT_EQ(renderer(head).mesh()->name(), Catalogue::PinHeadMeshPath((*ids)[1]));
    EXPECT_TRUE(endsWith(texturePath(tail), Catalogue::PinTailTexturePath(0) + ".png")) << texturePath(tail);
    const glm::vec4 headColour = art::headColour(int((*ids)[1]));
    EXPECT_EQ(renderer(head).color(), headColour) << "the head in its look's colour";
}

TEST(PlayLooks, ColouredPartsAndPinsTintTheirLooksTextures) {
    const struct {
        int look;
        std::string partTexture;
    } cases[] = {{5, Catalogue::kGreyPartTexture}, {18, Catalogue::WheelPartTintTexturePath(18)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.look);
        PlayScene play;
        play.withArt();
        SavedState::set(Keys::CurrentSelectedPinNumber, 7);
        SavedState::set(Keys::CurrentSelectedWheelNumber, c.look);
        play.start(levelOf({colouredWheel()}));
        ASSERT_TRUE(play.ready());
        for (int i = 0; i < play.parts(); ++i)
            EXPECT_TRUE(endsWith(texturePath(play.part(i)), c.partTexture + ".png")) << texturePath(play.part(i));
        pw::GameObject& pin = *play.flow().waitingPin();
        EXPECT_TRUE(endsWith(texturePath(pin.transform().child(0)->gameObject()),
                             std::string(Catalogue::kPinTailDisabledTexture) + ".png"));
        EXPECT_TRUE(endsWith(texturePath(pin.transform().child(1)->gameObject()),
                             std::string(Catalogue::kPinHeadDisabledTexture) + ".png"));
    }
}

// Nothing in play is a flat placeholder: every ring part (kinds 5 and 6 too,
// whose templates are the other family's with looks 1 to 16), the centre,
// each rising layer and every obstacle wears a texture of the generated art,
// in the selected look's family.
TEST(PlayLooks, EveryPartLayerAndObstacleWearsItsTexture) {
    for (const int look : {1, 18}) {
        const std::string layers = look < Catalogue::kFirstSkullWheel ? "Layers/Layer" : "Layers/SkullLayer";
        for (int kind = 1; kind <= kHighestWheelKind; ++kind) {
            SCOPED_TRACE("look " + std::to_string(look) + ", kind " + std::to_string(kind));
            PlayScene play;
            play.withArt();
            SavedState::set(Keys::CurrentSelectedWheelNumber, look);
            WheelProprties w = ordinaryWheel(kind);
            // Two rings of two, so that every obstacle kind is met.
            const auto ring = [](ObstacleRing& r, int id) {
                r.Obstacleid = id;
                r._totalNumberofObs = 2;
                r.SpaceAmongObs = 180;
            };
            ring(w._InnerObstacles, 1 + (kind - 1) % kObstacleTemplateCount);
            ring(w._OuterObstacles, 1 + kind % kObstacleTemplateCount);
            play.start(levelOf({w}));
            ASSERT_TRUE(play.ready());
            for (int i = 0; i < play.parts(); ++i)
                EXPECT_TRUE(endsWith(texturePath(play.part(i)), Catalogue::WheelPartTexturePath(look) + ".png"))
                    << "part " << i << ": " << texturePath(play.part(i));
            const auto& body = play.wheel()->Wheels;
            ASSERT_EQ(body.size(), 5u);
            EXPECT_NE(texturePath(*body[0]).find("WheelTextures/Wheels/WheelCentre"), std::string::npos);
            for (size_t j = 1; j < body.size(); ++j)
                EXPECT_TRUE(endsWith(texturePath(*body[j]), layers + std::to_string(j) + ".png"))
                    << "layer " << j << ": " << texturePath(*body[j]);
            int obstacles = 0;
            for (pw::GameObject* obstacle : play.world.findAllWithTag(kRingPartObstacleTag)) {
                ++obstacles;
                EXPECT_NE(texturePath(*obstacle).find("Obstacles/"), std::string::npos) << obstacle->name();
            }
            EXPECT_GE(obstacles, 4);
        }
    }
}

// A wheel's parts share one mesh (so they are drawn in one call), and each
// part's uv map still lays the look's texture over the whole wheel: every
// point of a part's top and bottom reads the texture where a flat wheel
// picture would have it.
TEST(PlayLooks, PartsShareAMeshAndTogetherShowOneWheelPicture) {
    for (int kind = 1; kind <= kHighestWheelKind; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        PlayScene play;
        play.start(levelOf({ordinaryWheel(kind)}));
        ASSERT_TRUE(play.ready());
        ASSERT_GT(play.parts(), 1);
        const auto& shared = renderer(play.part(0)).mesh();
        for (int i = 0; i < play.parts(); ++i) {
            const pw::MeshRenderer& r = renderer(play.part(i));
            EXPECT_EQ(r.mesh(), shared) << "part " << i;
            const pw::Transform& part = play.part(i).transform();
            const glm::quat group = part.parent()->localRotation();
            const pw::MeshData& data = r.mesh()->data();
            for (size_t v = 0; v < data.positions.size(); ++v) {
                if (std::abs(data.normals[v].y) < 0.99f) continue;  // the walls
                const glm::vec3 onWheel = group * (data.positions[v] + part.localPosition());
                const glm::vec2 expected = glm::vec2(onWheel.x, onWheel.z) / (2 * playscene::kPartOuterRadius) + 0.5f;
                const glm::vec3 uv(data.uvs[v], 1);
                const glm::vec2 shown(glm::dot(r.uvRowU(), uv), glm::dot(r.uvRowV(), uv));
                EXPECT_NEAR(glm::distance(shown, expected), 0.f, 1e-4f) << "part " << i << " vertex " << v;
            }
        }
    }
}
