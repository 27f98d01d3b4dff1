/*
 * Slides its object for 0.15 s, about 1.05 units at the default Pos, then destroys it.
 */
#include "game/screens/MoveToPos.h"

void MoveToPos::start() {
    pw::World::current().destroy(gameObject(), 0.15f);
}

void MoveToPos::update() {
    transform().translate(Pos * 7.f * pw::Time::deltaTime(), pw::Space::Self);
}
