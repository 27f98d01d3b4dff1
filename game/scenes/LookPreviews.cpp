/*
 * Builds the two turning models from meshes, materials and AutoRotation components. Each returns
 * an inactive root, so the caller decides when it shows, and the spin needs no further calls from
 * here.
 */
#include "game/scenes/LookPreviews.h"

#include "engine/object/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/DataManager.h"
#include "game/play/PartLooks.h"
#include "game/scenes/PlayTemplates.h"
#include "game/screens/AutoRotation.h"

using pw::GameObject;
using pw::World;

namespace {

constexpr int kPreviewParts = 12;

}  // namespace

GameObject& buildWheelPreview(World& world, const std::string& name, bool skull) {
    using namespace playscene;
    GameObject& wheel = world.createObject(name);
    wheel.setActive(false);
    wheel.transform().setLocalScale(glm::vec3(0.9f));
    auto& spin = wheel.addComponent<AutoRotation>();
    spin.Yspeed = 0.6f;
    // The centre's material comes from the DataManager when there is one and it has the material
    // set; otherwise a plain dark colour stands in, so the preview can be built without it.
    const DataManager* dm = DataManager::Instance.get();
    auto centre = dm && dm->WheelCentreMaterial ? dm->WheelCentreMaterial : plain({0.2f, 0.18f, 0.32f, 1});
    GameObject& body = world.createObject("Centre", &wheel.transform());
    body.addComponent<pw::MeshRenderer>(uprightMesh(pw::Mesh::cylinder(kPartInnerRadius, 0.35f, 48)), centre);
    const auto partLook = PartLooks::shared(skull ? PartLooks::Look::SkullNormal : PartLooks::Look::Normal);
    for (int i = 0; i < kPreviewParts; ++i) {
        // Names count from 1 while the mesh index counts from 0: i = 0 gives "Part1", i = 11 gives
        // "Part12".
        GameObject& part = world.createObject("Part" + std::to_string(i + 1), &wheel.transform());
        part.addComponent<pw::MeshRenderer>(
            uprightMesh(pw::Mesh::wheelPart(i, kPreviewParts, kPartInnerRadius, kPartOuterRadius, kPartHeight)),
            partLook);
    }
    return wheel;
}

GameObject& buildPinPreview(World& world, const std::string& name) {
    GameObject& holder = world.createObject(name);
    holder.setActive(false);
    // Its length along the holder's up axis, the head on top.
    GameObject& pin = world.createObject("Pin", &holder.transform());
    // The quarter turn about X brings the pin's own Z axis, its length, upright. The spin below is
    // therefore about Z, and sits on the pin so that the holder itself stays unturned.
    pin.transform().setLocalEulerAngles({90, 0, 0});
    playscene::addPinLook(world, pin);
    auto& spin = pin.addComponent<AutoRotation>();
    spin.Zspeed = 1.2f;
    return holder;
}
