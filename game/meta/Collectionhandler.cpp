/*
 * Builds the painting cards from the saved keys and pays each finished painting's reward.
 * GenerateFrames names every collect button after its painting and, unless the reward is already
 * collected, registers this object as its target. A press comes back through OnSelectedEvent,
 * which reads the number out of the button's name and hands it to OnClickEvent. TotalFrames joins
 * the two halves: it is filled in painting order, so the card of painting f sits at index f - 1.
 */
#include "game/meta/Collectionhandler.h"

#include "engine/render/Assets.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Keys.h"
#include "game/core/Names.h"
#include "game/core/SavedState.h"
#include "game/screens/ScreenKit.h"
#include "game/screens/ScaleUpDownAnimation.h"

#include <string>

using pw::GameObject;
using pw::World;

namespace {

constexpr float kHiddenTextSize = 50;
constexpr float kGap = 24;

}  // namespace

void Collectionhandler::GenerateFrames() {
    GameObject* frame = Frame.get();
    GameObject* holder = FrameHolder.get();
    // Without a template or holder nothing is built, the two counters stay unset, and the empty
    // TotalFrames makes OnClickEvent refuse every number.
    if (!frame || !holder) return;
    World& world = World::current();
    for (int f = 1; f <= kPaintings; ++f) {
        GameObject& copy = world.instantiate(*frame, &holder->transform());
        copy.transform().setLocalScale(glm::vec3(1));
        copy.setName("Frame" + std::to_string(f));
        // Two columns, painting 1 top left, each card its own size apart.
        if (auto* rect = copy.getComponent<pw::ui::RectTransform>()) {
            const glm::vec2 step = rect->sizeDelta + glm::vec2(kGap);
            // The integer division picks the row and the remainder the column: f = 4 gives 3 % 2 -
            // 0.5 = 0.5 and 3 / 2 = 1, so right column, one step down.
            rect->setAnchoredPosition({((f - 1) % 2 - 0.5f) * step.x, -float((f - 1) / 2) * step.y});
        }
        pw::Transform& parts = *copy.transform().child(0);
        for (int p = 1; p <= kParts; ++p) {
            GameObject& part = parts.child(p - 1)->gameObject();
            auto* image = part.getComponent<pw::ui::Image>();
            const std::string key = Keys::PaintingPart(f, p).name;
            if (SavedState::get(Keys::PaintingPart(f, p)) == 1) {
                if (image) image->texture = pw::Assets::texture(key);
            } else {
                if (image) image->texture = HiddenFrameImage;
                GameObject& mark = part.transform().child(0)->gameObject();
                mark.setActive(true);
                if (auto* text = mark.getComponent<pw::ui::Text>()) text->fontSize = kHiddenTextSize;
            }
        }
        GameObject& collect = copy.transform().child(1)->gameObject();
        collect.setName("Collect" + std::to_string(f));
        if (SavedState::get(Keys::FrameCollected(f)) == 1) {
            showCollected(copy);
        } else {
            const bool complete = SavedState::get(Keys::Frame(f)) != 0;
            if (auto* button = collect.getComponent<pw::ui::Button>()) {
                button->setInteractable(complete);
                button->addTarget(*this);
            }
            if (auto* pulse = collect.getComponent<ScaleUpDownAnimation>()) pulse->setEnabled(complete);
        }
        TotalFrames.emplace_back(&copy);
    }
    screenkit::setNumber(CoinsText, SavedState::get(Keys::TotalCoins));
    screenkit::setNumber(DiamondsText, SavedState::get(Keys::TotalDiamonds));
}

void Collectionhandler::showCollected(GameObject& frame) {
    // The paid button goes; the word in its place says why it is gone.
    frame.transform().child(1)->gameObject().setActive(false);
    if (frame.transform().childCount() > 2) frame.transform().child(2)->gameObject().setActive(true);
}

void Collectionhandler::OnSelectedEvent(GameObject& Item) {
    const std::string& name = Item.name();
    if (name == "Back") {
        World::current().loadScene(kMainMenuSceneName);
        return;
    }
    const std::string prefix = "Collect";
    // Exactly one digit may follow the prefix, so a tenth painting would need different parsing
    // here.
    if (name.size() == prefix.size() + 1 && name.rfind(prefix, 0) == 0) {
        const int f = name.back() - '0';
        if (f >= 1 && f <= kPaintings) OnClickEvent(f);
    }
}

void Collectionhandler::OnClickEvent(int ButtonId) {
    // Being public, this can be called without a button press, so it checks the range and the
    // saved state itself.
    if (ButtonId < 1 || ButtonId > int(TotalFrames.size())) return;
    // Paid once, and only for a complete painting.
    if (SavedState::get(Keys::FrameCollected(ButtonId)) == 1 || SavedState::get(Keys::Frame(ButtonId)) == 0) return;
    if (GameObject* frame = TotalFrames[size_t(ButtonId - 1)].get()) showCollected(*frame);
    // Held to the end of the function so that the collected mark and the coins are saved as one;
    // the mark alone would lose the reward, the coins alone would let it be paid again.
    SavedState::Together together;
    SavedState::set(Keys::FrameCollected(ButtonId), 1);
    screenkit::setNumber(CoinsText, SavedState::add(Keys::TotalCoins, kReward));
}
