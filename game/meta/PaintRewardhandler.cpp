/*
 * Awards one missing painting part as soon as its object starts. GenerateRandomFramePart goes
 * through the paintings in order and stops at the first where Getrandompart reports a win.
 * Getrandompart sorts the nine parts into won and missing, sets their pictures, then draws one and
 * saves it. Both lists keep the state from before the win, and the completion test depends on
 * that.
 */
#include "game/meta/PaintRewardhandler.h"

#include "engine/render/Assets.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Random.h"
#include "game/core/Keys.h"
#include "game/core/SavedState.h"

namespace {

constexpr int kPaintings = 6;
constexpr int kParts = 9;

}  // namespace

void PaintRewardhandler::start() {
    transform().setLocalPosition(glm::vec3(0));
    transform().setLocalScale(glm::vec3(1));
    GenerateRandomFramePart();
}

void PaintRewardhandler::showPart(int part, std::shared_ptr<pw::Texture> picture) {
    // Parts count from 1 and children from 0. A missing holder or a part without a child is
    // ignored.
    if (!partsHolder || part < 1 || part > partsHolder->transform().childCount()) return;
    if (auto* sprite = partsHolder->transform().child(part - 1)->gameObject().getComponent<pw::SpriteRenderer>())
        sprite->texture = std::move(picture);
}

void PaintRewardhandler::GenerateRandomFramePart() {
    // A painting marked complete is skipped without touching the pictures. If none yields a part,
    // painting_ and wonPart_ stay 0.
    for (int f = 1; f <= kPaintings; ++f)
        if (SavedState::get(Keys::Frame(f)) == 0 && Getrandompart(f)) return;
}

bool PaintRewardhandler::Getrandompart(int id) {
    _LockedParts.clear();
    Unlockedparts.clear();
    for (int p = 1; p <= kParts; ++p) {
        Str = Keys::PaintingPart(id, p).name;
        if (SavedState::get(Keys::PaintingPart(id, p)) == 1) {
            Unlockedparts.push_back(p);
            showPart(p, pw::Assets::texture(Str));
        } else {
            _LockedParts.push_back(p);
            showPart(p, LockedFrame);
        }
    }
    // Every part won but the painting not marked complete (a save cut short
    // between the two writes): mark it now and go on to the next painting.
    if (_LockedParts.empty()) {
        SavedState::set(Keys::Frame(id), 1);
        return false;
    }
    const int p = _LockedParts[size_t(pw::Random::range(0, int(_LockedParts.size())))];
    Str = Keys::PaintingPart(id, p).name;
    showPart(p, pw::Assets::texture(Str));
    if (FrameBorder && partsHolder && p <= partsHolder->transform().childCount()) {
        pw::Transform& image = *partsHolder->transform().child(p - 1);
        pw::Transform& border = pw::World::current().instantiate(*FrameBorder, &image).transform();
        // The border is a child of the won part, so these values centre it there at the part's own
        // scale and angle, whatever the template had.
        border.setLocalPosition(glm::vec3(0));
        border.setLocalScale(glm::vec3(1));
        border.setLocalEulerAngles(glm::vec3(0));
    }
    {
        // The part won and the painting it completes are saved together or not at all.
        SavedState::Together together;
        SavedState::set(Keys::PaintingPart(id, p), 1);
        // The new part is not in Unlockedparts: 8 earlier parts pass the test (8 > 7) and this one
        // is the ninth, while 7 do not.
        if (Unlockedparts.size() > kParts - 2) SavedState::set(Keys::Frame(id), 1);
    }
    painting_ = id;
    wonPart_ = p;
    return true;
}
