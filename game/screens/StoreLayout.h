#pragma once
// Lays the shop out for the screen's shape. On a portrait screen the
// preview stands between the top row and the card of items, one above the
// other; on a screen wide enough for both side by side, the card moves to
// the right half and the preview takes the left half, larger. Worked out
// again only when the screen changes; the preview follows its slot
// (PreviewSlot).
#include "engine/object/World.h"

#include <glm/vec2.hpp>

class StoreLayout : public pw::Behaviour<StoreLayout> {
  public:
    pw::Handle<pw::GameObject> Preview;
    pw::Handle<pw::GameObject> Card;
    /// Where each sits on a portrait screen (anchored to the top centre).
    glm::vec2 PreviewAt{0}, PreviewSize{0};
    glm::vec2 CardAt{0};
    /// Room kept between the halves and the screen's sides on a wide screen.
    float Margin = 64;
    /// The largest the preview grows on a wide screen.
    glm::vec2 WidePreviewSize{720, 560};
    /// How far the wide layout sits below the middle (clear of the top row).
    float WideDrop = 48;

    void onEnable() override;
    void lateUpdate() override;

    /// The card and the preview stand side by side.
    bool wide() const { return wide_; }

  private:
    void apply();
    glm::vec2 laidOutFor_{-1};
    bool wide_ = false;
};
