/*
 * Runs the treasure box through spin, settling and reward. update drives the spin and rise, then
 * hands over to MoveDownAnimation, which ends in RewardGeneration; that spawns the item DrawReward
 * picks and leaves the rest to the item's own handler. _CanRotate and ReverseTimer keep update
 * from starting the settling twice.
 */
#include "game/meta/TreasureBoxAnimator.h"

#include "engine/render/Animator.h"
#include "game/core/Keys.h"
#include "game/core/SavedState.h"
#include "game/meta/TreasureItemHandler.h"
#include "game/play/GameManager.h"
#include "game/screens/FixedRotation.h"

#include <glm/common.hpp>

namespace {

constexpr float kSpinTime = 1.1f;
constexpr float kSpinDegreesPerSecond = 20.f;  // per frame, times the seconds spun so far
constexpr float kSettledHeight = 0.3f;
constexpr int kPaintingPart = 0;
constexpr int kDiamond = 1;
constexpr int kLastPainting = 6;

}  // namespace

void TreasureBoxAnimator::start() {
    _CanRotate = true;
    // The box kept facing the camera while it rode the wheel; now it spins.
    if (auto* keep = getComponent<FixedRotation>()) keep->setEnabled(false);
}

void TreasureBoxAnimator::update() {
    if (!_CanRotate || ReverseTimer) return;
    TempTimer += pw::Time::smoothDeltaTime();
    // The step per frame grows with the time spun: 10 degrees at 0.5 s, 22 at 1.1 s.
    transform().rotate({0, TempTimer * kSpinDegreesPerSecond, 0});
    if (TempTimer <= kSpinTime) {
        transform().translate({0, pw::Time::deltaTime(), 0});
        return;
    }
    // Facing the camera again as it did on the wheel, and kept so.
    if (auto* keep = getComponent<FixedRotation>()) {
        transform().setRotation(keep->rotation);
        keep->setEnabled(true);
    }
    startSequence(MoveDownAnimation(0.5f, 0));
    _CanRotate = false;
}

pw::Sequence TreasureBoxAnimator::MoveDownAnimation(float Timer, float /*Offset*/) {
    ReverseTimer = true;
    float elapsed = 0;
    while (elapsed < Timer) {
        const glm::vec3 p = transform().localPosition();
        // Each step mixes from the present height, not the starting one, and the pull toward 0.3
        // strengthens as elapsed / Timer nears 1. x and z stay as they are.
        transform().setLocalPosition(glm::mix(p, glm::vec3(p.x, kSettledHeight, p.z), elapsed / Timer));
        elapsed += pw::Time::deltaTime();
        co_await pw::NextFrame{};
    }
    _CanRotate = false;
    RewardGeneration();
}

int TreasureBoxAnimator::DrawReward() {
    const int cycle = SavedState::get(Keys::ProbabilityOfItems);
    // Saved values 0 to 3 give a diamond and move on by one; 4 falls through, resets to 0 and
    // gives the fifth draw its painting part.
    if (cycle <= 3) {
        SavedState::set(Keys::ProbabilityOfItems, cycle + 1);
        return kDiamond;
    }
    SavedState::set(Keys::ProbabilityOfItems, 0);
    return SavedState::get(Keys::Frame(kLastPainting)) == 1 ? kDiamond : kPaintingPart;
}

void TreasureBoxAnimator::RewardGeneration() {
    if (auto* animator = getComponent<pw::Animator>()) animator->setEnabled(true);
    const int choice = DrawReward();
    GameManager* gm = GameManager::Instance.get();
    if (!gm || int(gm->TreasureItems.size()) <= choice || !gm->TreasureItems[size_t(choice)]) return;
    pw::GameObject& item = pw::World::current().instantiate(*gm->TreasureItems[size_t(choice)]);
    pw::Transform* holder = transform().find("ItemHolder");
    item.transform().setParent(holder ? holder : &transform(), false);
    item.transform().setLocalPosition(glm::vec3(0));
    Reward = pw::Handle<pw::GameObject>(&item);
    // The handler finds the box through its parent, so the item is attached before this.
    if (auto* handler = item.getComponent<TreasureItemHandler>()) handler->setEnabled(true);
}
