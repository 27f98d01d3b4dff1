/*
 * Drives the play screen's display: score, pin column, stage dots, hearts and the slide to the
 * next level number. Showing the display starts the level flow and fills in the stored numbers;
 * after that, play code calls in to add score, build the pin column or take a heart. Longer
 * effects run as tween chains in which each step's completion callback starts the next, sharing
 * their target through Temp or TempIndicator. Leaving through "Back" closes the screen first and
 * changes scene a moment later.
 */
#include "game/play/GamePlayHandler.h"

#include "engine/object/Colorable.h"
#include "engine/platform/base/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameLevelState.h"
#include "game/core/Keys.h"
#include "game/core/Names.h"
#include "game/core/Prefs.h"
#include "game/core/SavedState.h"
#include "game/play/ColourMarks.h"
#include "game/play/Levelhandler.h"
#include "game/play/WheelController.h"
#include "game/screens/HudLayout.h"
#include "game/screens/ItweenTransistion.h"
#include "game/screens/ScreenKit.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <string>

using pw::GameObject;
using pw::World;

namespace {

// Marks the stages already passed and the level number that slides into place; kWhite is the
// unmarked state.
constexpr glm::vec4 kGreen{0, 1, 0, 1};
/// How far beside the score's middle a pop-up rises, and how far under it.
constexpr float kPopUpSide = 150;
constexpr float kPopUpBelow = 100;
/// On a wide screen the score stands just right of the pin column, so the
/// pop-ups take its right and, lower, its middle instead of its left.
constexpr float kWidePopUpBelow = 120;
constexpr glm::vec4 kWhite{1, 1, 1, 1};
/// Four digits still fit their disc at this size.
constexpr float kSmallestLevelNumber = 12;
/// A pin indicator stands at half its template's size.
constexpr float kIndicatorScale = 0.5f;

// Accepts a null text, so callers can pass an unset handle's pointer without testing it first.
void setText(pw::ui::Text* text, const std::string& value) {
    if (text) text->setText(value);
}

/// The Text of an indicator's child 0, where its level number is written.
pw::ui::Text* numberOf(GameObject* indicator) {
    if (!indicator || indicator->transform().childCount() == 0) return nullptr;
    return indicator->transform().child(0)->gameObject().getComponent<pw::ui::Text>();
}

/// Writes `level` on an indicator's disc, a size smaller for each step its
/// digits would run past the disc's centre (three digits and more).
void setLevelNumber(GameObject* indicator, int level) {
    pw::ui::Text* text = numberOf(indicator);
    if (!text) return;
    text->setText(std::to_string(level));
    // Fitting starts from the full size each time, so an indicator that last held a long number
    // does not keep its shrunken size for a shorter one.
    text->fontSize = GamePlayHandler::kLevelNumberSize;
    if (const auto* rect = text->gameObject().getComponent<pw::ui::RectTransform>())
        screenkit::fitWidth(*text, rect->size().x, kSmallestLevelNumber);
}

// Gives null for a null object or an index out of range, which lets calls be nested: a missing
// level anywhere in the chain simply ends in null.
GameObject* childOf(GameObject* object, int index) {
    if (!object || index < 0 || index >= object->transform().childCount()) return nullptr;
    return &object->transform().child(index)->gameObject();
}

}  // namespace

// ---- Activation ----------------------------------------------------------------

void GamePlayHandler::awake() {
    Instance = pw::Handle<GamePlayHandler>(this);
}

// The stored level, coins and diamonds are read again each time the display is shown, so changes
// made while it was hidden appear here. The tutorial text shows for as long as its stored flag is
// 0.
void GamePlayHandler::onEnable() {
    World& world = World::current();
    // One level flow per attempt: showing the display again while its flow
    // still runs must not start a second one next to it.
    if (CurrentLevel) {
        pw::log::warn("the play display was shown again while its level flow runs; keeping that flow");
    } else if (LevelHandler) {
        CurrentLevel = ObjectRef(&world.instantiate(*LevelHandler, &transform()));
    }
    NormalMode();
    if (TutorialText) TutorialText->setActive(SavedState::get(Keys::FirstTimeTutorial) == 0);
    setText(ScoreText.get(), std::to_string(TotalScore));
}

