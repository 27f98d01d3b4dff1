// The shop pop-up in the real main menu, headless: the tabs and their
// items, the unlock row's rules, selecting and previewing looks, random
// unlocks with the hopping border, videos, and what is saved.
#include "engine/object/World.h"
#include "engine/platform/Script.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollViewPaged.h"
#include "engine/ui/Text.h"
#include "game/bridge/ExternalInterfaceHandler.h"
#include "game/core/Keys.h"
#include "game/core/SavedState.h"
#include "game/meta/PinMeshHandler.h"
#include "game/meta/StorePageHandler.h"
#include "game/screens/MainMenuManager.h"

#include "support/InProcessApp.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using pw::GameObject;

struct Shop {
    pwtest::TempFolder folder;
    std::unique_ptr<pw::App> app = pwtest::openApp("MainMenuScene", folder.file("data"), true);
    pw::World& world() { return app->world(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world().runFrame(1 / 60.f);
    }
    void seconds(float s) { frames(int(s * 60 + 0.5f)); }
    bool press(const std::string& name) {
        const bool pressed = pw::AutomationHooks::current().pressButton(name);
        frames(1);
        return pressed;
    }
    /// Opens the shop from the main menu, as the player does.
    void open() {
        frames(2);
        EXPECT_TRUE(press("Store"));
        seconds(0.5f);
    }
    StorePageHandler& shop() { return *StorePageHandler::Instance; }
    GameObject& root() { return shop().gameObject(); }
    bool shown(const pw::Handle<GameObject>& g) { return g && g->activeInHierarchy(); }
    bool canPress(const pw::Handle<GameObject>& g) {
        return shown(g) && g->getComponent<pw::ui::Button>()->interactable();
    }
    /// The button the selection border sits on.
    std::string bordered() {
        const pw::Transform* parent = shop()._SelectedBorder->transform().parent();
        return parent ? parent->gameObject().name() : "";
    }
    GameObject* item(const std::string& name) {
        for (const auto* list : {&shop().PinbuttonsList, &shop().wheelButtonList})
            for (const auto& b : *list)
                if (b && b->name() == name) return b.get();
        return nullptr;
    }
    PinMeshHandler& previewPin() {
        return *shop().Pin3d->transform().child(0)->gameObject().getComponent<PinMeshHandler>();
    }
    void toPage(bool pins, int page) {
        (pins ? shop().PinsContentHolder : shop().WheelsContentHolder)->goToPage(page, false);
        frames(1);
    }
};

void unlockPins(int from, int to) {
    for (int n = from; n <= to; ++n) SavedState::set(Keys::UnlockedPin(n), 1);
}

TEST(Store, OpensOnThePinsTabWithEveryLookOfItsPages) {
    Shop s;
    s.open();
    EXPECT_TRUE(s.root().activeSelf());
    EXPECT_FALSE(MainMenuManager::Instance->_PoPUpScreens.MainMenu->activeSelf());
    EXPECT_TRUE(s.shown(s.shop().PinsTab));
    EXPECT_FALSE(s.shown(s.shop().WheelsTab));
    EXPECT_TRUE(s.shown(s.shop().Pin3d));
    EXPECT_FALSE(s.canPress(s.shop().PinspageButton));
    EXPECT_TRUE(s.canPress(s.shop().WheelsPageButton));
    ASSERT_EQ(s.shop().PinbuttonsList.size(), 27u);
    EXPECT_TRUE(s.shop().wheelButtonList.empty());
    for (int n = 1; n <= 27; ++n) {
        SCOPED_TRACE(n);
        GameObject& b = *s.shop().PinbuttonsList[size_t(n - 1)];
        EXPECT_EQ(b.name(), "Pin" + std::to_string(n));
        // Nine a page, under each page's first child.
        EXPECT_EQ(&b.transform().parent()->gameObject(),
                  &s.shop().PinItemsHolder[size_t((n - 1) / 9)]->transform().child(0)->gameObject());
        EXPECT_FALSE(b.transform().child(4)->gameObject().activeSelf());
    }
    // A new player owns pin 1 and the third page; 2 to 9 are for coins, 10 to 18 for diamonds.
    EXPECT_EQ(s.shop().CoinTypeButtons.size(), 8u);
    EXPECT_EQ(s.shop().DaimondTypeButtons.size(), 9u);
    EXPECT_EQ(s.shop().CoinsText->text, "28672");
    EXPECT_EQ(s.bordered(), "Pin7");

    ASSERT_TRUE(s.press("WheelspageButton"));
    EXPECT_TRUE(s.shop().PinbuttonsList.empty());
    ASSERT_EQ(s.shop().wheelButtonList.size(), 24u);
    EXPECT_EQ(s.shop().wheelButtonList[23]->name(), "Wheel24");
    EXPECT_EQ(s.shop().CoinTypeButtons.size(), 7u);
    EXPECT_EQ(s.shop().DaimondTypeButtons.size(), 8u);
    EXPECT_TRUE(s.shown(s.shop().WheelsTab));
    EXPECT_FALSE(s.shown(s.shop().Pin3d));
    EXPECT_TRUE(s.canPress(s.shop().PinspageButton));
    EXPECT_FALSE(s.canPress(s.shop().WheelsPageButton));
    EXPECT_EQ(s.bordered(), "Wheel5");
}

TEST(Store, TheUnlockRowFollowsThePageTheBalanceAndWhatIsLeftLocked) {
    struct Case {
        const char* what;
        int page, coins, diamonds;
        bool allFirstPageOwned;
        bool coinShown, coinPressable, diamondShown, diamondPressable;
    };
    const Case cases[] = {
        {"exactly 200 coins", 0, 200, 0, false, true, true, false, false},
        {"199 coins", 0, 199, 99, false, true, false, false, false},
        {"first page all owned", 0, 5000, 0, true, false, false, false, false},
        {"exactly 20 diamonds", 1, 0, 20, false, false, false, true, true},
        {"19 diamonds", 1, 9999, 19, false, false, false, true, false},
        {"third page", 2, 5000, 5000, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shop s;
        SavedState::set(Keys::TotalCoins, c.coins);
        SavedState::set(Keys::TotalDiamonds, c.diamonds);
        if (c.allFirstPageOwned) unlockPins(1, 9);
        s.open();
        s.toPage(true, c.page);
        EXPECT_EQ(s.shop().CurrentPageIndex, c.page);
        EXPECT_EQ(s.shown(s.shop().UnlockButtonForCoins), c.coinShown);
        EXPECT_EQ(s.shown(s.shop().VideoUnlockButtonForCoins), c.coinShown);
        EXPECT_EQ(s.canPress(s.shop().UnlockButtonForCoins), c.coinPressable);
        EXPECT_EQ(s.shown(s.shop().UnlockButtonForDiamonds), c.diamondShown);
        EXPECT_EQ(s.shown(s.shop().VideoUnlockButtonForDiamonds), c.diamondShown);
        EXPECT_EQ(s.canPress(s.shop().UnlockButtonForDiamonds), c.diamondPressable);
        // The videos can be pressed whenever they show.
        EXPECT_EQ(s.canPress(s.shop().VideoUnlockButtonForCoins), c.coinShown);
        EXPECT_EQ(s.canPress(s.shop().VideoUnlockButtonForDiamonds), c.diamondShown);
        EXPECT_EQ(s.shown(s.shop().AllUnlockedNote), !c.coinShown && !c.diamondShown);
    }
}

}  // namespace
