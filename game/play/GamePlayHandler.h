#pragma once
// GamePlayHandler: the level-mode heads-up display. It shows the current and
// next level with the stages between them, the pins still to throw (or the
// hits made on a hit-count wheel), the hearts, the score with its pop-ups and
// the coin and diamond totals, and animates each of them. Activating it
// spawns the level flow of the attempt; its "Back" button leaves for the main
// menu. The level play drives it: the wheel builds the pin indicators, a
// landed pin scores and sends an indicator away, a failed pin costs a heart,
// and the level-complete screen starts the level advance.
//
// The scene's layout of it is built in game/scenes/GamePlayHud.cpp.
#include "engine/object/World.h"
#include "engine/time/Sequence.h"
#include "engine/ui/Text.h"

#include <vector>

class GamePlayHandler : public pw::Behaviour<GamePlayHandler> {
  public:
    using ObjectRef = pw::Handle<pw::GameObject>;
    using TextRef = pw::Handle<pw::ui::Text>;

    static inline pw::Handle<GamePlayHandler> Instance;
    /// The size of the level numbers on their discs; a number too wide for
    /// its disc's centre is set smaller.
    static constexpr float kLevelNumberSize = 32;

    /// The play background; the level flow tints it.
    ObjectRef bg;
    /// Template of the level flow object, spawned under the display each time it is activated.
    ObjectRef LevelHandler;
    /// The level flow object spawned last.
    ObjectRef CurrentLevel;
    /// Parent of the pin indicators.
    ObjectRef PinsIndiacatorHolder;
    /// Template of one pin indicator: child 0 the empty slot, child 1 the pin
    /// (two images and a disabled MoveToPos that sends it away).
    ObjectRef pinIdicator;
    /// Template of one stage indicator.
    ObjectRef StageIndicator;
    /// The pin counter panel (wheels without a hit count) and the hit counter panel.
    ObjectRef TotalPinsHolder;
    ObjectRef TotalHitsHolder;
    /// The object whose Text shows the hit counter ("3/5").
    ObjectRef TotalHitsText;
    /// Template of the score pop-up ("+3").
    ObjectRef Addscoreobj;
    TextRef CoinsText, DiamondsText, ScoreText;
    /// The pin indicators of the current wheel, in order.
    std::vector<ObjectRef> _pinIndiactors;
    std::vector<ObjectRef> _StageIndicators;
    /// The hearts row; its children 0, 1 and 2 are the three hearts.
    ObjectRef HeartsNormal;
    /// The overlay shown while a heart is lost.
    ObjectRef SideAlpha;
    /// The first-play hint.
    ObjectRef TutorialText;
    /// Hearts lost in this level, 0 to 2.
    int PlayerHearts = 0;
    /// Points the next landed pin scores.
    int ScoreMultiplier = 1;
    /// The current-level and next-level indicators: the number in the Text of
    /// child 0, an image whose colour marks completion.
    ObjectRef LeftlevelIndicator, RightlevelIndicator;
    /// The row of the level and stage indicators (horizontal layout and size fitter).
    ObjectRef ProgressDotsObject;
    int TotalScore = 0;

    void awake() override;
    void onEnable() override;

    /// Level numbers, balances and hearts as they stand.
    void NormalMode();
    /// Points for one landing: pop-up, pulse, total, and the next landing scores one more.
    void Addscore(int _score);
    void ScaleDownScoreObj(ObjectRef obj);
    /// Builds the pin indicators of `Wheel` and then places the first pin.
    pw::Sequence GeneratePinsIndiactors(ObjectRef Wheel);
    /// Builds the stage indicators of the level.
    void StageIndicators();
    /// The loss of one heart. Losses in quick succession play one after another;
    /// the display runs the animation itself, so it plays out even when the
    /// sequence that asked for it ends early.
    pw::Sequence MoveUpAnimation(ObjectRef Gameobj);
    void ScaleUpAnimation();
    void ScaleUpComplete();
    void DisableHeart();
    /// The level advance into the next level, ending in the reload of the scene.
    void MoveLevelIndicators();
    void OnEndScaleAnimation();
    void OnEndAnimationLevelIndicators();
    pw::Sequence DisableSubIndicators();
    /// The screen's button handler ("Back").
    void OnSelectedEvent(pw::GameObject& Item);
    void BackEvent();

    /// A heart animation is running.
    bool heartAnimationRunning() const { return _hasAnimCompleted; }
    /// Hearts still shown (their images on).
    int heartsShown() const;
    void describe(nlohmann::json& out) const override;

  private:
    pw::Sequence heartLoss(ObjectRef heart);
    void setPinLayout(bool on);
    /// Room in the pin column for `count` indicators, however many there are.
    void fitPinColumn(size_t count);
    void setRowLayout(bool on);

    ObjectRef Temp;
    bool _hasAnimCompleted = false;
    ObjectRef TempIndicator;
};
