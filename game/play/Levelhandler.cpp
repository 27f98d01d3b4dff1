/*
 * Runs one attempt at a level as a chain of wheels, from loading the definition to the hand-over
 * to LevelSuccess. GenerateWheelsWithDelay is the hub: start() enters it for the first wheel and
 * WheelGeneration for a later one, and it compares currentSubLevel with maxSubLevel to choose
 * between building a wheel and ending the level. WheelCreation raises currentSubLevel as its last
 * change, so the value is the zero-based index of the wheel while it is being built and the number
 * of wheels built afterwards. Pins come from PinGeneration and leave through releasePin, on a tap
 * or from the AutoHit loop. _GameOverHappend and _hasPowerupEnabled both shut out player input.
 */
#include "game/play/Levelhandler.h"

#include "engine/physics/Collider.h"
#include "engine/platform/base/Log.h"
#include "engine/render/Animator.h"
#include "engine/time/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "game/core/GameLevelState.h"
#include "game/core/Keys.h"
#include "game/core/LevelProgress.h"
#include "game/core/Names.h"
#include "game/core/Prefs.h"
#include "game/core/SavedState.h"
#include "game/core/WheelTemplates.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayHandler.h"
#include "game/play/PartLooks.h"
#include "game/play/PinHandler.h"
#include "game/play/RingPart.h"
#include "game/play/WheelController.h"
#include "game/screens/AspectRatioHandler.h"
#include "game/screens/ItweenTransistion.h"
#include "game/screens/LevelfailedHandler.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>

using pw::GameObject;
using pw::World;

namespace {

/// The background tint while the auto-hit power-up runs.
constexpr glm::vec4 kPowerUpTint{0xF0 / 255.f, 0x72 / 255.f, 0x55 / 255.f, 1.f};
constexpr glm::vec4 kWhite{1, 1, 1, 1};

/// The heads-up display's image on `object`, for tints.
pw::Colorable* imageOf(GameObject* object) {
    // A missing object and an object without a Colorable both give nullptr, so callers need one
    // check only.
    return object ? object->getComponent<pw::Colorable>() : nullptr;
}

/// A tap throws only below the screen height ÷ 1.3, a tap on the line not:
/// compared as 13 y < 10 h, exactly, where a float quotient would round.
bool belowThrowLine(float y, float screenHeight) {
    // On a screen 1300 high the line is at 1000: y = 999 gives 12987 < 13000 and throws, y = 1000
    // gives 13000 < 13000 and does not.
    return 13.0 * double(y) < 10.0 * double(screenHeight);
}

}  // namespace

void Levelhandler::awake() {
    // The main menu makes the progress at least level 1; a play scene started
    // on its own (a fresh data folder, the bot) does the same, or it would
    // look for a level 0.
    Prefs::OnInitialize();
    Loaded<LevelData> loaded = LevelProgress::ChooseAndLoadLevel();
    _levelData = std::move(loaded.value);
    // Reads _levelData, not loaded.value, which has just been moved from. A definition that loads
    // without errors but lists no wheels counts as unusable too.
    levelUsable_ = loaded.ok() && !_levelData._WheelProprties.empty();
    if (!levelUsable_) {
        pw::log::error("level {} cannot be played: its definition is missing, broken or has no wheels",
                       GameLevelState::currentLevel);
        const bool missing = std::any_of(loaded.errors.begin(), loaded.errors.end(), [](const DefinitionError& e) {
            // Tests for a prefix of the loader's message, so this text has to match the loader's
            // wording; otherwise a missing file would be reported as a damaged one.
            return e.found.rfind("no readable file", 0) == 0;
        });
        unusableReason_ = loaded.ok() ? "It has no wheels." : missing ? "Its file is missing." : "Its file is damaged.";
    }
    _Instance = pw::Handle<Levelhandler>(this);
}

void Levelhandler::LoadData() {
    LevelProgress::LoadData(_levelData);
}

int Levelhandler::GetRandomLevel() {
    return LevelProgress::GetRandomLevel();
}

