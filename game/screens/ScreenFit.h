#pragma once
// Shrinks a pop-up's content to fit a short window: its object is scaled so
// that `Height` canvas units (the content's full height, title to buttons)
// fit the canvas with `Margin` above and below; never grown past 1. On a
// portrait window nothing changes; on a landscape one the card, its title
// and its buttons shrink together and keep clear of the play screen's top row.
// Worked out again only when the canvas changes size.
#include "engine/object/World.h"

#include <glm/vec2.hpp>

class ScreenFit : public pw::Behaviour<ScreenFit> {
  public:
    float Height = 640;
    float Margin = 96;

    void onEnable() override { fit(); }
    void lateUpdate() override { fit(); }

  private:
    void fit();
    glm::vec2 fittedTo_{0};
};
