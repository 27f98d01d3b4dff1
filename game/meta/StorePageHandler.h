#pragma once
// StorePageHandler: the shop pop-up of the main menu. Two tabs, pins and
// wheels, each a paged view of three pages of item buttons (9 pins or 8
// wheels a page); the pressed item shows in the 3D preview, and an unlocked
// one becomes the selected look. The first page's locked items can be won
// at random for 200 coins, the second page's for 20 diamonds: the selection
// border hops between the candidates eleven times, 0.1 s apart, before one
// is unlocked, paid for and selected. Videos pay 50 coins or 2 diamonds.
// The third page's looks are always unlocked.
//
// Only the shown tab's buttons exist: switching tabs or closing the shop
// destroys them. While a random unlock runs, `DisablePage` covers the page
// and the seven buttons (unlocks, videos, tabs, back) cannot be pressed.
//
// The button templates: a pin button has the tail image as child 1, the head
// image as child 2, the category icon as child 3 and an element hidden on
// every generated button as child 4; a wheel button has the wheel image as
// child 0, the category icon as child 1 and the hidden element as child 2.
// Generated buttons are named "Pin<n>" and "Wheel<n>", laid out in
// `PinColumns` / `WheelColumns` columns on each page's first child.
#include "engine/object/World.h"
#include "engine/render/Texture.h"
#include "engine/time/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollViewPaged.h"
#include "engine/ui/Text.h"
#include "game/bridge/eEXTERNAL_REQ_TYPE.h"