void Levelhandler::start() {
    // Decided in awake(). Returning here leaves WheelArray untouched and starts no wheel sequence,
    // while the game-over flag makes update() ignore taps and the power-up key.
    if (!levelUsable_) {
        // Nothing to play: the attempt ends at once instead of waiting for a
        // wheel that never comes, and the failed card says why.
        _GameOverHappend = true;
        TellUnplayable();
        return;
    }
    LoadData();
    // Spreads the level's wheels over at most four steps, one for each rise of a layer: the first
    // four wheels open a step each, later ones are dealt round again from step 0. Six wheels give
    // {2, 2, 1, 1}; the entries always add up to maxSubLevel.
    WheelArray.clear();
    for (int i = 0; i < GameLevelState::maxSubLevel; ++i) {
        if (i <= 3)
            WheelArray.push_back(1);
        else
            ++WheelArray[size_t(i % 4)];
    }
    startSequence(GenerateWheelsWithDelay(0.1f));
    if (GamePlayHandler* hud = GamePlayHandler::Instance.get()) hud->StageIndicators();
}

// Each link may be absent (display, hint, manager, screen, its handler); that part is then skipped
// without an error.
void Levelhandler::TellUnplayable() {
    if (GamePlayHandler* hud = GamePlayHandler::Instance.get(); hud && hud->TutorialText)
        hud->TutorialText->setActive(false);
    GameManager* gm = GameManager::Instance.get();
    GameObject* screen = gm ? gm->_GameScreens.Levelfailed.get() : nullptr;
    if (auto* failed = screen ? screen->getComponent<LevelfailedHandler>() : nullptr)
        failed->ShowUnplayable(fmt::format("Level {}", GameLevelState::currentLevel), unusableReason_);
}

// Counts cleared wheels against the current step of WheelArray and raises the next layer when the
// step is full. With {2, 2, 1, 1} and both counters at 0, the calls at currentSubLevel 1 to 6
// raise layers at 2, 4, 5 and 6. The call at 0 counts nothing, as no wheel has been cleared yet.
void Levelhandler::MoveWheels() {
    if (WheelArray.empty()) return;
    // Once the last step is full arryIndex equals the size of the array, so the index is held at
    // the last entry.
    _arrayIndexValue = WheelArray[size_t(std::min<int>(arryIndex, int(WheelArray.size()) - 1))];
    if (GameLevelState::currentSubLevel != 0) {
        ++tempValue;
        if (tempValue == _arrayIndexValue) {
            ++arryIndex;
            startSequence(wheelAnimator(arryIndex, 0.5f));
            tempValue = 0;
        }
    }
}

// MoveWheels comes before the wait so that a layer already rises on the old wheel while the new
// one is still pending.
pw::Sequence Levelhandler::GenerateWheelsWithDelay(float Delay) {
    MoveWheels();
    co_await pw::WaitForSeconds{Delay};
    if (GameLevelState::currentSubLevel < GameLevelState::maxSubLevel) {
        startSequence(WheelCreation());
    } else {
        // The level's progress keys (the next level reached, the outcome and
        // both counters) are saved together or not at all.
        SavedState::Together together;
        // The key is worked out before LevelSuccess, which advances the progress. Finishing level
        // 7 unlocks level 8.
        SavedState::set(Keys::UnLockLevel(GameLevelState::currentLevel + 1), 1);
        ClosePinColumn();
        LevelSuccess();
    }
}

// Also used by LevelFailedPopUp. It only raises the flag that lets the holder's transition run;
// without such an object nothing happens.
void Levelhandler::ClosePinColumn() {
    if (GameObject* holder = World::current().find("PinsHolder"))
        if (auto* closing = holder->getComponent<ItweenTransistion>()) closing->_CanTransistionsHappen = true;
}

// Raises layer `id` to height 0.275. The wheel is fetched anew each frame, because the 0.5 s rise
// outlasts the 0.25 s delay after which WheelCreation replaces the wheel.
pw::Sequence Levelhandler::wheelAnimator(int id, float time) {
    float elapsed = 0;
    while (elapsed < time) {
        WheelController* wheel = WheelController::Instance.get();
        if (wheel && id < int(wheel->Wheels.size()) && wheel->Wheels[size_t(id)]) {
            WheelController::showLayer(*wheel->Wheels[size_t(id)]);
            pw::Transform& layer = wheel->Wheels[size_t(id)]->transform();
            const glm::vec3 p = layer.localPosition();
            // Blends from the present height, not from the starting one, so the rise is faster
            // than linear: from 0, factors 0.1 and 0.2 give 0.0275 and then 0.077. x and z stay as
            // they are.
            layer.setLocalPosition(glm::mix(p, glm::vec3(p.x, 0.275f, p.z), elapsed / time));
        }
        elapsed += pw::Time::deltaTime();
        co_await pw::NextFrame{};
    }
}

