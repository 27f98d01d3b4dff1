#pragma once
// Clips what its object's children draw, and where they can be hit, to its
// rectangle (a paged view's viewport hides the pages beside the current one).
// Clipping is exact for unrotated elements; a rotated element under a mask
// is drawn whole while it overlaps the mask.

#include "engine/ui/Element.h"

namespace pw::ui {

class RectMask : public Behaviour<RectMask, Element> {
  public:
    ElementKind elementKind() const override { return ElementKind::Mask; }
};

}  // namespace pw::ui
