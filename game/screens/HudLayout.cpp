#include "game/screens/HudLayout.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/ItweenTransistion.h"
#include "game/screens/PlayViewFit.h"

#include <algorithm>

namespace {

// The pin column stands on its foot, at most its full height, its top this
// far under the top edge (below the hearts).
constexpr float kColumnFoot = 80;
constexpr float kColumnHeight = 700;
constexpr float kColumnTopRoom = 200;

pw::ui::RectTransform* rectOf(const pw::Handle<pw::GameObject>& object) {
    return object ? object->getComponent<pw::ui::RectTransform>() : nullptr;
}

}  // namespace

void HudLayout::onEnable() {
    laidOutFor_ = rowFittedFor_ = glm::vec2(-1);
    apply();
}

void HudLayout::lateUpdate() {
    apply();
    fitProgressRow();
    keepHintAboveLaunch();
}

void HudLayout::keepHintAboveLaunch() {
    auto* holder = rectOf(TutorialText);
    const auto* canvas = getComponent<pw::ui::Canvas>();
    const pw::Camera* camera = pw::Camera::main();
    if (wide_ || !holder || !canvas || !camera || !LaunchPoint || !TutorialText->activeInHierarchy()) return;
    // The hint's lowest edge as it would stand with its holder at rest, and
    // the pin's point, both in pixels from the bottom.
    float lowest = 0;
    bool any = false;
    for (pw::Transform* child : TutorialText->transform().children())
        if (auto* rect = child->gameObject().getComponent<pw::ui::RectTransform>();
            rect && child->gameObject().activeInHierarchy()) {
            lowest = any ? std::min(lowest, rect->screenRect().min.y) : rect->screenRect().min.y;
            any = true;
        }
    if (!any) return;
    const float scale = canvas->scaleFactor();
    lowest -= holder->anchoredPosition().y * scale;
    const glm::vec3 tip = LaunchPoint->transform().position() + glm::vec3(0, 0, LaunchReach);
    const float needed = camera->worldToScreen(tip).y + HintClearance * scale;
    holder->setAnchoredPosition({0, std::max(0.f, (needed - lowest) / scale)});
}

void HudLayout::fitProgressRow() {
    auto* row = rectOf(ProgressRow);
    const auto* canvas = getComponent<pw::ui::Canvas>();
    if (!row || !canvas) return;
    const glm::vec2 fittedFor(row->sizeDelta.x, canvas->size().x);
    if (fittedFor == rowFittedFor_ || fittedFor.x <= 0) return;  // grows as the stages come in
    rowFittedFor_ = fittedFor;
    const float room = fittedFor.y - 2 * ProgressCornerRoom;
    row->transform().setLocalScale(glm::vec3(std::clamp(room / fittedFor.x, 0.1f, 1.f)));
}

void HudLayout::apply() {
    const auto* canvas = getComponent<pw::ui::Canvas>();
    if (!canvas) return;
    const glm::vec2 size = canvas->size();
    if (size == laidOutFor_) return;  // only when the screen changes
    laidOutFor_ = size;
    wide_ = size.x > size.y;
    if (auto* score = rectOf(ScoreHolder)) {
        score->setAnchor(wide_ ? glm::vec2(0, 1) : glm::vec2(0.5f, 1));
        score->setAnchoredPosition(wide_ ? WideScore : glm::vec2(0));
    }
    if (auto* hint = rectOf(TutorialText)) hint->setAnchoredPosition(wide_ ? WideHint : glm::vec2(0));
    // The pin column keeps its foot and grows no higher than under the hearts.
    if (auto* column = rectOf(PinsHolder)) {
        const float height = std::min(kColumnHeight, size.y - kColumnTopRoom - kColumnFoot);
        const float middle = kColumnFoot + height / 2;
        column->sizeDelta.y = height;
        auto* slide = PinsHolder->getComponent<ItweenTransistion>();
        const bool resting = !slide || column->anchoredPosition().y == slide->Destination.y;
        if (slide) slide->Destination.y = middle;
        if (resting) column->setAnchoredPosition({column->anchoredPosition().x, middle});
        // The camera keeps the wheel and its pins clear of the column's
        // right edge (where it rests after sliding in).
        const float restX = slide ? slide->Destination.x : column->anchoredPosition().x;
        const float share = (restX + column->sizeDelta.x * (1 - column->pivot.x)) / size.x;
        for (PlayViewFit* fit : pw::World::current().findObjectsOfType<PlayViewFit>()) fit->ColumnShare = share;
    }
    if (auto* row = rectOf(SideRow); row && row->sizeDelta.x > 0) {
        // Its pivot stays; the far end comes in to the room left at the side.
        const float middle = row->anchorMin.x * size.x + row->anchoredPosition().x;
        const float left = row->sizeDelta.x * row->pivot.x, right = row->sizeDelta.x - left;
        const float fits = std::min(right > 0 ? (size.x - RowEdgeRoom - middle) / right : 1.f,
                                    left > 0 ? (middle - RowEdgeRoom) / left : 1.f);
        row->transform().setLocalScale(glm::vec3(std::clamp(fits, 0.1f, 1.f)));
    }
    fitPinIndicators();
}

void HudLayout::fitPinIndicators(float height) {
    indicatorsHeight_ = height;
    fitPinIndicators();
}

void HudLayout::fitPinIndicators() {
    auto* column = rectOf(PinsHolder);
    auto* holder = rectOf(PinsIndiacatorHolder);
    if (!column || !holder || indicatorsHeight_ <= 0) return;
    // Standing on the column's foot, as tall as the indicators, whatever the
    // column's height: the indicators keep their places when it changes.
    const float room = column->sizeDelta.y;
    holder->setAnchor({0.5f, 0});
    holder->pivot = {0.5f, 0};
    holder->sizeDelta = {column->sizeDelta.x, indicatorsHeight_};
    holder->setAnchoredPosition({0, 0});
    holder->transform().setLocalScale(glm::vec3(std::min(1.f, room / indicatorsHeight_)));
}