pw::Sequence Levelhandler::WheelCreation() {
    LoadData();
    GameManager* gm = GameManager::Instance.get();
    const WheelProprties& def = *GameLevelState::wheelProprties;
    const int entry =
        chooseWheelTemplate(def.CurrentWheelId, !def.Colours.empty(), PartLooks::selectedWheelLook());
    // Without a usable template the sequence ends before anything is changed: no wheel is spawned
    // and currentSubLevel keeps its value.
    if (!gm || entry < 0 || entry >= int(gm->Wheels.size()) || !gm->Wheels[size_t(entry)]) {
        pw::log::error("level {} wheel {}: no wheel template for kind {}", GameLevelState::currentLevel,
                       GameLevelState::currentSubLevel, def.CurrentWheelId);
        co_return;
    }
    GameObject& wheel = World::current().instantiate(*gm->Wheels[size_t(entry)]);
    CurrentWheel = ObjectRef(&wheel);
    if (gm->RingHolder) wheel.transform().setParent(&gm->RingHolder->transform(), true);
    wheel.transform().setLocalScale(glm::vec3(1));
    // A fresh wheel starts with its layers as in the template, so those raised during earlier
    // wheels are set in place at once. With arryIndex 2 these are layers 1 and 2; layer 0 is never
    // touched here.
    if (auto* controller = wheel.getComponent<WheelController>())
        for (int i = 0; i < arryIndex && i + 1 < int(controller->Wheels.size()); ++i)
            if (GameObject* layer = controller->Wheels[size_t(i + 1)].get()) {
                layer->transform().setLocalPosition({0, 0.275f, 0});
                WheelController::showLayer(*layer);
            }
    // The list keeps each stacked wheel in order of creation. StackWheelsGeneration finds the
    // previous wheel in it, and CameraZoom drops the wheels from it at the end of the level.
    if (_levelData.IsWheelStacked) _StackWheels.push_back(CurrentWheel);
    if (GameLevelState::currentSubLevel != 0) {
        // A stacked level keeps the old wheel inside the new one; otherwise it is destroyed. Child
        // 0 of the holder is taken to be the old wheel, which relies on the new one, parented
        // above, coming after it.
        if (_levelData.IsWheelStacked)
            StackWheelsGeneration();
        else if (gm->RingHolder && gm->RingHolder->transform().childCount() > 0)
            World::current().destroy(gm->RingHolder->transform().child(0)->gameObject());
        if (GamePlayHandler* hud = GamePlayHandler::Instance.get(); hud && hud->PinsIndiacatorHolder)
            for (pw::Transform* c : hud->PinsIndiacatorHolder->transform().children())
                World::current().destroy(c->gameObject());
    }
    PinCount = 0;
    // Has to stay after StackWheelsGeneration, which takes currentSubLevel - 1 as the index of the
    // previous wheel. For the second wheel that is 1 - 1 = 0, the first entry.
    ++GameLevelState::currentSubLevel;
    co_await pw::NextFrame{};
}

