// The wheel templates, one per entry of the template table: a body of five
// stacked layers (layer 0 stays and strikes pins that reach it, layers 1 to
// 4 rise as the level goes on)
// and N part groups "1" … "N" around the turning axis, each holding its ring
// part (child 0, with a "CoinHolder") and a "PinHolder" for a pre-placed pin.
// Each ring part is drawn as its sector of the ring, one mesh shared by all
// the parts (drawn in one call), its uvs turned per part so that the look's
// part texture reads as one wheel; it strikes
// as a box whose outer face spans the sector, which is what the bot aims at.
#include "game/core/Names.h"
#include "game/core/WheelTemplates.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/DataManager.h"
#include "game/play/ColourMarks.h"
#include "game/play/PartLooks.h"
#include "game/play/RingPart.h"
#include "game/play/WheelController.h"
#include "game/scenes/PlayTemplates.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <string>

namespace playscene {

std::shared_ptr<pw::Material> plain(glm::vec4 colour) {
    auto m = pw::Material::create("Standard");
    m->setColor(colour);
    return m;
}

std::shared_ptr<pw::Mesh> uprightMesh(pw::MeshData data) {
    // +90 degrees about x takes the shape's z axis onto y.
    const glm::quat turn = glm::angleAxis(glm::radians(90.f), glm::vec3(1, 0, 0));
    for (glm::vec3& p : data.positions) p = turn * p;
    for (glm::vec3& n : data.normals) n = turn * n;
    return pw::Mesh::create(std::move(data));
}

std::shared_ptr<pw::Mesh> boxMesh(glm::vec3 size) {
    return pw::Mesh::create(pw::Mesh::box(size));
}

namespace {

constexpr int kBodyLayers = 5;
constexpr float kBaseLayerDepth = 0.35f;
/// A part's colour shape: about 27 pixels across at 720 x 1280.
constexpr float kMarkSize = 0.17f;

glm::vec4 layerColour(int layer, bool skull) {
    static const glm::vec4 normal[kBodyLayers] = {{0.20f, 0.18f, 0.32f, 1},
                                                  {0.98f, 0.55f, 0.30f, 1},
                                                  {0.98f, 0.78f, 0.30f, 1},
                                                  {0.45f, 0.85f, 0.55f, 1},
                                                  {0.40f, 0.70f, 0.98f, 1}};
    static const glm::vec4 bone[kBodyLayers] = {{0.16f, 0.15f, 0.16f, 1},
                                                {0.55f, 0.50f, 0.45f, 1},
                                                {0.65f, 0.60f, 0.55f, 1},
                                                {0.75f, 0.70f, 0.65f, 1},
                                                {0.85f, 0.80f, 0.75f, 1}};
    return skull ? bone[layer] : normal[layer];
}

/// Where part `index` of `parts` sits in the sector shape's own plane, in
/// degrees: the group turned `index` × 360 / parts about y, the part on the
/// group's +z, and an upright mesh putting the shape's (x, y) onto (x, z).
float partAngle(int index, int parts) {
    const glm::quat group = pw::eulerToQuat({0, float(index) * 360.f / float(parts), 0});
    const glm::vec3 middle = group * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(middle.z, middle.x));
}

/// A part of a wheel of `parts` as a sector of the ring, in the frame of its
/// ring part (its origin at the middle of the ring on the group's +z). Every
/// part of the wheel has the same shape there, so they all share this mesh;
/// its uvs lay part 1 over the wheel, and partUvTurn moves them to part
/// `index`'s place.
std::shared_ptr<pw::Mesh> partSectorMesh(int parts) {
    const float span = 360.f / float(parts);
    const float at = partAngle(0, parts);
    pw::MeshData data = pw::Mesh::ringSector(kPartInnerRadius, kPartOuterRadius, at - span / 2, at + span / 2,
                                             std::max(4, 96 / parts), kPartHeight);
    const glm::quat upright = glm::angleAxis(glm::radians(90.f), glm::vec3(1, 0, 0));
    const glm::vec3 origin(0, 0, (kPartInnerRadius + kPartOuterRadius) / 2);
    for (glm::vec3& p : data.positions) p = upright * p - origin;
    for (glm::vec3& n : data.normals) n = upright * n;
    return pw::Mesh::create(std::move(data));
}

/// The uv map taking part 1's place on the wheel texture to part `index`'s:
/// a turn about the texture's centre, as the part is turned about the axis.
glm::mat3 partUvTurn(int index, int parts) {
    const float a = glm::radians(partAngle(index, parts) - partAngle(0, parts));
    const float c = std::cos(a), s = std::sin(a);
    const glm::vec2 centre(0.5f);
    glm::mat3 m(1);
    m[0] = {c, s, 0};
    m[1] = {-s, c, 0};
    m[2] = glm::vec3(centre - glm::vec2(c * centre.x - s * centre.y, s * centre.x + c * centre.y), 1);
    return m;
}

/// Layer 0 shows the wheel look's centre and the rising layers the look
/// family's steps; without the run's DataManager (a scene started on its
/// own) they keep plain colours.
std::shared_ptr<pw::Material> layerMaterial(int layer, bool skull) {
    if (const DataManager* dm = DataManager::Instance.get()) {
        const auto& shared = layer == 0 ? dm->WheelCentreMaterial : dm->WheelLayerMaterials[size_t(layer - 1)];
        if (shared) return shared;
    }
    return plain(layerColour(layer, skull));
}

/// The meshes every wheel template of a scene shares: the body layers' and
/// the part sectors' (one per part count), each made once.
struct WheelMeshes {
    std::array<std::shared_ptr<pw::Mesh>, kBodyLayers> layers;
    std::map<int, std::shared_ptr<pw::Mesh>> sectors;  // by part count
};

pw::GameObject& buildWheel(pw::World& world, const WheelTemplate& entry, WheelMeshes& meshes) {
    pw::GameObject& wheel = world.createTemplate("Wheel" + std::to_string(entry.entry + 1));
    auto& controller = wheel.addComponent<WheelController>();

    // Child 0: the body that bounces. Its child "Layers" holds the body
    // layers; once the wheel is cleared in a stacked level, the layers go
    // and the body carries the wheels stacked before it.
    pw::GameObject& body = world.createObject("Body", &wheel.transform());
    pw::GameObject& layers = world.createObject("Layers", &body.transform());
    for (int j = 0; j < kBodyLayers; ++j) {
        pw::GameObject& layer = world.createObject("Layer" + std::to_string(j), &layers.transform());
        // Rising layers are smaller and taller, so each raised one shows as a new step.
        std::shared_ptr<pw::Mesh>& mesh = meshes.layers[size_t(j)];
        if (!mesh) {
            const float radius = j == 0 ? kPartInnerRadius : 0.62f - 0.1f * float(j - 1);
            const float depth = j == 0 ? kBaseLayerDepth : 0.1f + 0.05f * float(j);
            mesh = uprightMesh(pw::Mesh::cylinder(radius, depth, 48));
        }
        // Hidden inside layer 0 until it rises (WheelController::showLayer).
        layer.addComponent<pw::MeshRenderer>(mesh, layerMaterial(j, entry.skull)).setEnabled(j == 0);
        // The base strikes a pin that finds a gap between the parts (a
        // removed part): a ball, so that it still meets the pin in the
        // wheel's plane while the body bounces up.
        if (j == 0) layer.addComponent<pw::SphereCollider>(kPartInnerRadius);
        controller.Wheels.emplace_back(&layer);
    }

    const int n = entry.partCount;
    const float halfAngle = std::numbers::pi_v<float> / float(n);
    const float radialDepth = kPartOuterRadius - kPartInnerRadius;
    // Wide enough at the outer face that neighbours meet: no gap lets a pin through.
    const glm::vec3 partSize{2 * kPartOuterRadius * std::tan(halfAngle) * 1.02f, kPartHeight, radialDepth};
    const PartLooks::Look look = entry.skull ? PartLooks::Look::SkullNormal : PartLooks::Look::Normal;
    std::shared_ptr<pw::Mesh>& sector = meshes.sectors[n];
    if (!sector) sector = partSectorMesh(n);
    for (int i = 0; i < n; ++i) {
        pw::GameObject& group = world.createObject(std::to_string(i + 1), &wheel.transform());
        group.transform().setLocalEulerAngles({0, float(i) * 360.f / float(n), 0});

        pw::GameObject& part = world.createObject("RingPart", &group.transform());
        part.setTag(kRingPartTag);
        part.transform().setLocalPosition({0, 0, kPartInnerRadius + radialDepth / 2});
        part.addComponent<RingPart>();
        part.addComponent<pw::MeshRenderer>(sector, PartLooks::shared(look)).setUvTransform(partUvTurn(i, n));
        part.addComponent<pw::BoxCollider>(partSize);
        pw::GameObject& coinHolder = world.createObject(kCoinHolderName, &part.transform());
        coinHolder.transform().setLocalPosition({0, kPartHeight / 2 + 0.03f, 0});
        // The colour's shape on the part's face, beside a coin or the power-up.
        pw::GameObject& mark = ColourMarks::addOnTop(world, part, {0, kPartHeight / 2 + 0.01f, 0}, kMarkSize);
        auto& shape = *mark.getComponent<ColourMark>();
        shape.Avoid = pw::Handle<pw::GameObject>(&coinHolder);
        shape.Aside = {0.6f * kPartOuterRadius * std::tan(halfAngle), 0, 0.04f};
        controller._Parts.emplace_back(&part);

        // A pre-placed pin points at the centre with its tip on the outer face.
        pw::GameObject& pinHolder = world.createObject(kPinHolderName, &group.transform());
        pinHolder.transform().setLocalPosition({0, 0, kPartOuterRadius + kPinLength / 2 - 0.02f});
        pinHolder.transform().setLocalEulerAngles({0, 180, 0});
    }
    return wheel;
}

}  // namespace

std::vector<pw::GameObject*> buildWheelTemplates(pw::World& world) {
    std::vector<pw::GameObject*> wheels;
    WheelMeshes meshes;
    for (const WheelTemplate& entry : kWheelTemplates) wheels.push_back(&buildWheel(world, entry, meshes));
    return wheels;
}

}  // namespace playscene
