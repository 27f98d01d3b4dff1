#pragma once
// The two screens after a failed attempt, built with the screen kit: the
// revive offer (a countdown on its label and slider, "WatchVideo", "Close")
// and the failed screen ("Retry", "Home"; the run's score and the best in
// endless mode, "SkipLevel" in level mode). Both start hidden, drawn above
// the play's display; the failure sequences show them. Their behaviour
// (ReviveHandler, LevelfailedHandler) is attached by the scene once the
// handles below are set.
#include <string>

namespace pw {
class World;
class GameObject;
namespace ui {
class Text;
class Slider;
}  // namespace ui
}  // namespace pw

struct AttemptScreens {
    pw::GameObject* revive = nullptr;
    pw::GameObject* failed = nullptr;
    pw::ui::Text* timerText = nullptr;
    pw::ui::Slider* slider = nullptr;
    pw::ui::Text* score = nullptr;  // endless mode
    pw::ui::Text* best = nullptr;   // endless mode
    pw::GameObject* skipLevelButton = nullptr;  // level mode
    pw::ui::Text* tryAgainText = nullptr;       // level mode
};

/// The screens, named "Revive" and `failedName`; `endless` lays out the
/// failed screen with the score and the best instead of "SkipLevel".
AttemptScreens buildAttemptScreens(pw::World& world, bool endless, const std::string& failedName,
                                   float reviveSeconds);
