/*
 * Carries a pin from its launch impulse to its verdict. The first contact, or a flight that meets
 * nothing, sets _Collided; onContact then picks a rule from the current wheel's definition, and
 * HitRules::takesPin decides between a landing and the GameOver sequence. A landing attaches the
 * pin, updates score, wheel lists and HUD, collects a pickup and asks Levelhandler for the next
 * pin or, once the wheel is done, the next wheel. GameLevelState::pinSubCount is shared with
 * WheelController, which adds its pre-placed pins to it.
 */
#include "game/play/PinHandler.h"

#include "engine/audio/Audio.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/base/Log.h"
#include "engine/render/Assets.h"
#include "engine/time/Random.h"
#include "engine/ui/Text.h"
#include "game/core/GameLevelState.h"
#include "game/core/Keys.h"
#include "game/core/Names.h"
#include "game/core/SavedState.h"
#include "game/core/WheelTemplates.h"
#include "game/meta/PinMeshHandler.h"
#include "game/play/CoinAnimation.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayHandler.h"
#include "game/play/HitRules.h"
#include "game/play/Levelhandler.h"
#include "game/play/PartLooks.h"
#include "game/play/RingPart.h"
#include "game/play/WheelController.h"
#include "game/screens/AspectRatioHandler.h"
#include "game/screens/AudioHandler.h"
#include "game/screens/MoveToPos.h"

#include <algorithm>
#include <charconv>
#include <cmath>

using pw::GameObject;
using pw::World;

namespace {

using HitRules::powerUpRunning;

const WheelProprties& definition() { return HitRules::currentWheel(); }

void sendIndicatorAway(GameObject* indicator) {
    if (!indicator || indicator->transform().childCount() < 2) return;
    if (auto* move = indicator->transform().child(1)->gameObject().getComponent<MoveToPos>())
        move->setEnabled(true);
}

/// A landed pin, a child of `part`, slid along its own axis until its tip
/// meets the rim: it struck the part's flat outer face, which stands a little
/// outside the round rim away from the part's middle. Worked in the part's
/// frame, whose wheel axis lies behind it at its local position's distance.
void seatTipOnRim(pw::Transform& pin, const GameObject& part) {
    const auto* face = part.getComponent<pw::BoxCollider>();
    const auto* body = pin.gameObject().getComponent<pw::BoxCollider>();
    if (!face || !body) return;
    const glm::vec3 axis = -part.transform().localPosition();
    // The face's middle touches the rim, so its distance from the axis is the radius: a part at
    // local (0, 0, 2) with a centred face box 0.4 deep gives 2 + 0.2 = 2.2.
    const float rim = glm::length(axis) + face->center.z + face->size.z / 2;
    const glm::vec3 along = pin.localRotation() * glm::vec3(0, 0, 1);
    const glm::vec3 tip =
        pin.localPosition() + along * ((body->center.z + body->size.z / 2) * pin.localScale().z);
    // The slide solves |v + s·d| = rim for s in the x-z plane; the smaller root is the first
    // crossing. With rim 2.2, v = (0.6, 2.2) and d = (0, -1), outside is 0.36, vd is -2.2 and disc
    // is 4.48, so the slide is 2.2 - 2.117 = 0.083.
    const glm::vec2 v(tip.x - axis.x, tip.z - axis.z), d(along.x, along.z);
    const float vd = glm::dot(v, d), dd = glm::dot(d, d);
    const float outside = glm::dot(v, v) - rim * rim;
    if (outside <= 0 || dd < 1e-6f) return;
    const float disc = vd * vd - dd * outside;
    if (disc < 0) return;  // a glancing line that never meets the rim
    const float slide = (-vd - std::sqrt(disc)) / dd;
    if (slide > 0) pin.setLocalPosition(pin.localPosition() + along * slide);
}

void showHits(int hits) {
    GamePlayHandler* hud = GamePlayHandler::Instance.get();
    if (!hud || !hud->TotalHitsText) return;
    if (auto* text = hud->TotalHitsText->getComponent<pw::ui::Text>())
        text->setText(std::to_string(hits) + "/" + std::to_string(definition().PinHitCount));
}

}  // namespace

// ---- Throw and contact dispatch ------------------------------------------------

void PinHandler::playClip(int id) {
    AudioHandler::Get().PlayClips(id);
}

