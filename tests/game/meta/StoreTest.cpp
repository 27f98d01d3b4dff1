// The shop pop-up in the real main menu, headless: the tabs and their
// items, the unlock row's rules, selecting and previewing looks, random
// unlocks with the hopping border, videos, and what is saved.
#include "engine/object/World.h"
#include "engine/platform/Script.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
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

// The shop in a running main menu, on a save of its own. A test writes balances and owned looks to
// SavedState first and then calls open(), which goes through the menu's Store button. After that
// it presses buttons by name and reads the result from the shop's public handles and from
// SavedState. Time passes only through frames(), seconds() and the helpers that call them, so hops
// and delays can be counted in frames. The folder comes before the app so that it is removed after
// it.
struct Shop {
    pwtest::TempFolder folder;
    std::unique_ptr<pw::App> app = pwtest::openApp("MainMenuScene", folder.file("data"), true);
    pw::World& world() { return app->world(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world().runFrame(1 / 60.f);
    }
    // Adding a half rounds to the nearest frame, so 0.3 s gives 18 frames even if the product
    // falls just short of 18.
    void seconds(float s) { frames(int(s * 60 + 0.5f)); }
    bool press(const std::string& name) {
        const bool pressed = pw::AutomationHooks::current().pressButton(name);
        frames(1);
        return pressed;
    }
    /// Opens the shop from the main menu, as the player does.
    void open() {
        // Two frames let the menu start before its button is pressed; the half second afterwards
        // lets the pop-up finish opening.
        frames(2);
        EXPECT_TRUE(press("Store"));
        seconds(0.5f);
    }
    StorePageHandler& shop() { return *StorePageHandler::Instance; }
    GameObject& root() { return shop().gameObject(); }
    // Asks for the whole chain of parents, so a button that is itself on but sits in a hidden tab
    // counts as not shown. An empty handle counts as not shown too.
    bool shown(const pw::Handle<GameObject>& g) { return g && g->activeInHierarchy(); }
    bool canPress(const pw::Handle<GameObject>& g) {
        return shown(g) && g->getComponent<pw::ui::Button>()->interactable();
    }
    /// The button the selection border sits on.
    std::string bordered() {
        // The border is moved by making it a child of the chosen item, so the parent's name tells
        // where it is. Without a parent the answer is empty.
        const pw::Transform* parent = shop()._SelectedBorder->transform().parent();
        return parent ? parent->gameObject().name() : "";
    }
    GameObject* item(const std::string& name) {
        // The list of the tab that is not shown is empty, so a look of that tab gives null here.
        for (const auto* list : {&shop().PinbuttonsList, &shop().wheelButtonList})
            for (const auto& b : *list)
                if (b && b->name() == name) return b.get();
        return nullptr;
    }
    PinMeshHandler& previewPin() {
        return *shop().Pin3d->transform().child(0)->gameObject().getComponent<PinMeshHandler>();
    }
    // Pages count from 0. The frame afterwards lets the shop take up the new page and refresh the
    // unlock row.
    void toPage(bool pins, int page) {
        (pins ? shop().PinsContentHolder : shop().WheelsContentHolder)->goToPage(page, false);
        frames(1);
    }
};

// Both ends are included. Call it before open(), so that the shop sorts its items with these looks
// already owned.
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
    // Checks the order and the parent of each item. Pin 9 gives (9 - 1) / 9 = 0, the first page,
    // and pin 10 gives 1, the second.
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
    // The choice is stored apart from ownership: a new save has pin 7 selected while it is still
    // among the locked looks.
    EXPECT_EQ(s.bordered(), "Pin7");

    ASSERT_TRUE(s.press("WheelspageButton"));
    // Changing tabs empties the list of the tab being left and fills the other.
    EXPECT_TRUE(s.shop().PinbuttonsList.empty());
    ASSERT_EQ(s.shop().wheelButtonList.size(), 24u);
    EXPECT_EQ(s.shop().wheelButtonList[23]->name(), "Wheel24");
    // Wheels come eight a page, so with wheel 1 owned the coin page has 2 to 8 locked, seven
    // looks, and the diamond page 9 to 16, eight looks.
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
    // The rows sit on both sides of the two prices, 200 coins and 20 diamonds. The page decides
    // which currency counts: 99 diamonds do not help on the first page, nor 9999 coins on the
    // second. A balance that is too small disables the unlock button but leaves it showing, while
    // a page with nothing left to win hides the pair.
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
        // A new shop and save for each row, so the balances and unlocks of one row do not reach
        // the next.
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
        // The note takes the place of the row, so it shows exactly when neither pair does.
        EXPECT_EQ(s.shown(s.shop().AllUnlockedNote), !c.coinShown && !c.diamondShown);
    }
}

