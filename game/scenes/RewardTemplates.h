#pragma once
// The templates of what a won level gives and shows in the scene: the
// treasure box on the wheel, the two reward items that come out of it (the
// painting part, element 0, and the diamond, element 1), the fireworks, the
// word of praise that pops up during play, and the knives that spin and fly
// off when the player goes on to the next level.
//
// The box is a picture facing the camera: its up axis runs up the screen
// and its forward axis away from the camera. The reward item comes out into
// its child "ItemHolder", scaled to a quarter unit, so that the item's rise
// and forward move (in the holder's units) stay within the view the camera
// has of the box.
#include "engine/object/World.h"

#include <vector>

namespace playscene {

struct RewardTemplates {
    pw::GameObject* treasureBox = nullptr;
    /// Element 0 the painting part ("PaintItem"), element 1 the diamond.
    std::vector<pw::GameObject*> treasureItems;
    std::vector<pw::GameObject*> fireworks;
    pw::GameObject* rewardTextPopUp = nullptr;
    pw::GameObject* animatedKnives = nullptr;
};
RewardTemplates buildRewardTemplates(pw::World& world);

}  // namespace playscene
