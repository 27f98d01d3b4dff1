#pragma once
// GiftCollectionScreen: the daily gift pop-up. Each time it shows it draws
// 50 to 99 coins, says so, bursts 35 coin pictures out of `CoinHolder`, pays
// the coins 2 s later and, 0.3 s after that, goes back to the main menu and
// starts the next gift window. The back key pays at once and closes it.
#include "engine/object/World.h"
#include "engine/time/Sequence.h"
#include "engine/ui/Text.h"

#include <vector>

class GiftCollectionScreen : public pw::Behaviour<GiftCollectionScreen> {
  public:
    static constexpr int kCoinPictures = 35;

    pw::Handle<pw::ui::Text> GiftCollectionScreenText;
    pw::Handle<pw::ui::Text> CoinsText;
    pw::Handle<pw::ui::Text> DiamondsText;
    pw::Handle<pw::GameObject> CoinHolder;
    pw::Handle<pw::GameObject> Coin;  // a template: one coin picture
    int RandomValue = 0;
    std::vector<pw::Handle<pw::GameObject>> TempCoins;

    void onEnable() override;
    void update() override;

    pw::Sequence CollectEvent();
    pw::Sequence CoinBurst();

  private:
    /// Pays the gift, once each time the screen shows.
    void Pay();
    /// Back to the main menu; the next gift window starts.
    void Close();

    pw::SequenceRef collect_;
    long shownInFrame_ = -1;
    bool paid_ = false;
    bool closing_ = false;
};

/// One coin of the burst: fades in over 1.5 s; once launched, flies up with
/// its impulse and falls back, and is gone 2 s later.
class GiftCoin : public pw::Behaviour<GiftCoin> {
  public:
    static constexpr float kFadeSeconds = 1.5f;
    static constexpr float kPixelsPerImpulse = 160;
    static constexpr float kGravity = 1600;  // canvas units per second²

    float elapsed = 0;
    bool launched = false;
    float velocity = 0;

    void launch(int impulse);
    void update() override;
};
