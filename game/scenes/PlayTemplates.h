#pragma once
// The object templates of the play scene, built in code: the wheels of the
// template table, the pin, the pickups and the effects (the rewards of a won
// level: RewardTemplates.h).
// GamePlayScene.cpp puts them into the scene's registry (GameManager).
//
// Geometry: y is up and the wheel lies in the x-z plane, centred on the
// origin, turning about y; its ring parts sit between radius 0.7 and 1.0.
// The camera looks down from above with +z as the screen's up, and pins are
// thrown along +z from the launch point at (0, 0, -3.2).
#include "engine/object/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleEmitter.h"

#include <glm/vec4.hpp>
#include <memory>
#include <vector>

namespace playscene {

inline constexpr float kPartInnerRadius = 0.7f;
inline constexpr float kPartOuterRadius = 1.0f;
inline constexpr float kPartHeight = 0.2f;
inline constexpr float kPinLength = 0.7f;
inline constexpr float kPinWidth = 0.06f;
/// The pin looks are modelled point forward, from about z = −1.45 (the back
/// of the head) to the tail's point at z = +1.3: scaled by this they fill the
/// pin's length, the point just short of the collider's front face.
inline constexpr float kPinLookUnit = kPinLength / 2.7f;
/// The launch impulse: mass 1 × 9 units per second, about a fifth of a second
/// from the launch point to the wheel. The power-up throws a pin the moment
/// the last one is judged, so at its fixed spin of 200 degrees a second one
/// throw cycle (about 0.22 s) turns the wheel some 44 degrees: a step that
/// divides into no part count, so every part comes round. (At 10 units per
/// second the cycle is 0.2 s, 40 degrees, and on a 12-part wheel three parts
/// are never reached.)
inline constexpr float kPinSpeed = 9.f;
inline constexpr glm::vec3 kLaunchPoint{0, 0, -3.2f};

/// A plain "Standard" material in `colour`.
std::shared_ptr<pw::Material> plain(glm::vec4 colour);
/// A mesh turned so that its z axis points up (y): discs and cylinders lie flat.
std::shared_ptr<pw::Mesh> uprightMesh(pw::MeshData data);
std::shared_ptr<pw::Mesh> boxMesh(glm::vec3 size);

/// A particle emitter on `on`: `count` particles of `sprite` a burst,
/// coloured `from` to `to`, leaving at up to `speed`, living up to `life`
/// seconds, `size` big, without gravity.
pw::ParticleEmitter& sparks(pw::GameObject& on, const char* sprite, glm::vec4 from, glm::vec4 to, int count,
                            float speed, float life, float size);
/// A template named `name` that bursts such particles towards the camera
/// when it appears and is gone `destroyAfter` seconds later.
pw::GameObject& effect(pw::World& world, const char* name, const char* sprite, glm::vec4 from, glm::vec4 to,
                       int count, float speed, float life, float size, float destroyAfter);

/// One template per entry of the wheel template table, in table order.
std::vector<pw::GameObject*> buildWheelTemplates(pw::World& world);
/// Gives `pin` the look of a pin: the tail as child 0, the head as child 1,
/// and the PinMeshHandler that dresses them in the selected pin look.
void addPinLook(pw::World& world, pw::GameObject& pin);
/// The pin: tail child 0, head child 1, a disabled PinHandler, a kinematic body.
pw::GameObject& buildPinTemplate(pw::World& world);

struct EffectTemplates {
    pw::GameObject* coin = nullptr;
    pw::GameObject* powerUp = nullptr;
    pw::GameObject* pinHitBlue = nullptr;
    pw::GameObject* pinHitRed = nullptr;
    pw::GameObject* expanding = nullptr;
    pw::GameObject* magicPillar = nullptr;
    pw::GameObject* autoHit = nullptr;
};
EffectTemplates buildEffectTemplates(pw::World& world);

}  // namespace playscene
