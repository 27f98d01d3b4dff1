#pragma once
// The shop's button images of the looks: what StorePageHandler.AssignPinSprites
// and AssignWheelSprites show. Here the pin id is the pin number itself.

#include "engine/ui/Image.h"

namespace StoreSprites {

/// Head and tail images of pin `pinid` (entry pinid − 1): coloured head and
/// blue tail when unlocked, grey head and grey-white tail when not.
void AssignPinSprites(int pinid, pw::ui::Image* head, pw::ui::Image* tail, bool HasUnLocked);
/// "Wheels/Wheel" + id when unlocked, "Wheels/Grey" when not.
void AssignWheelSprites(int Wheelid, pw::ui::Image* wheel, bool HasUnLocked);

}  // namespace StoreSprites
