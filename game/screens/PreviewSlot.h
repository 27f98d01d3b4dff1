#pragma once
// PreviewSlot: on a UI element, it keeps a 3D object (a look's preview)
// drawn over that element whatever the window's shape: the object stands
// `Distance` units in front of the main camera under the element's centre,
// scaled so that `Height` of its own units fill the element's height, or
// less when its `Width` would overflow the element's width. With
// `FaceCamera` it is also turned to the camera (its x to the right of the
// screen, y up), so that what it holds is seen from the front.
// Worked out again only when the element or the screen changes.
#include "engine/object/World.h"

#include <glm/vec4.hpp>

class PreviewSlot : public pw::Behaviour<PreviewSlot> {
  public:
    pw::Handle<pw::GameObject> Target;
    float Distance = 8;
    float Height = 1;
    float Width = 1;
    bool FaceCamera = false;

    void onEnable() override;
    void lateUpdate() override;

  private:
    void place();
    glm::vec4 placedFor_{-1};
};