// The body has to stop being kinematic before the impulse, since a kinematic body does not answer
// to forces. The impulse is divided by the mass: Speed 10 on a mass of 2 starts the pin at 5 units
// per second.
void PinHandler::onEnable() {
    auto* body = getComponent<pw::RigidBody>();
    if (!body) return;
    body->isKinematic = false;
    body->addForce(transform().forward() * Speed, pw::ForceMode::Impulse);
}

// A kinematic pin is still waiting for its throw, so it is not timed. Setting _Collided before the
// sequence starts keeps a late contact from judging the pin again; the contact built here names no
// other object, so GameOver places no hit effect.
void PinHandler::fixedUpdate() {
    const auto* body = getComponent<pw::RigidBody>();
    if (_Collided || !body || body->isKinematic) return;
    if (World::current().activeSceneName() == "InfiniteMode") return;
    flight_ += pw::Time::fixedDeltaTime();
    if (flight_ < kLongestFlight && !flewPastTheWheel()) return;
    pw::log::warn("a thrown pin met nothing in {:.2f} s; it fails", flight_);
    _Collided = true;
    pw::Contact missed;
    missed.point = transform().position();
    startSequence(GameOver(missed));
}

// Projects the offset from the wheel's centre on the flight direction: flying along +z at a wheel
// in the origin, z = -3 gives -3 and z = 0.2 gives 0.2, which counts as past. Without a wheel the
// time limit alone applies.
bool PinHandler::flewPastTheWheel() const {
    const WheelController* wheel = WheelController::Instance.get();
    if (!wheel) return false;
    return glm::dot(transform().position() - wheel->transform().position(), transform().forward()) > 0;
}

// Setting _Collided first means a pin touching two parts at once is judged by one contact. Colours
// outrank the hit count: a wheel with both a palette and a PinHitCount of 5 follows the coloured
// rule.
void PinHandler::onContact(const pw::Contact& contact) {
    if (_Collided) return;
    _Collided = true;
    // Endless mode judges its pins by its own wheel.
    if (World::current().activeSceneName() == kInfiniteModeSceneName) {
        InfiniteWheelCollison(contact);
        return;
    }
    const WheelProprties& def = definition();
    if (!def.Colours.empty())
        ColoredpinCollision(contact);
    else if (def.PinHitCount <= 0)
        NormalPinCollison(contact);
    else
        PinHitCountCollision(contact);
}

// The three rules differ only in what takes a pin (HitRules) and in which
// landing follows.
void PinHandler::NormalPinCollison(const pw::Contact& c) {
    if (c.other && HitRules::takesPin(*c.other, gameObject(), definition()))
        OnCollisionHit(c);
    else
        startSequence(GameOver(c));
}

void PinHandler::ColoredpinCollision(const pw::Contact& c) { NormalPinCollison(c); }

void PinHandler::PinHitCountCollision(const pw::Contact& c) {
    if (c.other && HitRules::takesPin(*c.other, gameObject(), definition()))
        OnPinHitCollision(c);
    else
        startSequence(GameOver(c));
}

// ---- Landings --------------------------------------------------------------------