// The left indicator carries the level being played and the right one the next, so a stored level
// of 7 shows 7 and 8. Hearts are only ever switched on here; with none left, the row stays as it
// was.
void GamePlayHandler::NormalMode() {
    const int played = Prefs::playedLevel();
    setLevelNumber(LeftlevelIndicator.get(), played);
    setLevelNumber(RightlevelIndicator.get(), played + 1);
    setText(CoinsText.get(), std::to_string(SavedState::get(Keys::TotalCoins)));
    setText(DiamondsText.get(), std::to_string(SavedState::get(Keys::TotalDiamonds)));
    if (PlayerHearts > 0 && HeartsNormal) HeartsNormal->setActive(true);
}

// ---- Score ---------------------------------------------------------------------

void GamePlayHandler::Addscore(int _score) {
    // The pop-up prints ScoreMultiplier while the total grows by the argument, so the caller has
    // to pass matching values for the two to agree. The multiplier rises by one per call, even
    // when there is no score text or pop-up template.
    World& world = World::current();
    pw::ui::Text* score = ScoreText.get();
    if (Addscoreobj && score) {
        // Made a sibling of the score rather than its child, so the score's pulse does not scale
        // the pop-up as well.
        GameObject& popup = world.instantiate(*Addscoreobj, score->transform().parent());
        // Beside the digits, left and right in turn, so that quick landings
        // neither pile their pop-ups up nor cover the total.
        const HudLayout* layout = getComponent<HudLayout>();
        // The multiplier changes parity with every call, which makes it serve as the left and
        // right switch too.
        const bool odd = ScoreMultiplier % 2 != 0;
        const glm::vec3 at = layout && layout->wide() ? glm::vec3(odd ? 0 : kPopUpSide, odd ? -kWidePopUpBelow : -kPopUpBelow, 0)
                                                      : glm::vec3(odd ? -kPopUpSide : kPopUpSide, -kPopUpBelow, 0);
        popup.transform().setLocalPosition(at);
        popup.transform().setLocalScale(glm::vec3(1));
        setText(popup.getComponent<pw::ui::Text>(), fmt::format("+{}", ScoreMultiplier));
        // The climb to height 0 takes a second but the fade only half of that, so a pop-up
        // starting at -100 has vanished by about -50, before it draws level with the digits.
        pw::tweens().moveTo(&popup, pw::TweenAxis::Y, 0.f, 1.f).ease(pw::Ease::linear);
        pw::tweens().alphaTo(&popup, 0.f, 0.5f);
    }
    if (score) {
        ObjectRef scoreObject(&score->gameObject());
        pw::tweens()
            .scaleTo(scoreObject, glm::vec3(1.5f), 0.15f)
            .ease(pw::Ease::easeOutSine)
            .onComplete(&GamePlayHandler::ScaleDownScoreObj, *this, scoreObject);
    }
    TotalScore += _score;
    setText(score, std::to_string(TotalScore));
    ScoreMultiplier += 1;
}

// Second half of the pulse: 0.15 s up to 1.5 and 0.15 s back to 1. The target comes as a handle
// bound to the callback.
void GamePlayHandler::ScaleDownScoreObj(ObjectRef obj) {
    pw::tweens().scaleTo(obj, glm::vec3(1), 0.15f).ease(pw::Ease::easeOutSine);
}

// ---- Pin indicators ------------------------------------------------------------

void GamePlayHandler::setPinLayout(bool on) {
    // The column is found by position, as the first child of the holder's first child. Rearranging
    // that hierarchy makes this call do nothing or reach another object.
    GameObject* column = childOf(childOf(TotalPinsHolder.get(), 0), 0);
    if (!column) return;
    if (auto* layout = column->getComponent<pw::ui::VerticalLayoutGroup>()) layout->setEnabled(on);
}

void GamePlayHandler::fitPinColumn(size_t count) {
    auto* fit = getComponent<HudLayout>();
    const auto* shape = pinIdicator ? pinIdicator->getComponent<pw::ui::RectTransform>() : nullptr;
    // A count of 0 must stop here: count - 1 is unsigned and would wrap to a huge number of gaps.
    if (!fit || !shape || count == 0) return;
    const auto* layout =
        PinsIndiacatorHolder ? PinsIndiacatorHolder->getComponent<pw::ui::VerticalLayoutGroup>() : nullptr;
    const float spacing = layout ? layout->spacing : 0;
    // Indicators are drawn at half size, with one gap fewer than there are pins. Three pins 40
    // high with a spacing of 10 need 3 * 40 * 0.5 + 2 * 10 = 80.
    fit->fitPinIndicators(float(count) * shape->sizeDelta.y * kIndicatorScale + float(count - 1) * spacing);
}