TEST(Store, PressingALockedPinPreviewsItPlainAndKeepsTheSelection) {
    Shop s;
    unlockPins(2, 2);
    SavedState::set(Keys::CurrentSelectedPinNumber, 2);
    s.open();
    ASSERT_TRUE(s.press("Pin5"));
    EXPECT_EQ(s.bordered(), "Pin5");
    PinMeshHandler& pin = s.previewPin();
    // A locked look is previewed with the plain textures, and the saved choice below stays at 2,
    // so browsing does not change what the player plays with.
    EXPECT_EQ(pin._PinHeadMeshFilter->material()->texture(), pin._DisablePinHead);
    EXPECT_EQ(pin._PintailMeshFilter->material()->texture(), pin._Disabledpintail);
    EXPECT_EQ(SavedState::get(Keys::CurrentSelectedPinNumber), 2);
    // An owned one is selected, saved and shown in its own look.
    ASSERT_TRUE(s.press("Pin2"));
    EXPECT_EQ(pin._PinHeadMeshFilter->material()->texture(), pin.NormalPinHead);
    // The tails count from 0, so pin 2 uses entry 1.
    EXPECT_EQ(pin._PintailMeshFilter->material()->texture(), pin.pinTail[1]);
    // Buttons are pressed by name, so this works without turning to the third page first.
    ASSERT_TRUE(s.press("Pin20"));
    EXPECT_EQ(SavedState::get(Keys::CurrentSelectedPinNumber), 20);
    EXPECT_EQ(pin.CurrentSelectedMeshIds.size(), 2u);
}

TEST(Store, EveryThirdPageLookCanBeSelected) {
    Shop s;
    s.open();
    // No unlock is written beforehand: a new save already owns this page, and a press that
    // selected nothing would leave the old number in place.
    for (int n = 19; n <= 27; ++n) {
        ASSERT_TRUE(s.press("Pin" + std::to_string(n)));
        EXPECT_EQ(SavedState::get(Keys::CurrentSelectedPinNumber), n);
    }
    ASSERT_TRUE(s.press("WheelspageButton"));
    for (int n = 17; n <= 24; ++n) {
        ASSERT_TRUE(s.press("Wheel" + std::to_string(n)));
        EXPECT_EQ(SavedState::get(Keys::CurrentSelectedWheelNumber), n);
    }
}

TEST(Store, TheWheelPreviewIsTheSkullOneFromSeventeenAndGreyForALockedLook) {
    Shop s;
    // Wheel 16 is the last look before the skull wheels and is locked in a new save. It has to be
    // owned here, or pressing it would not be saved.
    SavedState::set(Keys::UnlockedWheel(16), 1);
    s.open();
    ASSERT_TRUE(s.press("WheelspageButton"));
    struct Case {
        const char* wheel;
        bool skull;
        int saved;
    };
    // The cases share one shop and build on each other: wheel 3 is locked, so the saved number
    // after it is still the 24 of the case before.
    for (const Case c : {Case{"Wheel17", true, 17}, Case{"Wheel16", false, 16}, Case{"Wheel24", true, 24},
                         Case{"Wheel3", false, 24}}) {
        SCOPED_TRACE(c.wheel);
        ASSERT_TRUE(s.press(c.wheel));
        EXPECT_EQ(s.shown(s.shop().SkullWheel3d), c.skull);
        EXPECT_EQ(s.shown(s.shop().Wheel3d), !c.skull);
        EXPECT_EQ(SavedState::get(Keys::CurrentSelectedWheelNumber), c.saved);
    }
}

