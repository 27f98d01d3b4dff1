#pragma once
// LoadingHandler: the loading scene, the first scene of a run. It brings up
// the request bridge, initialises it, fills the progress bar over two seconds
// and then opens the main menu.
#include "engine/object/World.h"

namespace pw::ui {
class RectTransform;
}

class LoadingHandler : public pw::Behaviour<LoadingHandler> {
  public:
    /// Seconds the loading screen shows.
    static constexpr float kLoadingTime = 2.f;

    /// The bar's fill, stretched from the left by the share of the time gone.
    pw::Handle<pw::ui::RectTransform> ProgressFill;

    void start() override;
    void update() override;
    void NextScene();

  private:
    float shown_ = 0;
};
