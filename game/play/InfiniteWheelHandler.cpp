/*
 * Runs the endless wheel: it turns it, keeps the queue of coming colours, throws the waiting pin
 * on a tap and finds matching neighbours. start fills the queue and its indicators and places the
 * first pin after half a second. The front of CurrentColors paints the next pin, while its back
 * paints the newest indicator. CurrentPins and angles are matched by position, so Compareangles
 * depends on their order. The score display raises CurrentLevel and then calls
 * UpdateWheelProperties to apply the new stage.
 */
#include "game/play/InfiniteWheelHandler.h"

#include "engine/time/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/core/DataManager.h"
#include "game/core/Keys.h"
#include "game/core/Names.h"
#include "game/core/SavedState.h"
#include "game/play/ColourMarks.h"
#include "game/play/InfiniteLevelScoreHandler.h"
#include "game/play/InfiniteModePinAnimation.h"
#include "game/play/PartLooks.h"
#include "game/play/PinHandler.h"
#include "game/play/WheelBounce.h"
#include "game/screens/MoveToPos.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

using pw::GameObject;
using pw::World;

namespace {

/// Taps above this share of the screen's height never throw: the top of the
/// screen belongs to the score and "Back".
constexpr float kThrowLineDivisor = 1.2f;

// A pin without children counts as white.
glm::vec4 tailColour(const GameObject& pin) {
    return pin.transform().childCount() > 0 ? PartLooks::colourOf(pin.transform().child(0)->gameObject())
                                            : glm::vec4(1);
}

void paintIndicator(GameObject& indicator, glm::vec4 colour) {
    if (indicator.transform().childCount() == 0) return;
    pw::Transform& images = *indicator.transform().child(0);
    // Paints at most the first two images under child 0, and copes with fewer.
    for (int k = 0; k < std::min(2, images.childCount()); ++k)
        if (auto* image = images.child(k)->gameObject().getComponent<pw::ui::Image>()) {
            image->setColor(colour);
            ColourMarks::arm(image->gameObject());
        }
}

/// Moves a UI element under `parent` where it is drawn at the same place
/// (its anchors then refer to the new parent's rectangle).
void keepOnScreen(GameObject& element, pw::Transform& parent) {
    auto* rect = element.getComponent<pw::ui::RectTransform>();
    const glm::vec2 before = rect ? rect->canvasRect().center() : glm::vec2(0);
    element.transform().setParent(&parent, rect == nullptr);
    // The centre is measured before and after the change of parent and the difference added back.
    // If x was 300 and reads 260 under the new parent, the element moves by +40.
    if (rect) rect->setAnchoredPosition(rect->anchoredPosition() + before - rect->canvasRect().center());
}

}  // namespace

void InfiniteWheelHandler::start() {
    Instance = pw::Handle<InfiniteWheelHandler>(this);
    // Colours are drawn independently, so repeats are normal. An empty palette leaves the queue
    // empty, and pins then keep their template's look.
    for (int k = 0; k < kQueueLength && !_Colours.empty(); ++k) {
        const glm::vec4 colour = _Colours[size_t(pw::Random::range(0, int(_Colours.size())))];
        CurrentColors.push_back(colour);
        addIndicator(colour);
    }
    if (DataManager* dm = DataManager::Instance.get()) dm->AssignWheelTextures(PartLooks::selectedWheelLook());
    invoke(&InfiniteWheelHandler::PinGeneration, 0.5f);
    UpdateWheelProperties();
}

const InfinteModeproperties& InfiniteWheelHandler::stage() const {
    static const InfinteModeproperties none;
    const auto& stages = _InfinteModeData._InfinteModeLevels;
    if (stages.empty()) return none;
    // Clamped so that a level beyond the list stays on the last stage: with 8 stages, level 10
    // reads entry 7.
    return stages[size_t(std::clamp(CurrentLevel, 0, int(stages.size()) - 1))];
}

