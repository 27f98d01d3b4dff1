#pragma once
// Horizontal and vertical layout groups: each places its active children in
// sibling order along its axis (left to right, top to bottom) inside its
// rectangle less the padding, `spacing` apart, the block aligned by
// childAlignment. Inactive children take no room. Children keep their own
// sizes unless the group controls them: on the cross axis a controlled child
// gets the inner size; on the main axis it gets its share when children are
// force-expanded (then the free room is split evenly between them).
//
// The UiSystem lays out every enabled group once a frame, after the late
// updates and before drawing (and layoutNow() does it at once); a disabled
// group leaves its children where it last put them.

#include "engine/ui/Element.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace pw::ui {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Element {
  public:
    ElementKind elementKind() const override { return ElementKind::Layout; }
    Padding padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool controlChildWidth = false, controlChildHeight = false;
    bool childForceExpandWidth = false, childForceExpandHeight = false;
    /// Children take room by their scaled size.
    bool useChildScale = false;

    /// Places the children now.
    void apply();
    /// Room the children need, padding included (canvas units).
    glm::vec2 preferredSize() const;
    /// The children laid out: active, with a RectTransform, in sibling order.
    std::vector<RectTransform*> layoutChildren() const;

  protected:
    /// 0 lays out along x, 1 along y.
    virtual int axis() const = 0;

  private:
    /// layoutChildren() into a list kept for the next pass.
    const std::vector<RectTransform*>& gatherChildren() const;
    mutable std::vector<RectTransform*> children_;
    std::vector<glm::vec2> sizes_;
};

class HorizontalLayoutGroup : public Behaviour<HorizontalLayoutGroup, LayoutGroup> {
  protected:
    int axis() const override { return 0; }
};

class VerticalLayoutGroup : public Behaviour<VerticalLayoutGroup, LayoutGroup> {
  protected:
    int axis() const override { return 1; }
};

}  // namespace pw::ui