pw::Sequence GamePlayHandler::GeneratePinsIndiactors(ObjectRef Wheel) {
    // The wheel owns this sequence; the display may go first at a scene change.
    pw::Handle<GamePlayHandler> self(this);
    _pinIndiactors.clear();
    setPinLayout(true);
    // Asked again on every pass instead of being stored, because the wheel's list can change
    // during the waits. A wheel that is gone counts as 0, which ends the loop.
    auto awaiting = [&]() -> size_t {
        WheelController* wheel = Wheel ? Wheel->getComponent<WheelController>() : nullptr;
        return wheel ? wheel->_EXistingWheels.size() : 0;
    };
    fitPinColumn(awaiting());
    double due = World::current().clock().time;
    for (size_t i = 0; i < awaiting(); ++i) {
        if (!pinIdicator || !PinsIndiacatorHolder) break;
        GameObject& indicator =
            World::current().instantiate(*pinIdicator, &PinsIndiacatorHolder->transform());
        indicator.transform().setLocalPosition(pinIdicator->transform().localPosition());
        indicator.transform().setLocalRotation(pinIdicator->transform().localRotation());
        indicator.transform().setLocalScale(glm::vec3(kIndicatorScale));
        indicator.setName(std::to_string(i));
        _pinIndiactors.emplace_back(&indicator);
        for (pw::Transform* child : indicator.transform().children()) child->gameObject().setActive(true);
        const auto& definition = GameLevelState::wheelProprties;
        WheelController* wheel = Wheel->getComponent<WheelController>();
        if (definition && !definition->Colours.empty() && wheel && i < wheel->_EXistingColors.size())
            if (GameObject* pin = childOf(&indicator, 1))
                for (pw::Transform* image : pin->transform().children()) {
                    pw::setObjectColor(&image->gameObject(), wheel->_EXistingColors[i]);
                    ColourMarks::arm(image->gameObject());
                }
        // One every 0.02 s on the game clock, not one per frame-rounded wait:
        // a frame that comes late builds the ones that fell due meanwhile.
        due += 0.02;
        // Example with 0.05 s frames: the first indicator is built at 0 and the next falls due at
        // 0.02. The sequence resumes at 0.05, builds the second (next due 0.04, already past) and
        // the third (next due 0.06), then waits 0.01 s.
        if (World::current().clock().time < due) {
            co_await pw::WaitForSeconds{float(due - World::current().clock().time)};
            // Either object may have been destroyed during the wait. Members of the display and
            // the wheel's component are used right after this, so both handles are tested before
            // going on.
            if (!self || !Wheel) co_return;
        }
    }
    // Leaving the loop early for want of a template or holder gives fewer indicators than waiting
    // pins; then the level flow is not told to generate pins and the layout stays on.
    if (_pinIndiactors.size() >= awaiting()) {
        if (Levelhandler* flow = Levelhandler::_Instance.get()) flow->PinGeneration();
        // The indicators keep their places from now on, so that the others
        // stay put when one of them flies away.
        setPinLayout(false);
    }
}

// ---- Stage indicators ----------------------------------------------------------

void GamePlayHandler::StageIndicators() {
    World& world = World::current();
    // Removed at once rather than later, so that the old dots no longer take up sibling places
    // when the new ones are given theirs.
    for (const ObjectRef& stage : _StageIndicators)
        if (stage) world.destroyImmediate(*stage);
    _StageIndicators.clear();
    if (!StageIndicator || !ProgressDotsObject) return;
    // There is one dot fewer than maxSubLevel, placed from sibling 1 on so that sibling 0 stays in
    // front. A maxSubLevel of 4 gives dots at 1, 2 and 3.
    for (int index = 1; index <= GameLevelState::maxSubLevel - 1; ++index) {
        GameObject& stage = world.instantiate(*StageIndicator, &ProgressDotsObject->transform());
        stage.transform().setSiblingIndex(index);
        stage.transform().setLocalScale(glm::vec3(1));
        stage.transform().setLocalPosition(glm::vec3(0));
        _StageIndicators.emplace_back(&stage);
    }
    // A currentSubLevel of 2 turns the first two dots green. The second condition keeps the index
    // inside the list when the sub-level is higher than the number of dots.
    for (int i = 0; i < GameLevelState::currentSubLevel && i < int(_StageIndicators.size()); ++i)
        pw::setObjectColor(_StageIndicators[size_t(i)].get(), kGreen);
}

