/*
 * Measures an object's content and resizes its RectTransform to match. apply() takes the wanted
 * size from contentSize(), which tries a layout group, then a text, then the children.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/object/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace pw::ui {

glm::vec2 ContentSizeFitter::contentSize() const {
    if (const LayoutGroup* g = gameObject().findComponent<LayoutGroup>([](const LayoutGroup& l) { return l.enabled(); }))
        return g->preferredSize();
    if (const Text* t = getComponent<Text>(); t && t->enabled()) return t->preferredSize();
    // The extent of the children, placed relative to this element's pivot.
    Placement self = placementOf(gameObject());
    // With an identity matrix the children's bounds come out in this element's own space,
    // untouched by its place on the canvas.
    self.toCanvas = glm::mat3(1);
    bool any = false;
    Rect extent;
    for (Transform* c : transform().children()) {
        const GameObject& g = c->gameObject();
        if (!g.activeSelf() || g.isBeingDestroyed()) continue;
        const Rect r = childPlacement(g, self).canvasBounds();
        extent = any ? Rect{glm::min(extent.min, r.min), glm::max(extent.max, r.max)} : r;
        any = true;
    }
    return any ? extent.size() : glm::vec2(0);
}

void ContentSizeFitter::apply() {
    auto* rt = getComponent<RectTransform>();
    if (!rt) return;
    const glm::vec2 want = contentSize();
    const glm::vec2 have = rt->size();
    // Only the difference is added, because sizeDelta need not equal the size: 100 wide with 130
    // wanted adds 30.
    if (horizontalFit == FitMode::PreferredSize) rt->sizeDelta.x += want.x - have.x;
    if (verticalFit == FitMode::PreferredSize) rt->sizeDelta.y += want.y - have.y;
}

}  // namespace pw::ui
