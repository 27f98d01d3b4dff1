/*
 * Turns a look's number and lock state into texture paths through the catalogue, then loads them
 * into the button images it is given.
 */
#include "game/meta/StoreSprites.h"

#include "engine/render/Assets.h"
#include "game/meta/Catalogue.h"
#include "game/meta/PinLooks.h"

namespace StoreSprites {

void AssignPinSprites(int pinid, pw::ui::Image* head, pw::ui::Image* tail, bool HasUnLocked) {
    const auto images = Catalogue::ChooseShopPinImages(currentPinHeadTailCombinations(), pinid, HasUnLocked);
    // An id without a combination leaves both images showing what they had.
    if (!images) return;
    if (head) head->texture = pw::Assets::texture(images->head);
    if (tail) tail->texture = pw::Assets::texture(images->tail);
}

void AssignWheelSprites(int Wheelid, pw::ui::Image* wheel, bool HasUnLocked) {
    if (wheel) wheel->texture = pw::Assets::texture(Catalogue::ChooseShopWheelImage(Wheelid, HasUnLocked));
}

}  // namespace StoreSprites