TEST(Store, EachTabOpensOnThePageOfItsSelectedLook) {
    struct Case {
        int pin, wheel;
        int pinPage, wheelPage;
    };
    // The pairs lie on the page borders. Pins come nine a page, so 9 is on page 0, 10 and 18 on
    // page 1 and 19 on page 2. Wheels come eight a page, which puts the same steps at 8, 9, 16 and
    // 17.
    for (const Case c : {Case{9, 8, 0, 0}, Case{10, 9, 1, 1}, Case{18, 16, 1, 1}, Case{19, 17, 2, 2}}) {
        SCOPED_TRACE(c.pin);
        Shop s;
        SavedState::set(Keys::CurrentSelectedPinNumber, c.pin);
        SavedState::set(Keys::CurrentSelectedWheelNumber, c.wheel);
        s.open();
        EXPECT_EQ(s.shop().PinsContentHolder->currentPage(), c.pinPage);
        EXPECT_EQ(s.shop().CurrentPageIndex, c.pinPage);
        ASSERT_TRUE(s.press("WheelspageButton"));
        EXPECT_EQ(s.shop().WheelsContentHolder->currentPage(), c.wheelPage);
        EXPECT_EQ(s.shop().CurrentPageIndex, c.wheelPage);
        // And again after the other tab was shown.
        ASSERT_TRUE(s.press("PinsPageButton"));
        // Coming back to the tab must find the page again from the selected look, as the first
        // opening did.
        ASSERT_TRUE(s.press("WheelspageButton"));
        EXPECT_EQ(s.shop().WheelsContentHolder->currentPage(), c.wheelPage);
    }
}

