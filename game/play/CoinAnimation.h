#pragma once
// CoinAnimation: a collected coin. The pin that collects it detaches it from
// its wheel part and starts its burst, a short hop aside and down; then the
// coin flies each frame to the play screen's coin counter ("CoinIcon") at 10
// units a second. On the icon it is gone, "TotalCoins" has grown by one and
// the counter shows the new total and pulses.
//
// The burst runs on the coin itself, so the wheel clearing (which removes the
// pin) does not leave it hanging; and a coin taken away in flight (a scene
// load, the end of the run) is counted all the same. Without a counter on
// screen the coin is counted at once.
#include "engine/object/World.h"
#include "engine/time/Sequence.h"

class CoinAnimation : public pw::Behaviour<CoinAnimation> {
  public:
    /// Set when the burst ends; while set the coin flies to the counter.
    bool _CanAnimate = false;
    /// The counter's icon, looked up when the coin first runs.
    pw::Handle<pw::GameObject> CoinHolder;
    /// Seconds the burst takes.
    float timer = 0.1f;

    void start() override;
    void update() override;
    void onDestroy() override;

    /// The burst: starts the coin on its way to the counter.
    pw::Sequence AnimateCoin();

    /// Collected and not yet counted.
    bool inFlight() const { return collected_ && !counted_; }

  private:
    void credit();

    bool collected_ = false;
    bool counted_ = false;
};