void PinHandler::OnCollisionHit(const pw::Contact& c) {
    World& world = World::current();
    GameObject& part = *c.other;
    // Kept as a handle because NextWheelGeneration may clear the wheel, and the part with it,
    // before the last step looks at the part again.
    pw::Handle<GameObject> partRef(&part);
    GamePlayHandler* hud = GamePlayHandler::Instance.get();
    Levelhandler* lh = Levelhandler::_Instance.get();
    const WheelProprties& def = definition();
    // Read once, since collectPickup can start AutoHit partway through, and the score, the
    // colliders and the bounce must all follow one answer.
    const bool powerUp = powerUpRunning();

    if (lh) ++lh->PinCount;
    removeLook();
    if (hud && !powerUp) hud->Addscore(hud->ScoreMultiplier);
    stickInto(part, c);
    // Has to be set before HitEffect ends, which reads it after the flash to choose the look the
    // part settles into.
    if (auto* ring = part.getComponent<RingPart>()) ring->_HasCollided = true;

    WheelController* hitWheel = part.getComponentInParent<WheelController>();
    if (hitWheel) {
        auto& waiting = hitWheel->_EXistingWheels;
        auto it =
            std::find_if(waiting.begin(), waiting.end(), [&](const auto& h) { return h.get() == &part; });
        if (it != waiting.end()) waiting.erase(it);
    }
    if (!def.Colours.empty()) {
        if (hitWheel) {
            const glm::vec4 colour = PartLooks::colourOf(part);
            auto& colours = hitWheel->_EXistingColors;
            // Drops one matching entry, not all: the list has an entry per part, so a landing on
            // red turns {red, blue, red} into {blue, red}.
            auto it = std::find_if(colours.begin(), colours.end(),
                                   [&](glm::vec4 x) { return PartLooks::sameColour(x, colour); });
            if (it != colours.end()) colours.erase(it);
        }
        // Groups are numbered from 1 by name, so a group called 7 uses entry 6 of the indicators.
        // A name that starts with letters leaves 0 and sends none away.
        int group = 0;
        if (pw::Transform* g = part.transform().parent()) {
            const std::string& name = g->gameObject().name();
            std::from_chars(name.data(), name.data() + name.size(), group);
        }
        if (hud && group >= 1 && group <= int(hud->_pinIndiactors.size()))
            sendIndicatorAway(hud->_pinIndiactors[size_t(group - 1)].get());
    }
    PartLooks::setLook(part, PartLooks::resting(true));
    if (WheelController* wheel = WheelController::Instance.get()) startSequence(wheel->HitEffect(partRef));
    if (auto* body = getComponent<pw::RigidBody>()) world.destroyImmediate(*body);
    // While the power-up runs, pins pass through pins: those that land now
    // lose their colliders like those already in the wheel when it began.
    // Kept, they would sweep round at the power-up's spin and bat away
    // nearly every later pin before it reaches the last free parts.
    if (powerUp)
        for (pw::Collider* collider : gameObject().getComponentsInChildren<pw::Collider>(true))
            world.destroyImmediate(*collider);
    if (!powerUp)
        if (WheelController* wheel = WheelController::Instance.get()) wheel->HitAnimation();
    collectPickup(part);
    // Without colours the indicators go in order, so the front one is sent off and erased. The
    // coloured branch above keeps the list whole, because erasing an entry would shift the
    // positions its group numbers refer to.
    if (def.Colours.empty() && hud && !hud->_pinIndiactors.empty()) {
        sendIndicatorAway(hud->_pinIndiactors.front().get());
        hud->_pinIndiactors.erase(hud->_pinIndiactors.begin());
    }
    if (auto* ratio = getComponent<AspectRatioHandler>()) world.destroyImmediate(*ratio);
    NextWheelGeneration();
    if (def.CurrentWheelId >= kFirstRemovingKind && partRef)
        if (pw::Transform* group = partRef->transform().parent(); group && group->childCount() > 0)
            world.destroy(group->child(0)->gameObject());
}

void PinHandler::stickInto(GameObject& part, const pw::Contact& c) {
    transform().setParent(&part.transform(), true);
    glm::vec3 local = transform().localPosition();
    transform().setLocalPosition({local.x, 0, local.z});
    // Seating reads the pin's collider at full scale, and halving keeps the tip in place, so this
    // order leaves a half-size pin still touching the rim.
    seatTipOnRim(transform(), part);
    if (definition().hasObstacles()) HalveAboutTip(transform());
    GameManager* gm = GameManager::Instance.get();
    if (gm && gm->pinhitBlue)
        World::current().instantiate(*gm->pinhitBlue, c.point, glm::quat(1, 0, 0, 0), &part.transform());
}

void PinHandler::removeLook() {
    if (auto* look = getComponent<PinMeshHandler>()) World::current().destroyImmediate(*look);
}

// A coin is looked for first, so a part holding both pickups gives the coin and keeps the
// power-up. Clip 2 is for a part with neither.
void PinHandler::collectPickup(GameObject& part) {
    if (GameObject* coin = GetChildWithName(part, kCoinPath)) {
        playClip(1);
        coin->transform().setParent(nullptr, true);
        // The coin carries its own flight, so clearing the wheel (which removes
        // this pin) does not cut it short.
        if (auto* flight = coin->getComponent<CoinAnimation>())
            flight->startSequence(flight->AnimateCoin());
        else
            World::current().destroy(*coin);
    } else if (GameObject* power = GetChildWithName(part, kPowerUpPath)) {
        World::current().destroy(*power);
        if (Levelhandler* lh = Levelhandler::_Instance.get()) startSequence(lh->AutoHit());
    } else {
        playClip(2);
    }
}

