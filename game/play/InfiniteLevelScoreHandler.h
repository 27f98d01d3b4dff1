#pragma once
// InfiniteLevelScoreHandler: the score display of endless mode. It counts
// the points the matching rule awards, keeps the best score (raised point by
// point during a run), steps the endless wheel to a faster stage at 5, 15,
// 25, … 95 points, shows the wheel that fits the selected wheel look and the
// first-play hint, and handles "Back". The failed screen reads its Score.
#include "engine/object/RunState.h"
#include "engine/object/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

/// A run's score; a copy starts afresh.
struct InfiniteLevelScoreHandlerState {
    int Score = 0;

  protected:
    /// The score at which the wheel steps to its next stage.
    int NextScoretoChangeLevel = 5;
};

class InfiniteLevelScoreHandler : public pw::Behaviour<InfiniteLevelScoreHandler>,
                                  public pw::RunState<InfiniteLevelScoreHandlerState> {
  public:
    using ObjectRef = pw::Handle<pw::GameObject>;

    /// The last endless stage the score steps to.
    static constexpr int kLastStage = 10;

    static inline pw::Handle<InfiniteLevelScoreHandler> _instance;

    pw::Handle<pw::ui::Text> _ScoreText;
    pw::Handle<pw::ui::Text> _BestScoreText;
    /// The endless wheels for wheel looks 1 to 16 and for the skull looks.
    ObjectRef NormalWheel, SkullWheel;
    ObjectRef TutorialText;

    /// Registration, the wheel for the look and the hint.
    void awake() override;
    /// A run starts: the score at 0, the best score shown.
    void onEnable() override;

    /// Points from the matching rule.
    void Addscore(int _TempScore);
    /// The screen's button handler ("Back").
    void OnSelectedEvent(pw::GameObject& Item);

    int nextScoreToChangeLevel() const { return NextScoretoChangeLevel; }
    void describe(nlohmann::json& out) const override;

  private:
    void UpdateHighScore(int _Score);
};
