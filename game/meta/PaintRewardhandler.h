#pragma once
// PaintRewardhandler: the painting shown by the painting part that the
// treasure box gives every fifth level. When the part appears it draws one
// of the missing parts of the first painting not yet complete, saves it at
// once under "PaintingFrames/Painting<f>Part<p>" (the same text is the path
// of that part's picture), shows the painting with its won parts and the
// new one framed, and marks the painting complete ("Frame<f>") when that was
// its ninth part. With every painting complete it shows nothing new.
//
// The painting is drawn in the scene: `partsHolder`'s children 0 to 8 carry
// the pictures of parts 1 to 9 (sprites, three rows of three).
#include "engine/object/World.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <vector>

class PaintRewardhandler : public pw::Behaviour<PaintRewardhandler> {
  public:
    /// Parts of the shown painting not won before this reward.
    std::vector<int> _LockedParts;
    /// Parts won before this reward.
    std::vector<int> Unlockedparts;
    pw::Handle<pw::GameObject> partsHolder;
    /// The highlight put on the newly won part.
    pw::Handle<pw::GameObject> FrameBorder;
    /// Shown for a part not yet won.
    std::shared_ptr<pw::Texture> LockedFrame;
    /// The key of the part being handled.
    std::string Str;

    void start() override;

    /// Finds the first painting not yet complete and wins a part of it.
    void GenerateRandomFramePart();
    /// Shows painting `id`, draws one of its missing parts, shows it framed
    /// and saves it; false (and the painting marked complete) when no part
    /// was missing.
    bool Getrandompart(int id);

    /// The painting shown and the part won by this reward (0 when none).
    int painting() const { return painting_; }
    int wonPart() const { return wonPart_; }

  private:
    void showPart(int part, std::shared_ptr<pw::Texture> picture);

    int painting_ = 0;
    int wonPart_ = 0;
};