// ---- Hearts --------------------------------------------------------------------

pw::Sequence GamePlayHandler::MoveUpAnimation(ObjectRef Gameobj) {
    // Hands the work to a sequence started on the display and ends at once, so the caller does not
    // wait for the animation.
    startSequence(heartLoss(Gameobj));
    co_return;
}

pw::Sequence GamePlayHandler::heartLoss(ObjectRef heart) {
    // Despite its name, _hasAnimCompleted is true while a heart animation is running. A second
    // loss waits for it to clear, because the callbacks share Temp and a new heart there would
    // redirect the chain halfway.
    if (_hasAnimCompleted) co_await pw::WaitUntil{[this] { return !_hasAnimCompleted; }};
    _hasAnimCompleted = true;
    Temp = heart;
    // The heart may have gone during the wait. The flag has to be cleared before leaving, since no
    // callback will follow to do it and later losses would wait forever.
    if (!Temp) {
        _hasAnimCompleted = false;
        co_return;
    }
    pw::tweens()
        .moveTo(Temp, pw::TweenAxis::Y, 40.f, 0.1f)
        .ease(pw::Ease::linear)
        .onComplete(&GamePlayHandler::ScaleUpAnimation, *this);
}

// Second step of the chain: 0.1 s rise, 0.1 s growth to double size, 0.1 s back to normal, then
// DisableHeart. SideAlpha is active from here until that last step.
void GamePlayHandler::ScaleUpAnimation() {
    if (SideAlpha) SideAlpha->setActive(true);
    pw::tweens()
        .scaleTo(Temp, glm::vec3(2), 0.1f)
        .ease(pw::Ease::easeOutSine)
        .onComplete(&GamePlayHandler::ScaleUpComplete, *this);
}

void GamePlayHandler::ScaleUpComplete() {
    pw::tweens()
        .scaleTo(Temp, glm::vec3(1), 0.1f)
        .ease(pw::Ease::easeOutSine)
        .onComplete(&GamePlayHandler::DisableHeart, *this);
}

void GamePlayHandler::DisableHeart() {
    if (SideAlpha) SideAlpha->setActive(false);
    // Only the image is switched off; the heart object stays in the row, and heartsShown counts
    // enabled images to tell what is left.
    if (Temp)
        if (auto* image = Temp->getComponent<pw::ui::Image>()) image->setEnabled(false);
    if (HeartsNormal)
        for (pw::Transform* child : HeartsNormal->transform().children()) {
            // Undoes the rise to 40 by putting every heart back at height 0, leaving x and z
            // alone.
            glm::vec3 p = child->localPosition();
            child->setLocalPosition({p.x, 0, p.z});
        }
    // Cleared last, after Temp has been used, since this lets a waiting heartLoss replace Temp.
    _hasAnimCompleted = false;
}

int GamePlayHandler::heartsShown() const {
    int shown = 0;
    if (HeartsNormal)
        for (pw::Transform* child : HeartsNormal->transform().children())
            if (auto* image = child->gameObject().getComponent<pw::ui::Image>(); image && image->enabled())
                ++shown;
    return shown;
}

// ---- Level advance -------------------------------------------------------------

void GamePlayHandler::setRowLayout(bool on) {
    if (!ProgressDotsObject) return;
    if (auto* layout = ProgressDotsObject->getComponent<pw::ui::HorizontalLayoutGroup>())
        layout->setEnabled(on);
    if (auto* fitter = ProgressDotsObject->getComponent<pw::ui::ContentSizeFitter>()) fitter->setEnabled(on);
}

