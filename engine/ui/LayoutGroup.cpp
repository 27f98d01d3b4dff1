/*
 * Places child rectangles one after another along a main axis by writing their sizeDelta and
 * anchored position. preferredSize and apply both start from gatherChildren and childSize, so they
 * count the same children at the same sizes. The axis number indexes the glm vectors, which lets
 * one code path serve rows and columns. The child and size lists are members refilled on later
 * calls, so a gathered reference is good only until the next gather.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/object/GameObject.h"

#include <algorithm>

namespace pw::ui {

namespace {

// Follows the size rule of childPlacement: anchors 0 and 1 with sizeDelta -20 in a 300-wide parent
// give 280. The abs keeps a mirrored child (negative scale) from taking negative room.
glm::vec2 childSize(const RectTransform& child, glm::vec2 parentSize, bool useScale) {
    glm::vec2 size = (child.anchorMax - child.anchorMin) * parentSize + child.sizeDelta;
    if (useScale) size *= glm::abs(glm::vec2(child.transform().localScale()));
    return size;
}

}  // namespace

const std::vector<RectTransform*>& LayoutGroup::gatherChildren() const {
    children_.clear();
    for (Transform* t : transform().children()) {
        GameObject& g = t->gameObject();
        if (!g.activeSelf() || g.isBeingDestroyed()) continue;
        if (auto* rt = g.getComponent<RectTransform>()) children_.push_back(rt);
    }
    return children_;
}

// Returns a copy, so the caller's list survives later layout passes.
std::vector<RectTransform*> LayoutGroup::layoutChildren() const {
    return gatherChildren();
}

glm::vec2 LayoutGroup::preferredSize() const {
    const int main = axis(), cross = 1 - axis();
    glm::vec2 size{padding.left + padding.right, padding.top + padding.bottom};
    const auto& children = gatherChildren();
    if (children.empty()) return size;
    // Stretched children are measured against the group's current size, so the result depends on
    // it for them.
    const glm::vec2 parentSize = placementOf(gameObject()).local.size();
    float along = 0, across = 0;
    for (const RectTransform* c : children) {
        const glm::vec2 s = childSize(*c, parentSize, useChildScale);
        along += s[main];
        across = std::max(across, s[cross]);
    }
    // The early return for no children matters here: size() is unsigned, and 0 - 1 would wrap.
    along += spacing * float(children.size() - 1);
    size[main] += along;
    size[cross] += across;
    return size;
}

void LayoutGroup::apply() {
    const auto& children = gatherChildren();
    if (children.empty()) return;
    const int main = axis(), cross = 1 - axis();
    const Placement self = placementOf(gameObject());
    // The inner rectangle, in this element's local space.
    const Rect inner{self.local.min + glm::vec2(padding.left, padding.bottom),
                     self.local.max - glm::vec2(padding.right, padding.top)};
    // Padding wider than the rectangle would give a negative inner size; it counts as zero
    // instead.
    const glm::vec2 innerSize = glm::max(inner.size(), glm::vec2(0));
    const bool expandMain = main == 0 ? childForceExpandWidth : childForceExpandHeight;
    const bool controlMain = main == 0 ? controlChildWidth : controlChildHeight;
    const bool controlCross = cross == 0 ? controlChildWidth : controlChildHeight;

    std::vector<glm::vec2>& sizes = sizes_;
    sizes.clear();
    float total = 0;
    for (RectTransform* c : children) {
        sizes.push_back(childSize(*c, self.local.size(), useChildScale));
        total += sizes.back()[main];
    }
    total += spacing * float(children.size() - 1);
    // Negative when the children overflow. Then no share is given, and a centred block with free =
    // -40 starts at -20, sticking out equally at both ends.
    const float free = innerSize[main] - total;
    const float share = expandMain && free > 0 ? free / float(children.size()) : 0;

    // Alignment as fractions: 0 = start (left / top), 0.5 = centre, 1 = end.
    const int a = int(childAlignment);
    // The enum value is read as a cell of a 3×3 grid, row by row: 5 gives column 1 (right) and row
    // 0.5 (middle). Reordering TextAnchor would break this.
    const float column = float(a % 3) * 0.5f, row = float(a / 3) * 0.5f;
    const float alongAlign = main == 0 ? column : row;
    const float acrossAlign = cross == 0 ? column : row;
    // With expansion the shares already use up the free room, so the block starts at the edge.
    float offset = expandMain && free > 0 ? 0 : free * alongAlign;

    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform& c = *children[i];
        const glm::vec2 scale =
            useChildScale ? glm::abs(glm::vec2(c.transform().localScale())) : glm::vec2(1);
        glm::vec2 size = sizes[i];
        const float slot = size[main] + share;
        if (controlMain && expandMain) size[main] = slot;
        if (controlCross) size[cross] = innerSize[cross];
        // Set the unscaled size the group decided on.
        const glm::vec2 unscaled = size / glm::max(scale, glm::vec2(1e-6f));
        // Only sizeDelta may change, as the anchors' span is fixed. Adding the difference between
        // wanted and current size gives the wanted size whatever the anchors are.
        const glm::vec2 current = childSize(c, self.local.size(), false);
        if (controlMain && expandMain) c.sizeDelta[main] += unscaled[main] - current[main];
        if (controlCross) c.sizeDelta[cross] += unscaled[cross] - current[cross];

        // The child's (scaled) box in this element's local space; the main
        // axis runs left to right or top to bottom.
        glm::vec2 boxMin{0};
        // Non-zero only when the child is smaller than its slot: 50 in a slot of 80, centred,
        // moves by 15.
        const float withinSlot = (slot - size[main]) * alongAlign;
        if (main == 0)
            boxMin.x = inner.min.x + offset + withinSlot;
        else
            boxMin.y = inner.max.y - offset - withinSlot - size[main];
        const float crossFree = innerSize[cross] - size[cross];
        if (cross == 0)
            boxMin.x = inner.min.x + crossFree * acrossAlign;
        else
            boxMin.y = inner.max.y - crossFree * acrossAlign - size[cross];
        offset += slot + spacing;

        // Where that puts the pivot, and so the anchored position.
        const glm::vec2 parentSize = self.local.size();
        const glm::vec2 aMin = self.local.min + c.anchorMin * parentSize;
        const glm::vec2 aMax = self.local.min + c.anchorMax * parentSize;
        // Reverses childPlacement: the pivot lands at the anchor reference plus the anchored
        // position, so subtracting the reference from the wanted pivot gives that position.
        const glm::vec2 pivotAt = boxMin + c.pivot * size;
        c.setAnchoredPosition(pivotAt - glm::mix(aMin, aMax, c.pivot));
    }
}

}  // namespace pw::ui