// Counts the landing, then compares with the wheel's parts: on 12 parts the 11th pin asks for
// another and the 12th clears the wheel. Pre-placed pins are already in the count. With no wheel
// the level moves on as if cleared.
void PinHandler::NextWheelGeneration() {
    ++GameLevelState::pinSubCount;
    if (GameManager* gm = GameManager::Instance.get()) {
        // The reward text comes on the landing after the interval is filled: an interval of 4
        // counts 1 to 4 over four landings, and the fifth shows the text and restarts from 0.
        if (gm->RewardCount < gm->_RewardTextIntervals) {
            ++gm->RewardCount;
        } else {
            if (gm->RewardTextPopUp) {
                GameObject& popup = World::current().instantiate(*gm->RewardTextPopUp);
                if (popup.transform().childCount() > 0) {
                    pw::Transform& label = *popup.transform().child(0);
                    const glm::vec3 p = label.localPosition();
                    label.setLocalPosition({pw::Random::value() < 0.5f ? -150.f : 150.f, 0, p.z});
                }
            }
            gm->RewardCount = 0;
        }
    }
    WheelController* wheel = WheelController::Instance.get();
    if (wheel && GameLevelState::pinSubCount < int(wheel->_Parts.size())) {
        if (Levelhandler* lh = Levelhandler::_Instance.get()) lh->PinGeneration();
    } else {
        WheelCleared();
    }
}

void PinHandler::WheelCleared() {
    World& world = World::current();
    Levelhandler* lh = Levelhandler::_Instance.get();
    if (lh) lh->MoveWheelparts();
    if (GameManager* gm = GameManager::Instance.get()) {
        if (gm->ExpandingEffect)
            world.instantiate(*gm->ExpandingEffect, glm::vec3(0),
                              gm->ExpandingEffect->transform().rotation());
        if (gm->MagicPillarEffect)
            world.instantiate(*gm->MagicPillarEffect, glm::vec3(0),
                              gm->MagicPillarEffect->transform().rotation());
    }
    // Zeroed before the next wheel is asked for, since that wheel's pre-placed pins add to this
    // count.
    GameLevelState::pinSubCount = 0;
    if (lh) lh->WheelGeneration();
}

// Progress is kept on the wheel, and no part is marked as taken: with a PinHitCount of 10,
// landings one to nine each ask for another pin and the tenth calls WheelCleared.
void PinHandler::OnPinHitCollision(const pw::Contact& c) {
    World& world = World::current();
    GameObject& part = *c.other;
    GamePlayHandler* hud = GamePlayHandler::Instance.get();
    Levelhandler* lh = Levelhandler::_Instance.get();
    WheelController* wheel = WheelController::Instance.get();
    const WheelProprties& def = definition();

    if (lh) ++lh->PinCount;
    if (auto* body = getComponent<pw::RigidBody>()) world.destroyImmediate(*body);
    if (!powerUpRunning()) {
        if (wheel) wheel->HitAnimation();
        if (hud) hud->Addscore(hud->ScoreMultiplier);
    }
    stickInto(part, c);
    removeLook();
    if (auto* ratio = getComponent<AspectRatioHandler>()) world.destroyImmediate(*ratio);
    collectPickup(part);
    if (!wheel) return;
    ++wheel->_WheelPinHitCount;
    showHits(wheel->_WheelPinHitCount);
    startSequence(wheel->WheelCentreHitEffect());
    if (wheel->_WheelPinHitCount >= def.PinHitCount)
        WheelCleared();
    else if (lh)
        lh->PinGeneration();
}

// ---- Failure ---------------------------------------------------------------------