// Expects the stored level to have advanced already. With 8 stored, a green copy reading 8 leaves
// the right indicator's place, the right one turns to a white 9, and the left one becomes 8 when
// the copy arrives.
void GamePlayHandler::MoveLevelIndicators() {
    if (!ProgressDotsObject || !RightlevelIndicator || !LeftlevelIndicator) return;
    World& world = World::current();
    const int played = Prefs::playedLevel();
    // The row's layout and fitter would position the copy themselves and work against the slide,
    // so they are off before it is added.
    setRowLayout(false);
    GameObject& copy = world.instantiate(*RightlevelIndicator, &ProgressDotsObject->transform());
    copy.transform().setLocalScale(glm::vec3(1));
    copy.transform().setLocalPosition(RightlevelIndicator->transform().localPosition());
    TempIndicator = ObjectRef(&copy);
    setLevelNumber(&copy, played);
    pw::setObjectColor(&copy, kGreen);
    setLevelNumber(RightlevelIndicator.get(), played + 1);
    pw::setObjectColor(RightlevelIndicator.get(), kWhite);

    pw::tweens()
        .moveTo(TempIndicator, pw::TweenAxis::X, LeftlevelIndicator->transform().localPosition().x, 2.f)
        .ease(pw::Ease::linear)
        .onComplete(&GamePlayHandler::OnEndAnimationLevelIndicators, *this);
    // Growth takes 1 s and the return to normal size 0.5 s, so the copy is back at scale 1 half a
    // second before its 2 s slide ends.
    pw::tweens()
        .scaleTo(TempIndicator, glm::vec3(1.5f), 1.f)
        .ease(pw::Ease::easeOutSine)
        .onComplete(&GamePlayHandler::OnEndScaleAnimation, *this);
    startSequence(DisableSubIndicators());
}

void GamePlayHandler::OnEndScaleAnimation() {
    pw::tweens().scaleTo(TempIndicator, glm::vec3(1), 0.5f).ease(pw::Ease::easeOutSine);
}

pw::Sequence GamePlayHandler::DisableSubIndicators() {
    if (!ProgressDotsObject) co_return;
    // The copy is already in the row and counted. With six children, 4, 3, 2 and 1 turn white in
    // that order, 0.3 s apart, while the first and last keep their colours; the 1.2 s this takes
    // fits within the slide.
    int i = ProgressDotsObject->transform().childCount() - 2;
    while (i > 0) {
        co_await pw::WaitForSeconds{0.3f};
        // Tested after each wait, as the row can disappear with the scene while the sequence is
        // suspended.
        if (!ProgressDotsObject) co_return;
        pw::setObjectColor(childOf(ProgressDotsObject.get(), i), kWhite);
        i -= 1;
    }
}

// The reload of the active scene hangs on this callback, so the next level begins only once the
// slide has finished.
void GamePlayHandler::OnEndAnimationLevelIndicators() {
    World& world = World::current();
    if (TempIndicator) world.destroy(*TempIndicator);
    setLevelNumber(LeftlevelIndicator.get(), Prefs::playedLevel());
    world.loadScene(world.activeSceneName());
    setRowLayout(true);
}

// ---- Back ----------------------------------------------------------------------

void GamePlayHandler::OnSelectedEvent(GameObject& Item) {
    // Selections are told apart by object name, so renaming the "Back" object would disable it.
    if (Item.name() != "Back") return;
    if (!World::current().hasScene(kMainMenuSceneName)) {
        // Leaving would end the attempt with nowhere to go: stay, as if not pressed.
        pw::log::error("the main menu cannot be shown: no scene \"{}\" is registered", kMainMenuSceneName);
        return;
    }
    PlayerHearts = 0;
    Transitions(gameObject());
    // The delay gives the closing transitions a quarter of a second on screen before the scene
    // changes.
    invoke(&GamePlayHandler::BackEvent, 0.25f);
}

void GamePlayHandler::BackEvent() {
    SavedState::set(Keys::LastSelectedLevel, GameLevelState::currentLevel);
    // These counters live in GameLevelState, not in the scene, so they outlast the scene change.
    // Clearing them makes the next attempt start from the first stage.
    GameLevelState::currentSubLevel = 0;
    GameLevelState::pinSubCount = 0;
    World::current().loadScene(kMainMenuSceneName);
}

// PlayerHearts is the counter and heartsShown what is actually drawn; the two can differ for a
// moment, because an image is switched off only at the end of its animation.
void GamePlayHandler::describe(nlohmann::json& out) const {
    out["TotalScore"] = TotalScore;
    out["ScoreMultiplier"] = ScoreMultiplier;
    out["PlayerHearts"] = PlayerHearts;
    out["heartsShown"] = heartsShown();
    out["pinIndicators"] = _pinIndiactors.size();
    out["stageIndicators"] = _StageIndicators.size();
}