TEST(Store, ARandomUnlockHopsOverLockedItemsThenUnlocksOneAndPaysOnce) {
    struct Case {
        bool pins;
        int page;
        const char* button;
        int from, to;  // the category's looks
    };
    for (const Case c : {Case{true, 0, "UnlockButtonForCoins", 1, 9}, Case{true, 1, "UnlockButtonForDiamonds", 10, 18},
                         Case{false, 0, "UnlockButtonForCoins", 1, 8},
                         Case{false, 1, "UnlockButtonForDiamonds", 9, 16}}) {
        SCOPED_TRACE(c.button + std::string(c.pins ? " pins" : " wheels"));
        Shop s;
        const bool coins = c.page == 0;
        const IntKey& balanceKey = coins ? Keys::TotalCoins : Keys::TotalDiamonds;
        const int price = coins ? 200 : 20;
        // Two looks of the category are owned already.
        const auto owned = [&](int n) {
            return SavedState::get(c.pins ? Keys::UnlockedPin(n) : Keys::UnlockedWheel(n)) == 1;
        };
        // With these two owned, the locked looks have gaps between them, so a border that simply
        // steps along the row would be caught. For the pin coin page they are 2 and 4, which with
        // pin 1 leaves 3 and 5 to 9.
        for (int n : {c.from + 1, c.from + 3}) SavedState::set(c.pins ? Keys::UnlockedPin(n) : Keys::UnlockedWheel(n), 1);
        // Five more than the price: a single payment leaves 5, which differs from no payment and
        // from a second one and is too little for another unlock.
        SavedState::set(balanceKey, price + 5);
        s.open();
        if (!c.pins) {
            ASSERT_TRUE(s.press("WheelspageButton"));
        }
        s.toPage(c.pins, c.page);
        std::set<int> lockedBefore;
        // Taken from the save before the press, as the measure for where the border may go and
        // which look may be won.
        for (int n = c.from; n <= c.to; ++n)
            if (!owned(n)) lockedBefore.insert(n);
        const std::string kind = c.pins ? "Pin" : "Wheel";
        ASSERT_TRUE(s.press(c.button));
        // While the border hops: only over locked looks of the category, the page blocked.
        const pw::Handle<GameObject>& shownTab = c.pins ? s.shop().PinspageButton : s.shop().WheelsPageButton;
        const pw::Handle<GameObject>& otherTab = c.pins ? s.shop().WheelsPageButton : s.shop().PinspageButton;
        const auto tabLook = [](const pw::Handle<GameObject>& tab) {
            return tab->getComponent<pw::ui::Button>()->graphic()->tint();
        };
        // The two tints are read from the tabs instead of being written into the test, so it holds
        // for any pair of colours that differ. At the end the same two values must have changed
        // places.
        const glm::vec4 chosenLook = tabLook(shownTab), idleLook = tabLook(otherTab);
        ASSERT_NE(chosenLook, idleLook);
        std::set<std::string> visited;
        // One second of hopping, checked frame by frame. The press before the loop and the one
        // inside it each add a frame, so the unlock has to last longer than about 1.03 s.
        for (int f = 0; f < 60; ++f, s.frames(1)) {
            EXPECT_TRUE(s.shop().unlocking());
            EXPECT_TRUE(s.shown(s.shop().DisablePage));
            // Only the shown tab looks chosen; the other, shut, stays dim.
            EXPECT_EQ(tabLook(shownTab), chosenLook);
            EXPECT_EQ(tabLook(otherTab), idleLook);
            for (const auto* b : {&s.shop().UnlockButtonForCoins, &s.shop().UnlockButtonForDiamonds,
                                  &s.shop().VideoUnlockButtonForCoins, &s.shop().VideoUnlockButtonForDiamonds,
                                  &s.shop().PinspageButton, &s.shop().WheelsPageButton, &s.shop().BackButton})
                EXPECT_FALSE(s.canPress(*b)) << (*b)->name();
            // Two attempts to interfere halfway. The second calls the shop directly, since the
            // item's button is behind the blocker. On the pin coin page it names pin 1, which is
            // owned, so a border that followed it would fail the check just below.
            if (f == 20) {
                EXPECT_FALSE(s.press("Back"));
                s.shop().OnSelectedEvent(*s.item(kind + std::to_string(c.from)));  // a press through the blocker
            }
            const std::string on = s.bordered();
            // The number follows the kind, so "Pin7" gives 7.
            const int n = std::stoi(on.substr(kind.size()));
            EXPECT_TRUE(lockedBefore.count(n)) << on;
            visited.insert(on);
        }
        EXPECT_GT(visited.size(), 1u) << "the border hops";
        EXPECT_EQ(SavedState::get(balanceKey), price + 5) << "nothing paid while it hops";
        // 18 more frames bring the total to about 1.33 s, by which time the unlock must be over.
        s.seconds(0.3f);
        EXPECT_FALSE(s.shop().unlocking());
        EXPECT_FALSE(s.shown(s.shop().DisablePage));
        // Exactly one locked look of the category is now owned, selected and paid for once.
        std::vector<int> won;
        // Compares the save with the set taken before the press, so a second look unlocked by
        // mistake would be found as well.
        for (int n : lockedBefore)
            if (owned(n)) won.push_back(n);
        ASSERT_EQ(won.size(), 1u);
        EXPECT_EQ(SavedState::get(balanceKey), 5);
        EXPECT_EQ((coins ? s.shop().CoinsText : s.shop().DiamondsText)->text, "5");
        EXPECT_EQ(SavedState::get(c.pins ? Keys::CurrentSelectedPinNumber : Keys::CurrentSelectedWheelNumber), won[0]);
        EXPECT_EQ(s.bordered(), kind + std::to_string(won[0]));
        // The won look leaves the list of locked ones, which keeps it out of the next draw.
        EXPECT_EQ((coins ? s.shop().CoinTypeButtons : s.shop().DaimondTypeButtons).size(), lockedBefore.size() - 1);
        // Too little left: the unlock cannot be pressed, the tabs and back can.
        EXPECT_FALSE(s.canPress(coins ? s.shop().UnlockButtonForCoins : s.shop().UnlockButtonForDiamonds));
        EXPECT_TRUE(s.canPress(s.shop().BackButton));
        EXPECT_TRUE(s.canPress(c.pins ? s.shop().WheelsPageButton : s.shop().PinspageButton));
        EXPECT_FALSE(s.canPress(c.pins ? s.shop().PinspageButton : s.shop().WheelsPageButton));
        // And the other tab, chosen, lights up as the first did.
        ASSERT_TRUE(s.press(otherTab->name()));
        EXPECT_EQ(tabLook(otherTab), chosenLook);
        EXPECT_EQ(tabLook(shownTab), idleLook);
    }
}

