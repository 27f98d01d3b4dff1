/*
 * Fills a pin's two head and tail image pairs with textures. Starting passes on the saved pin
 * number less one; the assignment turns that into mesh ids, then into image paths that depend on
 * the active scene and the loaded wheel, if there is one.
 */
#include "game/meta/pinIndicator.h"

#include "engine/object/World.h"
#include "engine/render/Assets.h"
#include "game/core/GameLevelState.h"
#include "game/core/Keys.h"
#include "game/core/SavedState.h"
#include "game/meta/Catalogue.h"
#include "game/meta/PinLooks.h"

namespace {

void show(const pw::Handle<pw::ui::Image>& image, const std::string& path) {
    if (pw::ui::Image* i = image.get()) i->texture = pw::Assets::texture(path);
}

}  // namespace

void pinIndicator::start() {
    AssignPinSprites(SavedState::get(Keys::CurrentSelectedPinNumber) - 1);
}

// An id without mesh ids changes nothing. Without a second head the second pair keeps its old
// images; tail2 is read on the strength of head2 alone, so both must be set together.
void pinIndicator::AssignPinSprites(int pinid) {
    const auto ids = Catalogue::LookUpMeshIds(currentPinHeadTailCombinations(), pinid);
    if (!ids) return;
    CurrentSelectedMeshIds = *ids;
    const WheelProprties* loaded =
        GameLevelState::wheelProprties ? &*GameLevelState::wheelProprties : nullptr;
    const Catalogue::PinCounterImages images = Catalogue::ChoosePinCounterImages(
        CurrentSelectedMeshIds, pw::World::current().activeSceneName(), loaded);
    show(_PinHead1, images.head1);
    show(_Pintail1, images.tail1);
    if (!images.head2) return;
    Headpath = *images.head2;
    Tailpath = *images.tail2;
    show(_PinHead2, Headpath);
    show(_Pintail2, Tailpath);
}
