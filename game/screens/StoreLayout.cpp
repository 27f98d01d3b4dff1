/*
 * Compares the screen's size with the last one laid out and, when it differs, places both
 * rectangles anew, either stacked or side by side.
 */
#include "game/screens/StoreLayout.h"

#include "engine/ui/RectTransform.h"

#include <glm/common.hpp>

namespace {

pw::ui::RectTransform* rectOf(const pw::Handle<pw::GameObject>& object) {
    return object ? object->getComponent<pw::ui::RectTransform>() : nullptr;
}

}  // namespace

void StoreLayout::onEnable() {
    // No real size is negative, so each showing lays out again.
    laidOutFor_ = glm::vec2(-1);
    apply();
}

void StoreLayout::lateUpdate() {
    apply();
}

void StoreLayout::apply() {
    auto* preview = rectOf(Preview);
    auto* card = rectOf(Card);
    const pw::ui::Placement screen = pw::ui::placementOf(gameObject());
    const glm::vec2 size = screen.local.size();
    // The size is recorded only past this check, so a missing rectangle or an empty screen is
    // tried again next frame.
    if (!preview || !card || size == laidOutFor_ || size.x <= 0) return;
    laidOutFor_ = size;
    // Side by side when each half holds the card with room to spare.
    const float half = size.x / 2;
    // With Margin 64, a card 600 wide needs halves of 728, a screen at least 1456 wide.
    wide_ = half >= card->sizeDelta.x + 2 * Margin;
    if (!wide_) {
        preview->setAnchor({0.5f, 1});
        preview->setAnchoredPosition(PreviewAt);
        preview->sizeDelta = PreviewSize;
        card->setAnchor({0.5f, 1});
        card->setAnchoredPosition(CardAt);
        return;
    }
    card->setAnchor({0.5f, 0.5f});
    card->setAnchoredPosition({half / 2, -WideDrop});
    preview->setAnchor({0.5f, 0.5f});
    preview->setAnchoredPosition({-half / 2, -WideDrop});
    preview->sizeDelta = glm::min(glm::vec2(half - 2 * Margin, card->sizeDelta.y), WidePreviewSize);
}
