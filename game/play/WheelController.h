#pragma once
// WheelController: the main component of one level-mode wheel. It turns the
// wheel (speed, reversals, slow-downs, the power-up's spin), dresses and
// colours its ring parts, places its pickups, treasure box and pre-placed
// pins, launches its obstacles, chooses the pin counter of the display and
// starts the pin indicators. It also gives the feedback of a landing: part
// flashes and the bounce of the body.
//
// Layout of a wheel object (built in game/scenes/WheelTemplates.cpp):
//   wheel            WheelController
//     child 0        the body (bounces)
//       "Layers"     the body layers (`Wheels`), layer 0 with a collider;
//                    in a stacked level the body later holds the wheels
//                    cleared before, once their "Layers" have gone
//     "1" … "N"      part groups: child 0 the ring part ("RingPart" tag,
//                    RingPart, renderer, collider, child "CoinHolder"),
//                    and "PinHolder"
#include "engine/object/RunState.h"
#include "engine/object/World.h"
#include "engine/time/Sequence.h"

#include <glm/vec4.hpp>
#include <vector>

/// What a wheel works out while it turns; a copy of a wheel starts afresh.
struct WheelControllerState {
    using ObjectRef = pw::Handle<pw::GameObject>;

    std::vector<glm::vec4> _EXistingColors;
    std::vector<ObjectRef> _EXistingWheels;
    int _WheelPinHitCount = 0;
    std::vector<ObjectRef> UnallocatedParts;
    std::vector<int> randomNumbers;
    std::vector<ObjectRef> CoinHolders;
    std::vector<int> RandNumber;

  protected:
    float Speed = 0;
    float Timer = 0;
    float Direction = 1;
    int Colorid = 0;
    int CoinsCount = 0;
    ObjectRef powerup;
    int Rand = 1;
};

class WheelController : public pw::Behaviour<WheelController>, public pw::RunState<WheelControllerState> {
  public:
    using ObjectRef = pw::Handle<pw::GameObject>;

    static inline pw::Handle<WheelController> Instance;

    // The template's layout: the part groups, the body layers, a given treasure box.
    std::vector<ObjectRef> _Parts;
    std::vector<ObjectRef> Wheels;
    ObjectRef _Treasure;

    void awake() override { Instance = pw::Handle<WheelController>(this); }
    void start() override;
    void update() override;
    void fixedUpdate() override;

    void IntialConditions();
    void SpeedChanger();
    void IdleRotation();
    void ColourWheel();
    void WheelswithPins();
    void ObstacleGeneration();
    int OnGenerateRandomNumber(int num);
    static pw::GameObject* GetChildWithName(pw::GameObject& obj, std::string_view name);
    /// Body layers 1 to 4 are not drawn until they rise (or the level's end
    /// throws them): till then each sits wholly inside layer 0.
    static void showLayer(pw::GameObject& layer);

    // Pickups and the treasure box.
    void CoinsGeneration();
    int ProbabilityOfCoins() const;
    void RandomNumberwithOutRepeating(int TotalNumbers, int Length);
    void RewardGeneration();
    void ChangePositionOfPowerUp();

    // Feedback of a landing.
    pw::Sequence HitEffect(ObjectRef Part);
    pw::Sequence WheelCentreHitEffect();
    void HitAnimation();

    // Read-outs of the turning state (tests, the bot).
    float speed() const { return Speed; }
    float direction() const { return Direction; }
    float slowDownLeft() const { return Timer; }
    /// Degrees per second the wheel turns at right now.
    float angularSpeed() const;
    void describe(nlohmann::json& out) const override;

  private:
    void OnEndAnimation();
    void placeTreasureBox();
};