pw::Sequence PinHandler::GameOver(pw::Contact collision) {
    World& world = World::current();
    GameManager* gm = GameManager::Instance.get();
    GamePlayHandler* hud = GamePlayHandler::Instance.get();
    playClip(2);
    if (hud) hud->ScoreMultiplier = 1;
    if (gm && gm->PinHitRed && collision.other)
        world.instantiate(*gm->PinHitRed, collision.point, glm::quat(1, 0, 0, 0),
                          &collision.other->transform());
    removeLook();
    bounceAway(collision);

    Levelhandler* lh = Levelhandler::_Instance.get();
    if (powerUpRunning()) {
        world.destroy(gameObject());
        if (lh) lh->PinGeneration();
        co_return;
    }
    if (!hud) co_return;
    auto heart = [&](int index) -> pw::Handle<GameObject> {
        if (!hud->HeartsNormal || index < 0 || index >= hud->HeartsNormal->transform().childCount())
            return {};
        return pw::Handle<GameObject>(&hud->HeartsNormal->transform().child(index)->gameObject());
    };
    // PlayerHearts counts hearts lost. Starting from 0, the first failure makes it 1 and takes
    // heart 3 - 1 = 2, the second takes heart 1, and the third finds 2 here, takes heart 0 and
    // goes on to the revive or the end.
    if (hud->PlayerHearts < 2) {
        ++hud->PlayerHearts;
        startSequence(hud->MoveUpAnimation(heart(3 - hud->PlayerHearts)));
        if (lh) lh->PinGeneration();
        co_return;
    }
    startSequence(hud->MoveUpAnimation(heart(0)));
    WheelController* wheel = WheelController::Instance.get();
    // Rounds down, so 13 parts need a count of 6 for the revive. On the revive path pinSubCount is
    // left as it is, keeping the progress made; the final failure resets it.
    const int half = wheel ? int(wheel->_Parts.size()) / 2 : 0;
    if (gm && !gm->HasReviveUsed && GameLevelState::pinSubCount >= half) {
        if (wheel) wheel->setEnabled(false);
        co_await pw::NextFrame{};
        if (GameManager* manager = GameManager::Instance.get(); manager && manager->_GameScreens.Revive)
            manager->_GameScreens.Revive->setActive(true);
    } else {
        if (lh) lh->Levelfailed();
        SavedState::set(Keys::GameOver, 1);
        GameLevelState::pinSubCount = 0;
    }
}

void PinHandler::bounceAway(const pw::Contact& collision) {
    World& world = World::current();
    for (pw::BoxCollider* box : gameObject().getComponentsInChildren<pw::BoxCollider>(true))
        world.destroyImmediate(*box);
    transform().setParent(nullptr, true);
    transform().setLocalScale(transform().localScale() / 1.5f);
    auto* body = getComponent<pw::RigidBody>();
    if (!body) return;
    // The contact comes before the physics has answered it: what the pin
    // struck stops it there, as a pin glancing off steel would.
    body->setVelocity(glm::vec3(0));
    // Held in the plane of play, free to turn, and knocked back down the
    // screen the way it came.
    body->freezePosition = kAcrossPlay;
    body->freezeRotation = glm::bvec3(false);
    body->addForce(-transform().forward() * kBounceImpulse, pw::ForceMode::Impulse);
    // It tumbles the way the struck surface was moving across it (a turning
    // wheel, an obstacle on its ring); straight on, one way.
    const glm::vec3 along = transform().forward();
    const glm::vec3 struck = -collision.relativeVelocity;
    // Taking out the motion along the flight leaves the motion across it. Flying along +z with
    // struck = (2, 0, -10), sideways is (2, 0, 0) and right is (1, 0, 0), so the spin is +9; an x
    // of -2 gives -9, and no sideways motion gives +9.
    const glm::vec3 sideways = struck - along * glm::dot(struck, along);
    const glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), along);
    const float turn = glm::dot(sideways, right) < 0 ? -1.f : 1.f;
    body->setAngularVelocity(glm::vec3(0, turn * kBounceSpin, 0));
}

void PinHandler::Revive() {
    if (_RevivePinObject)
        if (auto* c = _RevivePinObject->getComponent<pw::Colorable>()) c->setColor(PreviousColor);
    World::current().destroy(gameObject());
}

// Subtracting the rounded-up number of turns leaves a value above -360 and at most 0, and a
// negative one gains a turn: 370 becomes -350, then 10; -30 becomes 330; 360 becomes 0.
float PinHandler::Clamp0360(float eulerAngles) {
    float a = eulerAngles - 360.f * std::ceil(eulerAngles / 360.f);
    if (a < 0) a += 360.f;
    return a;
}

void PinHandler::HalveAboutTip(pw::Transform& pin) {
    float reach = 0;
    if (const auto* box = pin.gameObject().getComponent<pw::BoxCollider>())
        reach = box->center.z + box->size.z / 2;
    // In the parent's space: the tip's offset from the origin halves with the scale.
    const glm::vec3 scale = pin.localScale();
    const glm::vec3 tipOffset = pin.localRotation() * glm::vec3(0, 0, reach * scale.z);
    // With reach 1, scale 1 and the pin at 0, the tip is at 1; moving 0.5 forward and halving the
    // scale puts it at 0.5 + 0.5 = 1 again.
    pin.setLocalPosition(pin.localPosition() + tipOffset * 0.5f);
    pin.setLocalScale(scale * 0.5f);
}

GameObject* PinHandler::GetChildWithName(GameObject& obj, std::string_view name) {
    pw::Transform* t = obj.transform().find(name);
    return t ? &t->gameObject() : nullptr;
}