void InfiniteWheelHandler::UpdateWheelProperties() {
    // The old timers are stopped first; otherwise a former stage's direction changes would go on
    // next to the new ones.
    cancelInvoke(&InfiniteWheelHandler::SpeedChanger);
    cancelInvoke(&InfiniteWheelHandler::IdleRotation);
    World& world = World::current();
    // Copies are named "ObstaclesCreator(Clone)", so the creator is found by its tag.
    for (GameObject* creator : world.findAllWithTag(kObstaclesCreatorTag)) world.destroy(*creator);
    Speed = stage().WheelSpeed;
    // The first change comes after 1 s and then at the stage's interval. An interval of 0 or less
    // leaves the direction alone.
    if (stage().RepeatingtimeToChangeDirection > 0)
        invokeRepeating(&InfiniteWheelHandler::SpeedChanger, 1.f, stage().RepeatingtimeToChangeDirection);
}

// Turned on the fixed step about the world's vertical axis, so the speed does not depend on the
// frame rate.
void InfiniteWheelHandler::fixedUpdate() {
    transform().rotate({0, angularSpeed() * pw::Time::fixedDeltaTime(), 0}, pw::Space::World);
}

void InfiniteWheelHandler::update() {
    if (Timer > 0) {
        const float dt = pw::Time::deltaTime();
        Timer -= dt;
        // While Timer runs, the speed fades by its own share of the frame time. At 60 frames a
        // second about 37% is left after one second; when the timer ends the full stage speed
        // returns at once.
        Speed -= Speed * dt;
    } else {
        Speed = stage().WheelSpeed;
    }

    const pw::Input& input = World::current().input();
    // Only a press can throw, so the UI hit test waits for one.
    if (!input.pointerPressed() || input.pointerPosition().y >= input.screenSize().y / kThrowLineDivisor)
        return;
    if (IsPointerOverUIObject()) return;
    GameObject* pin = waitingPin();
    if (!pin) return;
    // Enabling the handler is what throws the pin; until then it rests at the generation point.
    if (auto* handler = pin->getComponent<PinHandler>()) handler->setEnabled(true);
    if (InfiniteLevelScoreHandler* score = InfiniteLevelScoreHandler::_instance.get(); score && score->TutorialText)
        score->TutorialText->setActive(false);
    // Remembered so that the score display keeps the hint hidden from the next scene start on.
    SavedState::set(Keys::FirstTimeTutorialInfiniteMode, 1);
}

void InfiniteWheelHandler::SpeedChanger() {
    // Both directions are equally likely, so the wheel may well keep the one it has.
    Direction = pw::Random::value() < 0.5f ? 1.f : -1.f;
}

void InfiniteWheelHandler::IdleRotation() {
    // A slowdown that is still running is neither restarted nor lengthened.
    if (Timer <= 0) Timer = pw::Random::range(0.5f, 3.f);
}

GameObject* InfiniteWheelHandler::waitingPin() const {
    GameObject* pin = TempPin.get();
    if (!pin || !pin->transform().parent()) return nullptr;
    // A pin counts as waiting only while its parent is the generation point, so one that hangs
    // elsewhere cannot be thrown again.
    return pin->transform().parent()->gameObject().name() == kGenerationPointName ? pin : nullptr;
}

void InfiniteWheelHandler::PinGeneration() {
    if (!Pin || !PinHolder) return;
    // The pin hangs under PinHolder, which must carry the name waitingPin looks for, or no tap
    // would find it.
    GameObject& pin = World::current().instantiate(*Pin, &PinHolder->transform());
    pin.transform().setLocalPosition({0, 0, 0});
    // The identity rotation, with w first.
    pin.transform().setLocalRotation({1, 0, 0, 0});
    TempPin = ObjectRef(&pin);
    if (!CurrentColors.empty()) PartLooks::paintPin(pin, CurrentColors.front());
}

void InfiniteWheelHandler::addIndicator(glm::vec4 colour) {
    if (!PinIndiactor || !PinIndiactorHolder) return;
    GameObject& indicator = World::current().instantiate(*PinIndiactor, &PinIndiactorHolder->transform());
    indicator.transform().setLocalScale(glm::vec3(1));
    paintIndicator(indicator, colour);
    CurrentPinIndicators.emplace_back(&indicator);
}

