/*
 * Carries the reward from the open box to the reward screen and, for a diamond, on to the counter.
 * start opens the box and runs TreasureAnim, which starts MoveForward and has the box hidden
 * shortly after; AnimateDiamond then sets the flag that lets update fly the item. credited_ is
 * shared by update and onDestroy so that a diamond counts once, whichever comes first.
 */
#include "game/meta/TreasureItemHandler.h"

#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Random.h"
#include "game/core/Keys.h"
#include "game/core/Names.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayHandler.h"
#include "game/screens/IconTarget.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>


using pw::GameObject;
using pw::World;

namespace {

constexpr glm::vec3 kRisen{0, 0.75f, 0};
constexpr glm::vec3 kDiamondShown{0, 1.5f, 1};
constexpr float kDiamondScale = 2.f;
constexpr float kPaintingScale = 4.f;
constexpr float kFlightSpeed = 25.f;
constexpr float kFlightScale = 0.4f;
constexpr float kOnCounter = 0.1f;

GameManager::GameScreens* screens() {
    GameManager* gm = GameManager::Instance.get();
    return gm ? &gm->_GameScreens : nullptr;
}

/// Shows or hides the object's own look, whichever kind it has.
void showLook(GameObject& object, bool on) {
    if (auto* mesh = object.getComponent<pw::MeshRenderer>()) mesh->setEnabled(on);
    if (auto* sprite = object.getComponent<pw::SpriteRenderer>()) sprite->setEnabled(on);
}

}  // namespace

// Looks for the name in the whole scene, not on this object, so the answer depends on what the
// scene holds at the moment of the call.
bool TreasureItemHandler::isPaintingPart() const {
    return World::current().find("PaintItem(Clone)") != nullptr;
}

void TreasureItemHandler::onEnable() {
    // The box has just given it: from now on it counts.
    diamond_ = !isPaintingPart();
}

// Goes to the topmost ancestor, so it works whether the item hangs under ItemHolder or directly
// under the box. This is the box only while the box itself has no parent; an item without a parent
// gives null.
pw::Transform* TreasureItemHandler::box() const {
    pw::Transform* box = transform().parent();
    return box ? &box->root() : nullptr;
}

void TreasureItemHandler::start() {
    if (pw::Transform* b = box())
        if (auto* animator = b->gameObject().getComponent<pw::Animator>()) animator->setTrigger("TreasureOpen");
    if (GameObject* icon = World::current().find(kDiamondIconName)) _DiamondHolder = pw::Handle<GameObject>(icon);
    startSequence(TreasureAnim(0.15f));
}

pw::Sequence TreasureItemHandler::TreasureAnim(float time) {
    co_await pw::WaitForSeconds{time};
    float elapsed = 0;
    while (elapsed < time) {
        transform().setLocalPosition(glm::mix(transform().localPosition(), kRisen, elapsed / time));
        elapsed += pw::Time::deltaTime();
        co_await pw::NextFrame{};
    }
    startSequence(MoveForward(0.15f));
    // Falls within MoveForward's 0.15 s, so the box vanishes while the item is still coming
    // forward.
    invoke(&TreasureItemHandler::OnDisableTreasure, 0.1f);
}

void TreasureItemHandler::OnDisableTreasure() {
    pw::Transform* b = box();
    if (!b) return;
    // Only the box's look is switched off: deactivating the box itself would take the item, its
    // descendant, with it. Of its first two children, one that holds the item stays active for the
    // same reason.
    showLook(b->gameObject(), false);
    for (int i = 0; i < 2 && i < b->childCount(); ++i)
        if (!transform().isChildOf(*b->child(i))) b->child(i)->gameObject().setActive(false);
}

pw::Sequence TreasureItemHandler::MoveForward(float time) {
    const bool painting = isPaintingPart();
    const glm::vec3 place = painting ? glm::vec3(0) : kDiamondShown;
    const glm::vec3 size(painting ? kPaintingScale : kDiamondScale);
    float elapsed = 0;
    while (elapsed < time) {
        const float k = elapsed / time;
        transform().setLocalPosition(glm::mix(transform().localPosition(), place, k));
        transform().setLocalScale(glm::mix(transform().localScale(), size, k));
        elapsed += pw::Time::deltaTime();
        co_await pw::NextFrame{};
    }
    if (GameManager::GameScreens* s = screens(); s && s->Reward) s->Reward->setActive(true);
    // The 0.2 s waits run even without fireworks, so a diamond leaves about 2.1 s after the reward
    // screen opens: 3 × 0.2 + 1.5.
    for (const glm::vec3& at : _FireWorksPos) {
        co_await pw::WaitForSeconds{0.2f};
        GameManager* gm = GameManager::Instance.get();
        if (!gm || gm->_FireWorks.empty()) continue;
        const auto& firework = gm->_FireWorks[size_t(pw::Random::range(0, int(gm->_FireWorks.size())))];
        if (firework) World::current().instantiate(*firework, at, glm::quat(1, 0, 0, 0));
    }
    if (!painting) invoke(&TreasureItemHandler::AnimateDiamond, 1.5f);
}

void TreasureItemHandler::AnimateDiamond() {
    if (auto* item = World::current().findObjectOfType<TreasureItemHandler>()) item->_CanMovetoDiamondHolder = true;
    if (GameObject* sparkle = World::current().find("ItemSparkleGreen")) World::current().destroy(*sparkle);
    if (GameManager::GameScreens* s = screens(); s && s->Reward) s->Reward->setActive(false);
}

void TreasureItemHandler::update() {
    if (!_CanMovetoDiamondHolder) return;
    const glm::vec3 at = transform().position();
    const std::optional<glm::vec3> counter = iconPointNear(kDiamondIconName, at);
    // Without a counter icon the flight is skipped and the diamond is credited at once.
    if (counter && glm::distance(*counter, at) > kOnCounter) {
        const float dt = pw::Time::deltaTime();
        transform().setLocalScale(glm::mix(transform().localScale(), glm::vec3(kFlightScale), 10 * dt));
        transform().setPosition(moveTowards(at, *counter, kFlightSpeed * dt));
        return;
    }
    // update keeps coming here until the item is destroyed 0.3 s later; the flag stops a second
    // credit and a second call.
    if (!credited_) {
        credit();
        invoke(&TreasureItemHandler::EnableLevelSuccess, 0.3f);
    }
    showLook(gameObject(), false);
}

void TreasureItemHandler::credit() {
    credited_ = true;
    GamePlayHandler* hud = GamePlayHandler::Instance.get();
    countOneMore(Keys::TotalDiamonds, hud ? hud->DiamondsText.get() : nullptr, _DiamondHolder.get());
}

void TreasureItemHandler::EnableLevelSuccess() {
    if (GameManager::GameScreens* s = screens(); s && s->LevelSuccess) s->LevelSuccess->setActive(true);
    World::current().destroy(gameObject());
}

// Also runs after EnableLevelSuccess destroys the item, when credited_ is already set and nothing
// is added.
void TreasureItemHandler::onDestroy() {
    // Only the diamond is counted here: a painting part is saved the moment it appears.
    if (diamond_ && !credited_) credit();
}
