// The pin template: a thin box body thrown along its forward axis. Its
// settings are chosen for a quick, crisp throw that the physics reports on
// every first contact: no gravity or drag in flight, continuous collision
// detection, kinematic while it waits at the launch point.
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Names.h"
#include "game/meta/PinMeshHandler.h"
#include "game/play/ColourMarks.h"
#include "game/play/PinHandler.h"
#include "game/scenes/PlayTemplates.h"

namespace playscene {

void addPinLook(pw::World& world, pw::GameObject& pin) {
    // Tail (child 0) and head (child 1), in the pin looks' own units scaled
    // down to the pin: the tail's point leads, the head sits at the back.
    // Until a look dresses them they show a plain shaft and knob.
    const glm::vec3 lookScale(kPinLookUnit);
    pw::MeshData shaft = pw::Mesh::box({0.12f, 0.12f, 2.3f});
    for (glm::vec3& p : shaft.positions) p.z += 0.15f;
    pw::GameObject& tail = world.createObject("Tail", &pin.transform());
    tail.transform().setLocalScale(lookScale);
    tail.addComponent<pw::MeshRenderer>(pw::Mesh::create(std::move(shaft)), plain({0.95f, 0.95f, 0.98f, 1}));
    pw::GameObject& head = world.createObject("Head", &pin.transform());
    head.transform().setLocalPosition({0, 0, -kPinLookUnit});
    head.transform().setLocalScale(lookScale);
    auto& headRenderer =
        head.addComponent<pw::MeshRenderer>(boxMesh(glm::vec3(0.45f)), plain({0.55f, 0.6f, 0.7f, 1}));
    // The colour's shape above the head, in look units (about 29 pixels).
    ColourMarks::addOnTop(world, head, {0, 0.5f, 0}, 0.7f);
    // Dresses the pin in the selected pin look when a copy comes to life.
    auto& look = pin.addComponent<PinMeshHandler>();
    look._PintailMeshFilter = pw::Handle<pw::MeshRenderer>(tail.getComponent<pw::MeshRenderer>());
    look._PinHeadMeshFilter = pw::Handle<pw::MeshRenderer>(&headRenderer);
    look.LookUnit = kPinLookUnit;
    look.useCatalogueTextures();
}

pw::GameObject& buildPinTemplate(pw::World& world) {
    pw::GameObject& pin = world.createTemplate("Pin");
    pin.setTag(kPinTag);
    pin.addComponent<pw::BoxCollider>(glm::vec3(kPinWidth, kPinWidth, kPinLength));
    auto& body = pin.addComponent<pw::RigidBody>();
    body.mass = 1;
    body.isKinematic = true;
    body.useGravity = false;
    body.drag = 0;
    body.angularDrag = 0;
    body.continuousCollision = true;
    auto& handler = pin.addComponent<PinHandler>();
    handler.Speed = kPinSpeed * body.mass;
    handler.setEnabled(false);

    addPinLook(world, pin);
    return pin;
}

}  // namespace playscene
