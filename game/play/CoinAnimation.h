#pragma once
// A collected coin's flight to the coin counter ("CoinIcon"): when it
// arrives the coin is gone and "TotalCoins" has grown by one. Without a
// counter on screen the coin is counted at once.
#include "engine/object/World.h"
#include "engine/time/Sequence.h"

class CoinAnimation : public pw::Behaviour<CoinAnimation> {
  public:
    /// Seconds the flight takes.
    float FlightTime = 0.5f;

    /// Flies the coin to the counter, saves the coin and removes it.
    pw::Sequence AnimateCoin();
};
