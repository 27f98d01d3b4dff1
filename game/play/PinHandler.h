#pragma once
// PinHandler: the thrown pin. Enabling it throws the pin; its first contact
// decides, by what was struck and by the kind of wheel, whether the pin
// sticks (a landing: fix it in the part, score, flash, collect a pickup,
// move the level on) or fails (the failure sequence: bounce off, cost a
// heart, offer the revive or end the attempt). The endless rule, landing and
// failure are in PinHandlerEndless.cpp.
#include "engine/object/RunState.h"
#include "engine/object/World.h"
#include "engine/physics/Contact.h"
#include "engine/render/Material.h"
#include "engine/time/Sequence.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>

namespace pw {
class RigidBody;
}

struct PinHandlerState {
  protected:
    bool _Collided = false;
    pw::Handle<pw::GameObject> _RevivePinObject;
    pw::Handle<pw::GameObject> COllideObj;
    glm::vec4 PreviousColor{1};
    float flight_ = 0;  // seconds since the throw
};

class PinHandler : public pw::Behaviour<PinHandler>, private pw::RunState<PinHandlerState> {
  public:
    /// The launch impulse (mass × speed) along the pin's forward axis.
    float Speed = 10;
    std::shared_ptr<pw::Material> _NormalWheelhitMaterial;
    std::shared_ptr<pw::Material> _SkullWheelhitMaterial;

    void onEnable() override;
    /// The safety net under the hit rules: a thrown pin that has flown past
    /// the wheel's centre without touching anything, or for longer than any
    /// throw takes, fails as if it had struck something.
    void fixedUpdate() override;
    void onContact(const pw::Contact& contact) override;

    void Revive();
    /// An angle brought into [0, 360).
    static float Clamp0360(float eulerAngles);
    static pw::GameObject* GetChildWithName(pw::GameObject& obj, std::string_view name);
    /// Pins in a wheel ringed by obstacles show at half size, kept clear of
    /// the rings: halves `pin` about its tip (the front of its collider, or
    /// its origin without one), which stays where it is on the part's face.
    static void HalveAboutTip(pw::Transform& pin);

    bool collided() const { return _Collided; }
    /// The two game sounds: clip 1 a coin collected, clip 2 a pin striking something.
    static void playClip(int id);

    /// Seconds in flight after which a pin that met nothing has failed (a
    /// throw reaches the wheel in about a third of a second).
    static constexpr float kLongestFlight = 1.5f;
    /// The failed pin's knock back along its backward axis (mass × speed).
    static constexpr float kBounceImpulse = 3;
    /// How fast (radians per second) the knocked-back pin tumbles about the up axis.
    static constexpr float kBounceSpin = 9;
    /// The play lies in the x-z plane, seen from above: a failed pin is held
    /// in it, its height above the wheel's plane frozen.
    static constexpr glm::bvec3 kAcrossPlay{false, true, false};

  private:
    void NormalPinCollison(const pw::Contact& c);
    void ColoredpinCollision(const pw::Contact& c);
    void PinHitCountCollision(const pw::Contact& c);
    void OnCollisionHit(const pw::Contact& c);
    void OnPinHitCollision(const pw::Contact& c);
    void NextWheelGeneration();
    void WheelCleared();
    void collectPickup(pw::GameObject& part);
    /// Fixes the pin in the struck part: a child of it, pulled into its
    /// plane, its tip on the rim (at half size beside obstacles), with the
    /// hit effect at the contact point.
    void stickInto(pw::GameObject& part, const pw::Contact& c);
    /// The pin look's dresser is done once the pin is thrown.
    void removeLook();
    pw::Sequence GameOver(pw::Contact collision);
    /// A failed pin bounces back off what it struck, tumbling.
    void bounceAway(const pw::Contact& collision);

    // Endless mode.
    void InfiniteWheelCollison(const pw::Contact& c);
    void InfiniteWheelCollision(const pw::Contact& c);
    pw::Sequence InfiniteModeGameOver(pw::Contact collision);
    /// A pin turned aside by something that is neither part, pin nor
    /// obstacle never lands: it is cleared away and a new one placed.
    pw::Sequence ClearStrayPin();

    /// The pin flew past the wheel in play without touching it.
    bool flewPastTheWheel() const;
};
