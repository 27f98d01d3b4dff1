/*
 * Each showing draws one amount and starts two independent sequences: a timed collection and the
 * coin burst. The collection and the back key are two routes to the same end, Pay and then Close.
 * `paid_` keeps the second route from paying again, and `closing_` makes update ignore the back
 * key once the screen is on its way out. The burst is only for show: the balance comes from
 * RandomValue, not from the coin objects.
 */
#include "game/meta/GiftCollectionScreen.h"

#include "engine/platform/base/Input.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Keys.h"
#include "game/core/SavedState.h"
#include "game/screens/ScreenKit.h"
#include "game/meta/DailyEventTimer.h"
#include "game/screens/ItweenTransistion.h"
#include "game/screens/MainMenuManager.h"

#include <algorithm>
#include <string>

using pw::GameObject;
using pw::World;

void GiftCollectionScreen::onEnable() {
    // Coins of an earlier gift still about are cleared first.
    for (const auto& coin : TempCoins)
        if (GameObject* g = coin.get()) World::current().destroy(*g);
    TempCoins.clear();
    shownInFrame_ = pw::Time::frameCount();
    // Left set from the last showing, `paid_` would make Pay return without paying and `closing_`
    // would disable the back key.
    paid_ = closing_ = false;
    // The reference is kept so that the back key can stop the collection; RandomValue, set on the
    // next line, is not read by it until 2 s later.
    collect_ = startSequence(CollectEvent());
    RandomValue = pw::Random::range(50, 100);
    if (pw::ui::Text* t = GiftCollectionScreenText.get())
        t->setText("You Got " + std::to_string(RandomValue) + " Coins !");
    startSequence(CoinBurst());
    screenkit::setNumber(CoinsText, SavedState::get(Keys::TotalCoins));
    screenkit::setNumber(DiamondsText, SavedState::get(Keys::TotalDiamonds));
}

void GiftCollectionScreen::update() {
    // The back key takes the gift at once: the coins are paid now, not lost,
    // and the pop-up closes as the others do. Not in the frame it opened.
    if (closing_ || pw::Time::frameCount() == shownInFrame_) return;
    if (!World::current().input().keyPressed(pw::Key::Back)) return;
    // Without this the waiting collection would resume and call Close a second time.
    stopSequence(collect_);
    Pay();
    closing_ = true;
    closeScreenThen(*this, gameObject(), &GiftCollectionScreen::Close);
}

pw::Sequence GiftCollectionScreen::CollectEvent() {
    co_await pw::WaitForSeconds{2};
    Pay();
    co_await pw::WaitForSeconds{0.3f};
    closing_ = true;
    Close();
}

void GiftCollectionScreen::Pay() {
    // Reached when the back key is pressed in the 0.3 s between the timed payment and Close.
    if (paid_) return;
    paid_ = true;
    SavedState::Together together;
    screenkit::setNumber(CoinsText, SavedState::add(Keys::TotalCoins, RandomValue));
    SavedState::set(Keys::FirstTimeChecker, 0);
}

void GiftCollectionScreen::Close() {
    MainMenuManager* manager = MainMenuManager::Instance.get();
    if (manager)
        if (GameObject* menu = manager->_PoPUpScreens.MainMenu.get()) menu->setActive(true);
    if (DailyEventTimer* timer = DailyEventTimer::Instance.get()) timer->CheckTime();
    gameObject().setActive(false);
}

pw::Sequence GiftCollectionScreen::CoinBurst() {
    GameObject* holder = CoinHolder.get();
    GameObject* coin = Coin.get();
    if (!holder || !coin) co_return;
    while (int(TempCoins.size()) < kCoinPictures) {
        GameObject& copy = World::current().instantiate(*coin, &holder->transform());
        if (auto* rect = copy.getComponent<pw::ui::RectTransform>())
            rect->setAnchoredPosition({float(pw::Random::range(-300, 300)), float(pw::Random::range(-300, 300))});
        copy.transform().setLocalScale(glm::vec3(1));
        // The launch loop below uses this component unchecked, so every copy must carry one.
        if (!copy.getComponent<GiftCoin>()) copy.addComponent<GiftCoin>();
        TempCoins.emplace_back(&copy);
        // One coin is made per frame, so the launch starts only after 35 frames.
        co_await pw::NextFrame{};
    }
    for (const auto& handle : TempCoins) {
        GameObject* g = handle.get();
        if (!g) continue;
        g->getComponent<GiftCoin>()->launch(pw::Random::range(5, 10));
        World::current().destroy(*g, 2);
    }
}

// Impulse 5 gives 800 units per second: the coin rises about 200 units and is back at its start
// after 1 s.
void GiftCoin::launch(int impulse) {
    launched = true;
    velocity = float(impulse) * kPixelsPerImpulse;
}

void GiftCoin::update() {
    const float dt = pw::Time::deltaTime();
    elapsed += dt;
    if (auto* image = gameObject().getComponent<pw::ui::Image>()) {
        glm::vec4 c = image->color();
        // Time counts from the coin's creation, not its launch, so a coin is half opaque at 0.75 s
        // even if still waiting.
        c.a = std::clamp(elapsed / kFadeSeconds, 0.f, 1.f);
        image->setColor(c);
    }
    if (!launched) return;
    velocity -= kGravity * dt;
    if (auto* rect = gameObject().getComponent<pw::ui::RectTransform>())
        rect->setAnchoredPosition(rect->anchoredPosition() + glm::vec2(0, velocity * dt));
}
