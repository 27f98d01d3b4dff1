#pragma once
// GameManager: the play scene's registry. It holds the object templates that
// play code spawns (wheels, the pin, pickups, effects), the scene objects it
// reaches (the wheel holder, the launch point), the screens of the play
// scene, a few counters shared by the pins of an attempt, and the test of
// whether the pointer is over a control.
#include "engine/object/World.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

#include <memory>
#include <vector>

class GameManager : public pw::Behaviour<GameManager> {
  public:
    using ObjectRef = pw::Handle<pw::GameObject>;

    /// The play scene's screens; each is shown and hidden by the level flow.
    struct GameScreens {
        ObjectRef GamePlay;
        ObjectRef Revive;
        ObjectRef Levelfailed;
        ObjectRef LevelSuccess;
        ObjectRef Reward;
    };

    static inline pw::Handle<GameManager> Instance;

    GameScreens _GameScreens;
    /// Wheel templates, in the order of the template table (WheelTemplates.h).
    std::vector<ObjectRef> Wheels;
    std::vector<ObjectRef> TreasureItems;
    ObjectRef _obstacleCreator;
    ObjectRef InfiniteLevel;
    /// Parent of the wheels in play.
    ObjectRef RingHolder;
    ObjectRef pin;
    ObjectRef TreasureBox;
    /// The launch point, "GenerationPoint".
    ObjectRef PinGenerationPOint;
    std::shared_ptr<pw::Texture> _GeryTexture;
    ObjectRef Coin;
    ObjectRef PowerUp;
    ObjectRef pinhitBlue;
    ObjectRef PinHitRed;
    ObjectRef ExpandingEffect;
    ObjectRef MagicPillarEffect;
    ObjectRef RewardTextPopUp;
    ObjectRef AutoHitEffect;
    std::vector<ObjectRef> _FireWorks;
    /// Landings between reward text pop-ups; set by each wheel.
    int _RewardTextIntervals = 0;
    /// Landings since the last reward text pop-up; runs on across wheels.
    int RewardCount = 0;
    bool HasReviveUsed = false;
    std::shared_ptr<pw::Material> PowerUpMat;

    void awake() override { Instance = pw::Handle<GameManager>(this); }
    /// Starts the closing of every transition under `screen` (see ItweenTransistion.h).
    void Transitions(pw::GameObject& screen);
    /// True when a user-interface control lies under the pointer.
    bool IsPointerOverUIObject() const;
    /// What is saved when the app quits: "GameOver" 0 and the level played.
    void OnApplicationQuit();
    void onApplicationQuit() override { OnApplicationQuit(); }
};
