#pragma once
// A textured (or plain) rectangle filling its RectTransform, tinted by its
// colour. Without a texture it draws white × colour.

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <memory>

namespace pw::ui {

class Image : public Behaviour<Image, Graphic> {
  public:
    ElementKind elementKind() const override { return ElementKind::Image; }
    std::shared_ptr<Texture> texture;
    /// Draws the texture at its own aspect, centred and as large as fits.
    bool preserveAspect = false;
    /// Nine-slice borders (left, bottom, right, top) in texture pixels: the
    /// corners are drawn unstretched, that many canvas units big, and only
    /// the edges and the middle stretch. All 0 stretches the whole texture.
    glm::vec4 border{0};

    /// The drawn rectangle inside `rect` (equal to it unless preserveAspect).
    Rect drawnArea(const Rect& rect) const;
    /// Sizes the RectTransform (if any) to the texture's pixels.
    void setNativeSize();

    /// Adds "color" and, when the texture came from a file, "texture": its path.
    void describe(nlohmann::json& out) const override;
};

}  // namespace pw::ui
