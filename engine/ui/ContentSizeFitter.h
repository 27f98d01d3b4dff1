#pragma once
// Sizes its RectTransform to its content: the room its layout group asks for
// when the object has an enabled one, else its Text's size, else the extent
// of its active children. Each axis fits or is left alone. Runs with the
// layout pass of the UiSystem (children before parents); disabling the
// component keeps the last size.

#include "engine/ui/Element.h"

#include <glm/vec2.hpp>

namespace pw::ui {

enum class FitMode { Unconstrained, PreferredSize };

class ContentSizeFitter : public Behaviour<ContentSizeFitter, Element> {
  public:
    ElementKind elementKind() const override { return ElementKind::Fitter; }
    FitMode horizontalFit = FitMode::PreferredSize;
    FitMode verticalFit = FitMode::PreferredSize;

    /// The content's size in canvas units.
    glm::vec2 contentSize() const;
    /// Fits now.
    void apply();
};

}  // namespace pw::ui