// Turns the previous wheel into a small passive core of the current one: it is hung under the new
// wheel's child 0 and stripped of its ring parts, layers, controller and animator, then shrunk and
// moved into place.
void Levelhandler::StackWheelsGeneration() {
    const int index = GameLevelState::currentSubLevel - 1;
    if (index < 0 || index >= int(_StackWheels.size()) || !_StackWheels[size_t(index)] || !CurrentWheel)
        return;
    GameObject& previous = *_StackWheels[size_t(index)];
    World& world = World::current();
    if (auto* ratio = previous.getComponent<AspectRatioHandler>()) world.destroyImmediate(*ratio);
    if (CurrentWheel->transform().childCount() > 0)
        previous.transform().setParent(CurrentWheel->transform().child(0), true);
    // The controller is the only way to the parts and layers here, so it is destroyed last.
    if (auto* controller = previous.getComponent<WheelController>()) {
        for (const auto& part : controller->_Parts) {
            if (!part) continue;
            if (auto* ring = part->getComponent<RingPart>()) world.destroyImmediate(*ring);
            for (pw::Transform* c : part->transform().children()) world.destroy(c->gameObject());
        }
        if (!controller->Wheels.empty() && controller->Wheels[0] &&
            controller->Wheels[0]->transform().parent()) {
            pw::Transform* layers = controller->Wheels[0]->transform().parent();
            // If the layers hang directly under the wheel, their parent is the wheel itself and
            // must not be destroyed.
            if (layers != &previous.transform()) world.destroy(layers->gameObject());
        }
        world.destroyImmediate(*controller);
    }
    if (previous.transform().childCount() > 0) {
        GameObject& body = previous.transform().child(0)->gameObject();
        // The animator goes before the body is centred, so that it can't move the body away again.
        if (auto* animator = body.getComponent<pw::Animator>()) world.destroyImmediate(*animator);
        body.transform().setLocalPosition({0, 0, 0});
    }
    const bool skull = PartLooks::skullLookSelected();
    pw::tweens()
        .moveTo(pw::Handle<GameObject>(&previous), pw::TweenAxis::Y, skull ? -0.275f : -0.075f, 0.25f)
        .ease(pw::Ease::spring);
    // The scale is local and wheels nest in each other, so it multiplies: with the skull look a
    // wheel two back stands at 0.75 × 0.75 = 0.5625, leaving aside any scale of the bodies
    // between.
    previous.transform().setLocalScale(glm::vec3(skull ? 0.75f : 0.1538461f));
}

// Moves on to the next wheel, or to the level's end after the last. Clearing the flag is what
// stops the AutoHit loop, so the power-up lasts for one wheel at most.
void Levelhandler::WheelGeneration() {
    _hasPowerupEnabled = false;
    // AutoHit keeps no handle to the effect it spawns, so the aura is looked up by its name.
    if (GameObject* aura = World::current().find("MagicAuraYellow(Clone)")) World::current().destroy(*aura);
    startSequence(GenerateWheelsWithDelay(0.25f));
    if (GamePlayHandler* hud = GamePlayHandler::Instance.get()) startSequence(ColorModifier(hud->bg, kWhite));
}

// Goes by the parent's name alone, so a thrown pin still under the launch point counts as well.
// Callers that want to throw must also check that its PinHandler is disabled.
GameObject* Levelhandler::waitingPin() const {
    GameObject* pin = _Temppin.get();
    if (!pin || !pin->transform().parent()) return nullptr;
    return pin->transform().parent()->gameObject().name() == kGenerationPointName ? pin : nullptr;
}

void Levelhandler::PinGeneration() {
    GameManager* gm = GameManager::Instance.get();
    if (!gm || !gm->PinGenerationPOint || !gm->pin) return;
    World& world = World::current();
    pw::Transform& launch = gm->PinGenerationPOint->transform();
    // The launch point holds one pin at a time; a leftover goes before the new one is placed.
    if (launch.childCount() > 0) world.destroy(launch.child(0)->gameObject());
    GameObject& pin = world.instantiate(*gm->pin, &launch);
    pin.transform().setLocalPosition({0, 0, 0});
    pin.transform().setLocalRotation({1, 0, 0, 0});
    _Temppin = ObjectRef(&pin);

    const auto& def = GameLevelState::wheelProprties;
    // On a wheel without colours the pin keeps the look of its template.
    if (!def || def->Colours.empty()) return;
    WheelController* wheel = WheelController::Instance.get();
    if (!wheel || wheel->_EXistingColors.empty()) return;
    // Drawn from the wheel's own list, not from the definition's Colours. The upper bound is
    // exclusive: three colours give an index of 0 to 2.
    PartLooks::paintPin(pin, wheel->_EXistingColors[size_t(pw::Random::range(0, int(wheel->_EXistingColors.size())))]);
}

void Levelhandler::releasePin(GameObject& pin) {
    if (GamePlayHandler* hud = GamePlayHandler::Instance.get(); hud && hud->TutorialText)
        hud->TutorialText->setActive(false);
    // Enabling the PinHandler is the throw itself. Both callers first check that it is disabled,
    // so a pin is released only once.
    if (auto* handler = pin.getComponent<PinHandler>()) handler->setEnabled(true);
    SavedState::set(Keys::FirstTimeTutorial, 1);
}

