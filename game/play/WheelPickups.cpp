// The pickups and the treasure box of a wheel: coins and the power-up on
// ring parts, the box on the top body layer.
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Random.h"
#include "game/core/Names.h"
#include "game/core/WheelTemplates.h"
#include "game/play/GameManager.h"
#include "game/play/PartLooks.h"
#include "game/play/WheelController.h"

#include <algorithm>

using pw::GameObject;
using pw::World;

namespace {

// Parenting comes first because the three local values are measured from the new parent. Any
// offset, turn or scale the object had before, such as that of a power-up moved from another part,
// is overwritten.
void place(GameObject& object, pw::Transform& parent, glm::vec3 position) {
    object.transform().setParent(&parent, false);
    object.transform().setLocalPosition(position);
    object.transform().setLocalRotation({1, 0, 0, 0});
    object.transform().setLocalScale(glm::vec3(1));
}

// Matches by address and erases the first match only; a part that is not listed leaves the list as
// it was.
void removePart(std::vector<WheelController::ObjectRef>& list, const GameObject* part) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& h) { return h.get() == part; });
    if (it != list.end()) list.erase(it);
}

}  // namespace

int WheelController::ProbabilityOfCoins() const {
    return pickupCount(int(_Parts.size()));
}

void WheelController::RandomNumberwithOutRepeating(int TotalNumbers, int Length) {
    RandNumber.clear();
    if (TotalNumbers <= 0) return;
    TotalNumbers = std::min(TotalNumbers, Length - 1);  // only 1 to Length - 1 can be drawn
    for (int i = 0; i < TotalNumbers; ++i) {
        int value;
        // Redraws until the value is new, which ends only because of the cap above: with Length 12
        // there are 11 values, so a request for 15 yields 11. Index 0 is never drawn, so that part
        // gets no pickup here.
        do {
            value = pw::Random::range(1, Length);
        } while (std::find(RandNumber.begin(), RandNumber.end(), value) != RandNumber.end());
        RandNumber.push_back(value);
        Rand = value;
    }
}

void WheelController::CoinsGeneration() {
    CoinsCount = 0;
    RandNumber.clear();
    CoinHolders.clear();
    for (const ObjectRef& part : _Parts) {
        GameObject* holder = part ? GetChildWithName(*part, kCoinHolderName) : nullptr;
        // A missing holder is still stored, as an empty handle, so that an index into _Parts also
        // fits CoinHolders.
        CoinHolders.push_back(ObjectRef(holder));
    }
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    const int n = int(_Parts.size());
    int t = ProbabilityOfCoins();
    RandomNumberwithOutRepeating(t, n);
    // The cap can make the draw shorter than the request, so the loops below go by what was really
    // drawn.
    t = int(RandNumber.size());
    if ((n == 12 || n == 16) && gm->PowerUp && t > 0) {
        // CoinsCount doubles as the cursor into RandNumber. With 12 parts and a draw of 7, 2, 9,
        // the power-up takes part 7, t drops to 2, and the coins take parts 2 and 9.
        const int index = RandNumber[size_t(CoinsCount)];
        if (GameObject* holder = CoinHolders[size_t(index)].get()) {
            GameObject& p = World::current().instantiate(*gm->PowerUp);
            place(p, holder->transform(), {0, 0, 0.05f});
            powerup = ObjectRef(&p);
        }
        // Leaving the list keeps ChangePositionOfPowerUp from choosing a part that was given a
        // pickup.
        removePart(UnallocatedParts, _Parts[size_t(index)].get());
        ++CoinsCount;
        --t;
    }
    for (int i = 0; i < t && gm->Coin; ++i) {
        const int index = RandNumber[size_t(CoinsCount)];
        if (GameObject* holder = CoinHolders[size_t(index)].get()) {
            GameObject& coin = World::current().instantiate(*gm->Coin);
            place(coin, holder->transform(), {0, 0, 0});
        }
        removePart(UnallocatedParts, _Parts[size_t(index)].get());
        ++CoinsCount;
    }
}

void WheelController::placeTreasureBox() {
    GameManager* gm = GameManager::Instance.get();
    // A box the template already supplied is kept, and none is added beside it.
    if (_Treasure || !gm || !gm->TreasureBox || Wheels.empty() || !Wheels.back()) return;
    GameObject& box = World::current().instantiate(*gm->TreasureBox);
    place(box, Wheels.back()->transform(), {0, 0.2f, 0});
    _Treasure = ObjectRef(&box);
}

void WheelController::RewardGeneration() {
    GameManager* gm = GameManager::Instance.get();
    // The box goes even when no item can take its place; the item otherwise appears at the same
    // spot on the top layer.
    if (_Treasure) World::current().destroy(*_Treasure);
    if (!gm || gm->TreasureItems.empty() || !gm->TreasureItems.front() || Wheels.empty() || !Wheels.back())
        return;
    GameObject& item = World::current().instantiate(*gm->TreasureItems.front());
    place(item, Wheels.back()->transform(), {0, 0.2f, 0});
}

void WheelController::ChangePositionOfPowerUp() {
    GameManager* gm = GameManager::Instance.get();
    if (!powerup || UnallocatedParts.empty()) return;
    if (auto* animator = powerup->getComponent<pw::Animator>()) animator->setEnabled(false);
    if (gm && gm->PowerUpMat)
        if (auto* r = powerup->getComponent<pw::MeshRenderer>()) r->setMaterial(gm->PowerUpMat);
    GameObject* part = UnallocatedParts[size_t(pw::Random::range(0, int(UnallocatedParts.size())))].get();
    GameObject* holder = part ? GetChildWithName(*part, kCoinHolderName) : nullptr;
    if (holder) place(*powerup, holder->transform(), {0, 0, 0.05f});
}
