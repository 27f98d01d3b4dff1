#pragma once
// InfiniteWheelHandler: the wheel of endless mode. It turns by the current
// endless stage, keeps the queue of upcoming pin colours with its row of
// indicators, places each pin at the launch point in the colour at the head
// of the queue and throws it on a tap, and after each landing runs the
// matching rule: three neighbouring pins of one colour merge into the
// newest and score a point. The landing itself is the pin's (PinHandler's
// endless rule); the score and the steps to faster stages are
// InfiniteLevelScoreHandler's.
//
// Layout (built in game/scenes/InfiniteModeScene.cpp): a top-level wheel
// object whose child 0 is the turning wheel carrying this handler; the
// turning wheel's child 0 is the body that bounces, and its part groups
// "1" … "N" each hold a ring part (tag "RingPart") as child 0. Landed pins
// become children of the turning wheel, so their angles are measured in it.
#include "engine/object/RunState.h"
#include "engine/object/World.h"
#include "engine/time/Sequence.h"
#include "game/core/Definitions.h"

#include <glm/vec4.hpp>
#include <vector>

/// What the endless wheel works out during a run; a copy starts afresh.
struct InfiniteWheelHandlerState {
    using ObjectRef = pw::Handle<pw::GameObject>;

    /// Upcoming pin colours; entry 0 is the colour of the pin at the launch point.
    std::vector<glm::vec4> CurrentColors;
    /// The pins stuck in the wheel, in increasing order of their angle.
    std::vector<ObjectRef> CurrentPins;
    /// The indicators of the queue, entry k showing CurrentColors entry k.
    std::vector<ObjectRef> CurrentPinIndicators;
    float Speed = 0;
    float Timer = 0;
    /// The stuck pins' angles in the wheel, [0, 360), sorted; entry k is CurrentPins entry k's.
    std::vector<float> angles;
    /// The endless stage, an index into _InfinteModeData._InfinteModeLevels.
    int CurrentLevel = 0;
    /// The revive of this run is spent.
    bool HasReviveUsed = false;

  protected:
    ObjectRef TempPin;
    glm::vec4 color1{0}, color2{0}, color3{0};
    int count1 = 0, count2 = 0, count3 = 0;
};

class InfiniteWheelHandler : public pw::Behaviour<InfiniteWheelHandler>,
                             public pw::RunState<InfiniteWheelHandlerState> {
  public:
    using ObjectRef = pw::Handle<pw::GameObject>;

    /// The number of colours in the queue (and of indicators showing it).
    static constexpr int kQueueLength = 6;

    static inline pw::Handle<InfiniteWheelHandler> Instance;

    // Set by the scene.
    std::vector<glm::vec4> _Colours;
    /// +1 or −1 from the scene; the stages' direction changes draw it afresh.
    float Direction = 1;
    ObjectRef LevelFailed, Revive;
    ObjectRef Pin;
    /// The launch point "GenerationPoint".
    ObjectRef PinHolder;
    ObjectRef _obstacleCreator;
    /// Template of one queue indicator: child 0 holds the two coloured images.
    ObjectRef PinIndiactor;
    ObjectRef PinIndiactorHolder;
    InfinteModeData _InfinteModeData;
    ObjectRef pinhitBlue, PinHitRed;
    std::vector<ObjectRef> _Parts;

    void start() override;
    void update() override;
    void fixedUpdate() override;

    /// Applies the endless stage CurrentLevel: its speed and its direction changes.
    void UpdateWheelProperties();
    void SpeedChanger();
    void IdleRotation();
    /// Places the next pin at the launch point in the colour at the head of the queue.
    void PinGeneration();
    /// Sends the first indicator away and adds one for the newest colour of the queue.
    void UpdatePinindicators();
    /// The matching rule, after the pin at `lastObjectindex` of CurrentPins landed.
    void Compareangles(int lastObjectindex);
    /// The bounce of the body.
    void HitAnimation();
    /// The flash of every part.
    pw::Sequence WheelHitEffect();
    bool IsPointerOverUIObject() const;

    /// The pin waiting at the launch point, or nullptr.
    pw::GameObject* waitingPin() const;
    /// The record of the current endless stage (the last one there is past the
    /// end of a short definition; a plain one without any).
    const InfinteModeproperties& stage() const;
    float angularSpeed() const { return (Speed + 25.f) * Direction; }
    void describe(nlohmann::json& out) const override;

  private:
    void OnEndAnimation();
    /// A new indicator at the end of the row in `colour`.
    void addIndicator(glm::vec4 colour);
};