TEST(Store, AnUnlockThatCannotBeAffordedChangesNothingAndGivesThePageBack) {
    Shop s;
    SavedState::set(Keys::TotalCoins, 199);
    s.open();
    // The button is disabled at 199 coins, so the handler is called directly. It has to check the
    // balance itself.
    s.shop().UnlockButtonwithCoins();  // as if the balance had dropped since the row was refreshed
    s.frames(1);
    ASSERT_TRUE(s.shown(s.shop().InsufficientCoinsText));
    EXPECT_EQ(s.shop().InsufficientCoinsText->getComponentInChildren<pw::ui::Text>()->text, "Insufficient Coins");
    EXPECT_TRUE(s.shown(s.shop().DisablePage));
    // Long enough for the message to go away and for a hop to have ended, had one been started by
    // mistake.
    s.seconds(2);
    EXPECT_EQ(SavedState::get(Keys::TotalCoins), 199);
    for (int n = 2; n <= 9; ++n) EXPECT_EQ(SavedState::get(Keys::UnlockedPin(n)), 0) << n;
    EXPECT_EQ(SavedState::get(Keys::CurrentSelectedPinNumber), 7);
    EXPECT_FALSE(s.shown(s.shop().InsufficientCoinsText));
    EXPECT_FALSE(s.shown(s.shop().DisablePage));
    EXPECT_TRUE(s.canPress(s.shop().BackButton));
    // A press that works shows that the blocker is really gone.
    EXPECT_TRUE(s.press("Pin1"));

    s.toPage(true, 1);
    SavedState::set(Keys::TotalDiamonds, 3);
    // The same path for diamonds, with 3 against a price of 20. The message is read without a
    // frame in between, so the handler must set it during the call.
    s.shop().UnlockButtonWithDiamonds();
    EXPECT_EQ(s.shop().InsufficientCoinsText->getComponentInChildren<pw::ui::Text>()->text, "Insufficient Diamonds");
    s.seconds(2);
    EXPECT_EQ(SavedState::get(Keys::TotalDiamonds), 3);
}

TEST(Store, AWatchedVideoPaysItsCurrencyAndAClosedOneNothing) {
    struct Case {
        ExternalInterfaceHandler::SimulatedAnswers answer;
        const char* button;
        int coins, diamonds;
    };
    using A = ExternalInterfaceHandler::SimulatedAnswers;
    // A watched video adds 50 coins or 2 diamonds to its own currency and leaves the other alone.
    // Skipped and failed ones leave both balances as they were.
    for (const Case c : {Case{A::Watch, "VideoButtonForCoins", 150, 0}, Case{A::Watch, "VideoButtonForDiamonds", 100, 2},
                         Case{A::Skip, "VideoButtonForCoins", 100, 0}, Case{A::Fail, "VideoButtonForDiamonds", 100, 0}}) {
        SCOPED_TRACE(c.button);
        Shop s;
        SavedState::set(Keys::TotalCoins, 100);
        SavedState::set(Keys::TotalDiamonds, 0);
        // The answer is a static setting shared by the whole program, so it is set before the
        // press and put back to Watch once the video is over.
        ExternalInterfaceHandler::simulatedAnswers = c.answer;
        s.open();
        s.toPage(true, std::string(c.button) == "VideoButtonForCoins" ? 0 : 1);
        // 100 coins are below the price on the first page, and on the second the coin pair is
        // hidden, so this holds for all four cases.
        EXPECT_FALSE(s.canPress(s.shop().UnlockButtonForCoins));
        ASSERT_TRUE(s.press(c.button));
        s.seconds(0.5f);
        ExternalInterfaceHandler::simulatedAnswers = A::Watch;
        EXPECT_EQ(SavedState::get(Keys::TotalCoins), c.coins);
        EXPECT_EQ(SavedState::get(Keys::TotalDiamonds), c.diamonds);
        EXPECT_EQ(s.shop().CoinsText->text, std::to_string(c.coins));
        EXPECT_EQ(s.shop().DiamondsText->text, std::to_string(c.diamonds));
    }
}