void Levelhandler::update() {
    const pw::Input& input = World::current().input();
    // Only a press or the key can do anything, so the UI hit test waits for one.
    if (!input.pointerPressed() && !input.keyPressed(pw::Key::Digit1)) return;
    GameManager* gm = GameManager::Instance.get();
    // Besides blocking taps, the power-up flag keeps the key from starting a second AutoHit loop
    // beside the first.
    if ((gm && gm->IsPointerOverUIObject()) || _GameOverHappend || _hasPowerupEnabled) return;
    if (input.pointerPressed() && belowThrowLine(input.pointerPosition().y, input.screenSize().y))
        if (GameObject* pin = waitingPin()) {
            if (auto* handler = pin->getComponent<PinHandler>(); handler && !handler->enabled())
                releasePin(*pin);
        }
    if (input.keyPressed(pw::Key::Digit1)) startSequence(AutoHit());
}

// Clears the way, then throws each pin as soon as it waits at the launch point, until
// WheelGeneration clears the flag.
pw::Sequence Levelhandler::AutoHit() {
    pw::Handle<Levelhandler> self(this);
    World& world = World::current();
    ObstaclesFallDown();
    // The pins already in play lose their colliders so thrown pins pass them.
    // The pin at the launch point (waiting, or thrown and not yet landed)
    // keeps its own: without it, it would fly through the wheel for ever and
    // the power-up would never place another.
    const GameManager* gm = GameManager::Instance.get();
    const GameObject* launch = gm ? gm->PinGenerationPOint.get() : nullptr;
    for (GameObject* pin : world.findAllWithTag(kPinTag)) {
        if (launch && pin->transform().parent() == &launch->transform()) continue;
        // Removed at once, inactive children included, so that no old collider is left when the
        // loop below releases its first pin.
        for (pw::Collider* c : pin->getComponentsInChildren<pw::Collider>(true)) world.destroyImmediate(*c);
    }
    if (GameManager* gm = GameManager::Instance.get(); gm && gm->AutoHitEffect)
        world.instantiate(*gm->AutoHitEffect);
    if (GamePlayHandler* hud = GamePlayHandler::Instance.get())
        startSequence(ColorModifier(hud->bg, kPowerUpTint));
    _hasPowerupEnabled = true;
    // The handler may be destroyed while the sequence is suspended, so after each wait `self` is
    // tested before a member is read.
    while (self && self->_hasPowerupEnabled) {
        if (GameObject* pin = self->waitingPin())
            if (auto* handler = pin->getComponent<PinHandler>(); handler && !handler->enabled())
                self->releasePin(*pin);
        co_await pw::NextFrame{};
    }
}

// Fades from the colour at the start to `_Color` over one second. The image is looked up again
// each frame and the fade ends quietly once it is gone.
pw::Sequence Levelhandler::ColorModifier(ObjectRef gameobj, glm::vec4 _Color) {
    pw::Colorable* image = imageOf(gameobj.get());
    if (!image) co_return;
    const glm::vec4 start = image->color();
    float elapsed = 0;
    const float total = 1;
    while (elapsed < total) {
        elapsed += pw::Time::deltaTime();
        if (!(image = imageOf(gameobj.get()))) co_return;
        // The cap makes the fade end exactly on the target: a step from 0.99 to 1.01 s blends with
        // 1, not 1.01.
        image->setColor(glm::mix(start, _Color, std::min(elapsed / total, 1.f)));
        co_await pw::NextFrame{};
    }
}

void Levelhandler::describe(nlohmann::json& out) const {
    out["level"] = GameLevelState::currentLevel;
    out["subLevel"] = GameLevelState::currentSubLevel;
    out["maxSubLevel"] = GameLevelState::maxSubLevel;
    out["pinSubCount"] = GameLevelState::pinSubCount;
    out["PinCount"] = PinCount;
    out["gameOver"] = _GameOverHappend;
    out["powerUp"] = _hasPowerupEnabled;
    // Stays true while a thrown pin is still under the launch point, as waitingPin() does not look
    // at whether it has been released.
    out["pinWaiting"] = waitingPin() != nullptr;
}
