// The pin template: a thin box body thrown along its forward axis. Its
// settings are chosen for a quick, crisp throw that the physics reports on
// every first contact: no gravity or drag in flight, continuous collision
// detection, kinematic while it waits at the launch point.
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/meta/PinMeshHandler.h"
#include "game/play/PinHandler.h"
#include "game/scenes/PlayTemplates.h"

namespace playscene {

pw::GameObject& buildPinTemplate(pw::World& world) {
    pw::GameObject& pin = world.createTemplate("Pin");
    pin.setTag("pin");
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

    // Tail (child 0) and head (child 1): the head is the point that strikes.
    const float headLength = 0.2f;
    pw::GameObject& tail = world.createObject("Tail", &pin.transform());
    tail.transform().setLocalPosition({0, 0, -headLength / 2});
    tail.addComponent<pw::MeshRenderer>(boxMesh({0.045f, 0.045f, kPinLength - headLength}),
                                        plain({0.95f, 0.95f, 0.98f, 1}));
    pw::GameObject& head = world.createObject("Head", &pin.transform());
    head.transform().setLocalPosition({0, 0, (kPinLength - headLength) / 2});
    auto& headRenderer = head.addComponent<pw::MeshRenderer>(boxMesh({kPinWidth, kPinWidth, headLength}),
                                                             plain({0.55f, 0.6f, 0.7f, 1}));
    // Dresses the pin in the selected pin look when a copy comes to life.
    auto& look = pin.addComponent<PinMeshHandler>();
    look._PintailMeshFilter = pw::Handle<pw::MeshRenderer>(tail.getComponent<pw::MeshRenderer>());
    look._PinHeadMeshFilter = pw::Handle<pw::MeshRenderer>(&headRenderer);
    return pin;
}

}  // namespace playscene
