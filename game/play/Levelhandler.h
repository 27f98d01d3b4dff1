#pragma once
// Levelhandler: the level flow of one attempt. It chooses and loads the
// level, creates the level's wheels one after another (stacking them in a
// stacked level), raises the wheel's body layers as wheels are cleared,
// places each waiting pin at the launch point, turns taps into throws, runs
// the auto-hit power-up and tints the display's background. The ends of a
// wheel, of the attempt and of the level live in LevelEnd.cpp.
#include "engine/object/RunState.h"
#include "engine/object/World.h"
#include "engine/time/Sequence.h"
#include "game/core/Definitions.h"

#include <glm/vec4.hpp>
#include <string>
#include <vector>

/// The state of one attempt; the controller has no authored fields, so a copy
/// always starts a fresh attempt.
struct LevelhandlerState {
    using ObjectRef = pw::Handle<pw::GameObject>;

    /// Pins landed on the current wheel, thrown or pre-placed.
    int PinCount = 0;
    /// Layer slots: entry j is the number of sub-levels body layer j + 1 stands for.
    std::vector<int> WheelArray;
    std::vector<ObjectRef> _StackWheels;
    std::vector<ObjectRef> Animatedwheels;
    bool _hasPowerupEnabled = false;

  protected:
    ObjectRef CurrentWheel;
    LevelData _levelData;
    ObjectRef _Temppin;
    bool _GameOverHappend = false;
    int arryIndex = 0;
    int _arrayIndexValue = 0;
    int tempValue = 0;
    bool levelUsable_ = true;
    /// What the player is told when the level cannot be played.
    std::string unusableReason_;
};

class Levelhandler : public pw::Behaviour<Levelhandler>, public pw::RunState<LevelhandlerState> {
  public:
    using ObjectRef = pw::Handle<pw::GameObject>;

    static inline pw::Handle<Levelhandler> _Instance;

    void awake() override;
    void start() override;
    void update() override;

    void PinGeneration();
    void WheelGeneration();
    pw::Sequence AutoHit();
    pw::Sequence ColorModifier(ObjectRef gameobj, glm::vec4 _Color);
    void LoadData();
    int GetRandomLevel();

    // Ends of a wheel, the attempt and the level (LevelEnd.cpp).
    void Levelfailed();
    void LevelSuccess();
    void MoveWheelparts();
    void WheelPartsFallFdown();
    void ObstaclesFallDown();

    // Read-outs.
    const LevelData& levelData() const { return _levelData; }
    bool gameOverHappened() const { return _GameOverHappend; }
    int raisedLayers() const { return arryIndex; }
    pw::GameObject* currentWheel() const { return CurrentWheel.get(); }
    pw::GameObject* waitingPin() const;
    void describe(nlohmann::json& out) const override;

  private:
    /// Shows the failed card saying that the level cannot be played, and why.
    void TellUnplayable();
    pw::Sequence GenerateWheelsWithDelay(float Delay);
    pw::Sequence WheelCreation();
    void StackWheelsGeneration();
    void MoveWheels();
    pw::Sequence wheelAnimator(int id, float time);
    void LevelFailedPopUp();
    /// Slides the pin column off the screen: the level is over, won or lost.
    static void ClosePinColumn();
    pw::Sequence CameraZoom();
    void releasePin(pw::GameObject& pin);
};
