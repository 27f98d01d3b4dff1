#pragma once
// FpsDisplay: a diagnostic overlay of the frame time and rate, white in the
// top left corner ("16.7 ms (60 fps)"), switched on by the --fps setting. The
// frame time is smoothed: each frame it moves a tenth of the way to the
// real (unscaled) frame time. Kept across scene loads, like the other
// objects of a run.
#include "engine/object/World.h"
#include "engine/ui/Text.h"

#include <string>

class FpsDisplay : public pw::Behaviour<FpsDisplay> {
  public:
    static inline pw::Handle<FpsDisplay> Instance;
    /// The smoothed frame time in seconds.
    float deltaTime = 0;
    /// The label it writes to.
    pw::Handle<pw::ui::Text> Label;

    void awake() override;
    void update() override;

    /// The label's text for a smoothed frame time.
    static std::string format(float deltaTime);
};