// Expects the colour queue to have moved on already, as the last colour is taken for the newcomer.
// One indicator leaves and one joins, so the row keeps its length.
void InfiniteWheelHandler::UpdatePinindicators() {
    if (!CurrentPinIndicators.empty()) {
        if (GameObject* first = CurrentPinIndicators.front().get()) {
            // It leaves the row, which closes up behind it, and flies off
            // from where it stood.
            if (PinIndiactorHolder && PinIndiactorHolder->transform().parent())
                keepOnScreen(*first, *PinIndiactorHolder->transform().parent());
            if (auto* away = first->getComponent<MoveToPos>()) away->setEnabled(true);
        }
        CurrentPinIndicators.erase(CurrentPinIndicators.begin());
    }
    if (!CurrentColors.empty()) addIndicator(CurrentColors.back());
}

void InfiniteWheelHandler::Compareangles(int lastObjectindex) {
    // Pins that were merged earlier and are now destroyed drop out here, so lastObjectindex has to
    // count the remaining pins only.
    std::erase_if(CurrentPins, [](const ObjectRef& pin) { return !pin; });
    const int n = int(CurrentPins.size());
    if (n < 3 || lastObjectindex < 0 || lastObjectindex >= n) return;
    std::set<int> leaving;
    const ObjectRef target = CurrentPins[size_t(lastObjectindex)];
    // Walks every run of three neighbours round the circle, wrapping at the end. Five pins give
    // 0-1-2, 1-2-3, 2-3-4, 3-4-0 and 4-0-1. With just three pins the same trio comes up three
    // times.
    for (int i = 2; i <= n + 1; ++i) {
        count1 = (i - 2) % n;
        count2 = (i - 1) % n;
        count3 = i % n;
        color1 = tailColour(*CurrentPins[size_t(count1)]);
        color2 = tailColour(*CurrentPins[size_t(count2)]);
        color3 = tailColour(*CurrentPins[size_t(count3)]);
        if (!PartLooks::sameColour(color1, color2) || !PartLooks::sameColour(color2, color3)) continue;
        for (int position : {count1, count2, count3}) {
            // The newest pin is the target and stays; the others fly into it.
            if (position == lastObjectindex) continue;
            if (auto* merge = CurrentPins[size_t(position)]->getComponent<InfiniteModePinAnimation>())
                startSequence(merge->MoveFromTo(target));
            leaving.insert(position);
        }
        // One point per matching run, so four equal neighbours among five or more pins hold two
        // runs and score 2.
        if (InfiniteLevelScoreHandler* score = InfiniteLevelScoreHandler::_instance.get()) score->Addscore(1);
    }
    // Erased from the highest position down, because each removal shifts the later entries. The
    // set holds a position once even if it matched in two runs.
    for (auto it = leaving.rbegin(); it != leaving.rend(); ++it)
        if (*it < int(angles.size())) angles.erase(angles.begin() + *it);
}

void InfiniteWheelHandler::HitAnimation() {
    // Up to the bounce height; OnEndAnimation then brings the body back to 0.
    WheelBounce::springBody(*this, WheelBounce::kHeight)
        .onComplete(&InfiniteWheelHandler::OnEndAnimation, *this);
}

void InfiniteWheelHandler::OnEndAnimation() {
    WheelBounce::springBody(*this, 0.f);
}

pw::Sequence InfiniteWheelHandler::WheelHitEffect() {
    // The landed pin runs this: it holds the parts, not the wheel.
    const std::vector<ObjectRef> parts = _Parts;
    for (const ObjectRef& part : parts)
        if (part) PartLooks::setLook(*part, PartLooks::Look::Flash);
    co_await pw::WaitForSeconds{0.02f};
    for (const ObjectRef& part : parts)
        if (part) PartLooks::setLook(*part, PartLooks::resting(false));
}

bool InfiniteWheelHandler::IsPointerOverUIObject() const {
    const pw::ui::UiSystem* ui = pw::ui::UiSystem::find();
    return ui && ui->pointerOverUi();
}

void InfiniteWheelHandler::describe(nlohmann::json& out) const {
    out["angle"] = transform().localEulerAngles().y;
    out["angularSpeed"] = angularSpeed();
    out["stage"] = CurrentLevel;
    // May still include pins that were destroyed since the last comparison, as Compareangles is
    // what clears them out.
    out["pins"] = CurrentPins.size();
    out["queue"] = CurrentColors.size();
    out["reviveUsed"] = HasReviveUsed;
    out["pinWaiting"] = waitingPin() != nullptr;
}
