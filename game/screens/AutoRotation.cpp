/*
 * Applies one fixed turn per update, fetching the transform first if start() has not cached it.
 */
#include "game/screens/AutoRotation.h"

void AutoRotation::update() {
    if (!mTransform) mTransform = &transform();
    mTransform->rotate({Xpeed, Yspeed, Zspeed}, pw::Space::Self);
}