TEST(Store, TheBuyingAndTheChoiceAreThereAfterTheShopIsOpenedAgain) {
    Shop s;
    SavedState::set(Keys::TotalCoins, 200);
    // With a single look left to draw, the random unlock has a known result, and 200 coins pay for
    // it exactly.
    unlockPins(1, 8);  // pin 9 is the last of the first page still locked
    s.open();
    s.toPage(true, 0);
    ASSERT_TRUE(s.press("UnlockButtonForCoins"));
    s.seconds(1.5f);
    EXPECT_EQ(SavedState::get(Keys::UnlockedPin(9)), 1);
    EXPECT_EQ(SavedState::get(Keys::TotalCoins), 0);
    // The first page has nothing left to win: its coin pair is gone.
    EXPECT_FALSE(s.shown(s.shop().UnlockButtonForCoins));
    EXPECT_FALSE(s.shown(s.shop().VideoUnlockButtonForCoins));
    ASSERT_TRUE(s.press("Back"));
    s.seconds(0.5f);
    EXPECT_FALSE(s.root().activeSelf());
    // Closing empties the lists, so what the second opening shows has been built again from the
    // save.
    EXPECT_TRUE(s.shop().PinbuttonsList.empty());
    s.open();
    EXPECT_EQ(s.bordered(), "Pin9");
    EXPECT_TRUE(s.shop().CoinTypeButtons.empty());
    EXPECT_EQ(s.item("Pin9")->getComponent<pw::ui::Image>()->color(), s.shop()._NormalImageColor);
}

TEST(Store, FitsEveryWindowShapeWithThePreviewClearOfTheCard) {
    for (const char* size : {"720x1280", "960x1280", "1280x720", "390x844"}) {
        SCOPED_TRACE(size);
        pwtest::TempFolder folder;
        // The app is opened here and not through Shop, because the window size has to be given
        // when it starts.
        std::unique_ptr<pw::App> app = pwtest::openApp("MainMenuScene", folder.file("data"), true, size);
        pw::World& world = app->world();
        for (int i = 0; i < 2; ++i) world.runFrame(1 / 60.f);
        ASSERT_TRUE(pw::AutomationHooks::current().pressButton("Store"));
        for (int i = 0; i < 40; ++i) world.runFrame(1 / 60.f);
        GameObject& shop = StorePageHandler::Instance->gameObject();
        const glm::vec2 screen = world.input().screenSize();
        const auto rectOf = [&](const std::string& path) {
            pw::Transform* t = shop.transform().find(path);
            // A missing path is reported here and gives an empty rectangle, which the size checks
            // below then refuse for the card and the preview.
            EXPECT_TRUE(t) << path;
            return t ? t->gameObject().getComponent<pw::ui::RectTransform>()->screenRect() : pw::ui::Rect{};
        };
        const pw::ui::Rect card = rectOf("Panel"), preview = rectOf("PreviewSlot");
        const pw::ui::Rect coins = rectOf("Top/CoinsPanel"), back = rectOf("Top/Back");
        // An empty rectangle at the corner would pass the checks for bounds and overlap, so a real
        // size is asked for first: at 720x1280 the card must be wider than 180 and the preview
        // taller than 256.
        ASSERT_GT(card.size().x, screen.x / 4);
        ASSERT_GT(preview.size().y, screen.y / 5);
        for (const pw::ui::Rect& r : {card, preview, coins, back}) {
            EXPECT_GE(r.min.x, 0);
            EXPECT_GE(r.min.y, 0);
            EXPECT_LE(r.max.x, screen.x);
            EXPECT_LE(r.max.y, screen.y);
        }
        const auto overlap = [](const pw::ui::Rect& a, const pw::ui::Rect& b) {
            // Strict comparisons, so two rectangles that share just an edge do not count as
            // overlapping.
            return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
        };
        EXPECT_FALSE(overlap(card, preview));
        EXPECT_FALSE(overlap(card, coins));
        EXPECT_FALSE(overlap(preview, coins));
        // Every item of the page shown lies inside the card.
        for (const auto& item : StorePageHandler::Instance->PinbuttonsList) {
            // An item hangs under its page's first child, so the page is two parents up. Items of
            // the other pages are left out, as those pages are not the one on view.
            if (!item || item->transform().parent()->parent()->gameObject().name() != "Page1") continue;
            const pw::ui::Rect r = item->getComponent<pw::ui::RectTransform>()->screenRect();
            EXPECT_GE(r.min.x, card.min.x) << item->name();
            EXPECT_LE(r.max.x, card.max.x) << item->name();
        }
    }
}

}  // namespace