#include <glm/vec4.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class StorePageHandler : public pw::Behaviour<StorePageHandler>, public pw::ui::ButtonHandler {
  public:
    using ObjectRef = pw::Handle<pw::GameObject>;

    static inline pw::Handle<StorePageHandler> Instance;

    static constexpr int kPinsPerPage = 9;
    static constexpr int kWheelsPerPage = 8;
    static constexpr int kPages = 3;
    static constexpr int kCoinPrice = 200;
    static constexpr int kDiamondPrice = 20;
    static constexpr int kVideoCoins = 50;
    static constexpr int kVideoDiamonds = 2;
    /// Hops of the border before a random unlock, and the time between two.
    static constexpr int kHops = 11;
    static constexpr float kHopSeconds = 0.1f;
    /// How long "Insufficient Coins" shows before the page can be used again.
    static constexpr float kInsufficientSeconds = 1.5f;

    int CurrentPageIndex = 0;
    pw::Handle<pw::ui::Text> CoinsText;
    pw::Handle<pw::ui::Text> DiamondsText;
    std::vector<ObjectRef> PinItemsHolder;
    std::vector<ObjectRef> WheelItemsHolder;
    ObjectRef PinsTab;
    ObjectRef WheelsTab;
    ObjectRef ShopPinButton;    // template
    ObjectRef ShopWheelButton;  // template
    ObjectRef Border;           // template
    ObjectRef Pin3d;            // its first child carries the PinMeshHandler
    ObjectRef Wheel3d;
    ObjectRef SkullWheel3d;
    ObjectRef WheelHolder;
    ObjectRef InsufficientCoinsText;
    /// The paged views of the two tabs ("PinsContentHolder", "WheelsContentHolder").
    pw::Handle<pw::ui::ScrollViewPaged> PinsContentHolder;
    pw::Handle<pw::ui::ScrollViewPaged> WheelsContentHolder;
    ObjectRef PinspageButton;
    ObjectRef WheelsPageButton;
    std::shared_ptr<pw::Texture> DiamondIcon;
    std::shared_ptr<pw::Texture> CoinIcon;
    std::vector<ObjectRef> PinbuttonsList;
    std::vector<ObjectRef> wheelButtonList;
    glm::vec4 _NormalImageColor{1};
    /// The tint of a locked item's button.
    glm::vec4 LockedImageColor{0.16f, 0.18f, 0.3f, 1};
    std::vector<ObjectRef> CoinTypeButtons;
    std::vector<ObjectRef> DaimondTypeButtons;
    ObjectRef UnlockButtonForCoins;
    ObjectRef UnlockButtonForDiamonds;
    ObjectRef VideoUnlockButtonForCoins;
    ObjectRef VideoUnlockButtonForDiamonds;
    ObjectRef BackButton;
    ObjectRef DisablePage;
    /// Shown in the unlock row's place on a page without locked looks.
    ObjectRef AllUnlockedNote;
    ObjectRef _SelectedBorder;
    std::vector<float> CurrentSelectedMeshIds;
    std::string Headpath, Tailpath;
    int MaxCount = 0;
    std::vector<ObjectRef> lockedObjList;
    /// Columns of item buttons on a page, and the room between two buttons.
    int PinColumns = 3;
    int WheelColumns = 4;
    float ItemGap = 24;

    // ---- The rules -----------------------------------------------------------------
    /// Pin n is unlocked when "UnlockedPin<n>" is 1, and pins 19 to 27 always.
    static bool IsPinUnlocked(int n);
    /// Wheel n is unlocked when "UnlockedWheel<n>" is 1, and wheels 17 to 24 always.
    static bool IsWheelUnlocked(int n);
    /// The page (0 to 2) of the selected pin / wheel.
    static int SetCurrentpageforPins();
    static int SetCurrentpageforWheels();

    void awake() override;
    /// Each time the shop is shown: the balances, the pins tab, its buttons.
    void onEnable() override;
    /// The previews and the pages' buttons go with the shop.
    void onDisable() override;
    void OnSelectedEvent(pw::GameObject& Item) override;

    /// The same as pressing button n of the pins or wheels tab.
    void OnClickPinButton(int buttonIndex);
    void OnClickWheelButton(int buttonIndex);
    /// Moves the border to pin / wheel n and previews it; an unlocked one is selected and saved.
    void BorderColorForPin(int n);
    void BorderColorForWheel(int n);
    /// Shows and enables the unlock and video buttons of page `id`.
    void EnableDisableUnlockButtons(int id);
    /// The bridge's answer to a video request ("1" coins, "2" diamonds).
    void VideoAdsCallBack(eEXTERNAL_REQ_TYPE reqType, const std::string& requestedId,
                          const std::string& receivedStatus);

    void GeneratePinsBttons();
    void GeneratewheelsBttons();
    /// "Back", once the shop's closing has played: the main menu again.
    void BackEvent();
    void UnlockButtonwithCoins();
    void UnlockButtonWithDiamonds();
    /// The border's hops over the locked items of `TempList`, then the unlock.
    pw::Sequence AnimateBorderToPickRandomOne(std::string str, std::vector<ObjectRef> TempList, std::string Type);
    void UnlockpinandWheels(const std::string& str, const std::string& Type, std::vector<ObjectRef>& Buttons);

    /// A random unlock is running (from the press until the item is paid for).
    bool unlocking() const { return unlocking_; }

  private:
    /// What tells the two tabs' buttons apart.
    struct TabItems {
        const ObjectRef& templ;
        const std::vector<ObjectRef>& pages;
        std::string kind;  // "Pin" or "Wheel": the buttons' names
        int perPage, columns;
        std::vector<ObjectRef>& list;
        int iconChild, hiddenChild;
        bool capturesColour;  // the pins tab learns the unlocked button's colour
        bool (*unlocked)(int n);
        std::function<void(pw::GameObject& button, int n, bool unlocked)> dress;
    };
    void GenerateButtons(const TabItems& tab);
    /// `price` of `Type` ("Coin" or "Diamond") for a random item of `category`.
    void RandomUnlock(int price, const std::string& Type, std::vector<ObjectRef>& category);
    /// Unlocks, pays for and selects a random button of `Buttons`.
    void RandomUnlockOf(const std::string& kind, const std::string& Type, std::vector<ObjectRef>& Buttons);
    void UnlockButtonForPin(int m);
    void UnlockButtonForWheel(int m);
    void SetTexturesforPin();
    void SetTexturesforWheel();
    /// The seven buttons and the page blocker of a running unlock.
    void Block(bool blocked);
    void HideInsufficient();
    void DestroyButtons();
    void PlaceBorder(pw::GameObject& item);
    /// Lays out `button` at place `k` of a page with `columns` columns.
    void PlaceOnPage(pw::GameObject& button, int k, int columns, int perPage) const;
    void ShowBalances();
    bool PinsShown() const;

    bool unlocking_ = false;
};
