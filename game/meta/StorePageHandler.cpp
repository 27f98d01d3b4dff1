/*
 * Runs the shop's pin and wheel tabs. Opening the page or switching tab destroys the old buttons
 * and builds the new tab's, filing the locked ones of the first two pages under coins or diamonds.
 * Selecting an item moves one shared border onto its button, and the saved selection is then read
 * back from the border's parent. A paid unlock blocks the page, hops the border about, draws a
 * winner from the matching list, saves it together with the payment and gives the page back.
 */
#include "game/meta/StorePageHandler.h"

#include "engine/render/MeshRenderer.h"
#include "engine/time/Random.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollViewPaged.h"
#include "game/bridge/ExternalInterfaceHandler.h"
#include "game/core/DataManager.h"
#include "game/core/Keys.h"
#include "game/core/SavedState.h"
#include "game/meta/Catalogue.h"
#include "game/meta/PinLooks.h"
#include "game/meta/PinMeshHandler.h"
#include "game/meta/StoreSprites.h"
#include "game/screens/ItweenTransistion.h"
#include "game/screens/MainMenuManager.h"
#include "game/screens/ScreenKit.h"

#include <algorithm>
#include <charconv>

using pw::GameObject;
using pw::World;
namespace ui = pw::ui;

namespace {

constexpr int kFirstFreePin = 19;
constexpr int kFirstFreeWheel = Catalogue::kFirstSkullWheel;
/// A plain head and tail show a locked pin in the preview, untinted.
constexpr glm::vec4 kPlainLook{1, 1, 1, 1};

void show(const pw::Handle<GameObject>& object, bool on) {
    if (GameObject* g = object.get()) g->setActive(on);
}

void setInteractable(const pw::Handle<GameObject>& object, bool on) {
    if (GameObject* g = object.get())
        if (auto* b = g->getComponent<ui::Button>()) b->setInteractable(on);
}

// Gives null when the parent has too few children, so callers can probe a button's layout by
// position. The index must not be negative.
GameObject* childOf(GameObject& parent, int index) {
    return index < parent.transform().childCount() ? &parent.transform().child(index)->gameObject() : nullptr;
}

ui::Image* imageOf(GameObject& parent, int index) {
    GameObject* child = childOf(parent, index);
    return child ? child->getComponent<ui::Image>() : nullptr;
}

/// The number after `prefix` in a button's name ("Pin12" → 12), or 0.
int numberAfter(const std::string& name, std::string_view prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
    int n = 0;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    const auto [end, ec] = std::from_chars(first, last, n);
    // The rest of the name must be a number to its last character, so "PinsPageButton" gives 0 and
    // not a pin. Zero can stand for "no match" because items are numbered from 1.
    return ec == std::errc() && end == last ? n : 0;
}

GameObject* findButton(const std::vector<pw::Handle<GameObject>>& buttons, const std::string& name) {
    for (const auto& b : buttons)
        if (GameObject* g = b.get(); g && g->name() == name) return g;
    return nullptr;
}

}  // namespace

bool StorePageHandler::IsPinUnlocked(int n) {
    // Pins from 19 up never consult the saved state. Below that, only a saved 1 counts as
    // unlocked.
    return n >= kFirstFreePin || SavedState::get(Keys::UnlockedPin(n)) == 1;
}

bool StorePageHandler::IsWheelUnlocked(int n) {
    return n >= kFirstFreeWheel || SavedState::get(Keys::UnlockedWheel(n)) == 1;
}

int StorePageHandler::SetCurrentpageforPins() {
    const int n = SavedState::get(Keys::CurrentSelectedPinNumber);
    // Pins 1 to 9 are on page 0, 10 to 18 on page 1 and the rest on page 2.
    return n < 10 ? 0 : n < 19 ? 1 : 2;
}

int StorePageHandler::SetCurrentpageforWheels() {
    const int n = SavedState::get(Keys::CurrentSelectedWheelNumber);
    // Wheels sit eight to a page here: 8 gives page 0, 9 and 16 give page 1, and 17 gives page 2.
    return n < 9 ? 0 : n <= 16 ? 1 : 2;
}

void StorePageHandler::awake() {
    Instance = pw::Handle<StorePageHandler>(this);
}

void StorePageHandler::onEnable() {
    // A shop left in the middle of something starts clean.
    DestroyButtons();
    MaxCount = 0;
    lockedObjList.clear();
    Block(false);
    ShowBalances();
    // Block(false) above chose the tab buttons from whichever tab was left open, so they are set
    // again here for the pins tab that is about to be shown.
    setInteractable(PinspageButton, false);
    setInteractable(WheelsPageButton, true);
    show(PinsTab, true);
    show(Pin3d, true);
    show(WheelsTab, false);
    show(Wheel3d, false);
    show(SkullWheel3d, false);
    show(WheelHolder, false);
    GeneratePinsBttons();
}

void StorePageHandler::onDisable() {
    // Hides the previews of both tabs, whichever one was open when the page closed.
    show(Pin3d, false);
    show(Wheel3d, false);
    show(SkullWheel3d, false);
    show(WheelHolder, false);
}

void StorePageHandler::ShowBalances() {
    screenkit::setNumber(CoinsText, SavedState::get(Keys::TotalCoins));
    screenkit::setNumber(DiamondsText, SavedState::get(Keys::TotalDiamonds));
}

bool StorePageHandler::PinsShown() const {
    const GameObject* tab = PinsTab.get();
    return tab && tab->activeSelf();
}

// ---- Buttons -------------------------------------------------------------------------

void StorePageHandler::PlaceOnPage(GameObject& button, int k, int columns, int perPage) const {
    auto* rect = button.getComponent<ui::RectTransform>();
    if (!rect) return;
    // The page's buttons centred on its first child, row by row from the top.
    const int rows = (perPage + columns - 1) / columns;
    // One step is a button's size plus the gap. With nine buttons in three columns, k = 5 is
    // column 2 of row 1, which lands one step right of the centre and level with it; k = 0 lands
    // one step left and one step up.
    const glm::vec2 step = rect->sizeDelta + glm::vec2(ItemGap);
    const int column = k % columns, row = k / columns;
    rect->setAnchor({0.5f, 0.5f});
    rect->setAnchoredPosition(
        {(float(column) - float(columns - 1) / 2) * step.x, (float(rows - 1) / 2 - float(row)) * step.y});
}

// Builds one button per slot on each page and registers it in the tab's list. Buttons from an
// earlier build must already be gone, since this only appends. The item number comes from the page
// and slot, so a page that is missing or has no child is skipped without shifting the numbers of
// later pages: with nine to a page, slot 0 of page 1 is item 10.
void StorePageHandler::GenerateButtons(const TabItems& tab) {
    GameObject* templ = tab.templ.get();
    if (!templ) return;
    World& world = World::current();
    for (size_t p = 0; p < tab.pages.size(); ++p) {
        GameObject* page = tab.pages[p].get();
        GameObject* items = page ? childOf(*page, 0) : nullptr;
        if (!items) continue;
        for (int k = 0; k < tab.perPage; ++k) {
            const int i = int(p) * tab.perPage + k, n = i + 1;
            GameObject& button = world.instantiate(*templ, &items->transform());
            // The name carries the item number. Presses, findButton and the saving of the
            // selection all recover the item from it, so its form must stay the kind followed
            // directly by the number.
            button.setName(tab.kind + std::to_string(n));
            button.transform().setLocalScale(glm::vec3(1));
            PlaceOnPage(button, k, tab.columns, tab.perPage);
            if (auto* b = button.getComponent<ui::Button>()) b->addTarget(*this);
            tab.list.emplace_back(&button);
            auto* image = button.getComponent<ui::Image>();
            if (GameObject* hidden = childOf(button, tab.hiddenChild)) hidden->setActive(false);
            ui::Image* icon = imageOf(button, tab.iconChild);
            const bool unlocked = tab.unlocked(n);
            tab.dress(button, n, unlocked);
            if (unlocked) {
                // Remembers the look of an unlocked button so that an unlock can restore it later.
                // Only the pins tab captures it, and the wheels reuse that colour; onEnable builds
                // the pins first.
                if (image && tab.capturesColour) _NormalImageColor = image->color();
                if (icon) icon->setEnabled(false);
                continue;
            }
            if (image) image->setColor(LockedImageColor);
            // The first page's locked looks are for coins, the second's for diamonds.
            if (i >= 2 * tab.perPage) continue;
            const bool coins = i < tab.perPage;
            if (icon) icon->texture = coins ? CoinIcon : DiamondIcon;
            (coins ? CoinTypeButtons : DaimondTypeButtons).emplace_back(&button);
        }
    }
    // The border is created once and kept across rebuilds. It has to exist before the callers go
    // on to place it on the selected item.
    if (!_SelectedBorder)
        if (GameObject* border = Border.get()) _SelectedBorder = world.instantiate(*border, &transform());
}

void StorePageHandler::GeneratePinsBttons() {
    GenerateButtons({ShopPinButton, PinItemsHolder, "Pin", kPinsPerPage, PinColumns, PinbuttonsList, 3, 4, true,
                     &IsPinUnlocked, [](GameObject& button, int n, bool unlocked) {
                         StoreSprites::AssignPinSprites(n, imageOf(button, 2), imageOf(button, 1), unlocked);
                     }});
    // Comes after the build because it looks the button up in the list just filled. This is also
    // what restores the saved selection when the tab opens.
    BorderColorForPin(SavedState::get(Keys::CurrentSelectedPinNumber));
}

void StorePageHandler::GeneratewheelsBttons() {
    GenerateButtons({ShopWheelButton, WheelItemsHolder, "Wheel", kWheelsPerPage, WheelColumns, wheelButtonList, 1, 2,
                     false, &IsWheelUnlocked, [](GameObject& button, int n, bool unlocked) {
                         StoreSprites::AssignWheelSprites(n, imageOf(button, 0), unlocked);
                     }});
    BorderColorForWheel(SavedState::get(Keys::CurrentSelectedWheelNumber));
}

void StorePageHandler::DestroyButtons() {
    // The border outlives the buttons it sits on.
    if (GameObject* border = _SelectedBorder.get()) {
        // Moved back under the page first, because destroying the button would take its child
        // border with it. It stays hidden until PlaceBorder puts it on another button.
        border->transform().setParent(&transform(), false);
        if (auto* image = border->getComponent<ui::Image>()) image->setEnabled(false);
    }
    World& world = World::current();
    for (auto* list : {&PinbuttonsList, &wheelButtonList}) {
        for (const auto& b : *list)
            if (GameObject* g = b.get()) world.destroyImmediate(*g);
        list->clear();
    }
    // These lists refer to the same buttons that were just destroyed, so they are emptied along
    // with them and filled again by GenerateButtons.
    CoinTypeButtons.clear();
    DaimondTypeButtons.clear();
}

// Making the border a child of the item does more than place it: SetTexturesforPin and
// SetTexturesforWheel read the parent's name to learn what is selected.
void StorePageHandler::PlaceBorder(GameObject& item) {
    GameObject* border = _SelectedBorder.get();
    if (!border) return;
    border->transform().setParent(&item.transform(), false);
    if (auto* rect = border->getComponent<ui::RectTransform>()) rect->setAnchoredPosition({0, 0});
    border->transform().setLocalScale(glm::vec3(1));
    if (auto* image = border->getComponent<ui::Image>()) image->setEnabled(true);
}

// ---- Selection -----------------------------------------------------------------------

void StorePageHandler::OnClickPinButton(int buttonIndex) {
    BorderColorForPin(buttonIndex);
}

void StorePageHandler::OnClickWheelButton(int buttonIndex) {
    BorderColorForWheel(buttonIndex);
}

// Selects pin n, previews it and, if it is unlocked, saves it as the current pin. It does nothing
// unless the pins tab's buttons exist. A locked pin still receives the border and a plain preview,
// but returns before the save, so the earlier choice stays in force. The unlock path also ends
// here, after the pin has been marked as unlocked.
void StorePageHandler::BorderColorForPin(int n) {
    GameObject* button = findButton(PinbuttonsList, "Pin" + std::to_string(n));
    if (!button) return;
    PlaceBorder(*button);
    GameObject* pin = nullptr;
    if (GameObject* holder = Pin3d.get()) pin = childOf(*holder, 0);
    PinMeshHandler* look = pin ? pin->getComponent<PinMeshHandler>() : nullptr;
    // Pins are numbered from 1 while the mesh index starts at 0, so pin 1 asks for mesh 0.
    if (look) look->AssignPinMesh(n - 1);
    EnableDisableUnlockButtons(CurrentPageIndex);
    // Both renderers are taken from look, so wherever head or tail is set, look is set too and can
    // be used below without another test.
    pw::MeshRenderer* head = look ? look->_PinHeadMeshFilter.get() : nullptr;
    pw::MeshRenderer* tail = look ? look->_PintailMeshFilter.get() : nullptr;
    if (!IsPinUnlocked(n)) {
        if (head && head->material()) {
            head->material()->setTexture(look->_DisablePinHead);
            head->material()->setColor(kPlainLook);
        }
        if (tail && tail->material()) tail->material()->setTexture(look->_Disabledpintail);
        return;
    }
    StoreSprites::AssignPinSprites(n, imageOf(*button, 2), imageOf(*button, 1), true);
    if (auto* image = _SelectedBorder ? _SelectedBorder->getComponent<ui::Image>() : nullptr)
        image->setColor(glm::vec4(1));
    if (head && head->material()) head->material()->setTexture(look->NormalPinHead);
    if (tail && tail->material() && look->pinTail.size() > 1) tail->material()->setTexture(look->pinTail[1]);
    // Must follow PlaceBorder, since the number it saves is taken from the button the border now
    // sits on.
    SetTexturesforPin();
    if (ui::Image* icon = imageOf(*button, 3)) icon->setEnabled(false);
}

// The wheel counterpart of BorderColorForPin, with the same early return for a locked item. It
// also switches between the ordinary and the skull preview, so exactly one of them is asked to
// show.
void StorePageHandler::BorderColorForWheel(int n) {
    GameObject* button = findButton(wheelButtonList, "Wheel" + std::to_string(n));
    if (!button) return;
    PlaceBorder(*button);
    EnableDisableUnlockButtons(CurrentPageIndex);
    // A locked wheel is an ordinary one: the grey look on the ordinary preview.
    const bool skull = n >= Catalogue::kFirstSkullWheel;
    show(Wheel3d, !skull);
    show(SkullWheel3d, skull);
    DataManager* data = DataManager::Instance.get();
    if (!IsWheelUnlocked(n)) {
        // Look 0 stands for a locked wheel here, as real wheels are numbered from 1.
        if (data) data->AssignWheelTextures(0);
        return;
    }
    StoreSprites::AssignWheelSprites(n, imageOf(*button, 0), true);
    if (auto* image = _SelectedBorder ? _SelectedBorder->getComponent<ui::Image>() : nullptr)
        image->setColor(glm::vec4(1));
    if (data) data->AssignWheelTextures(n);
    SetTexturesforWheel();
    if (ui::Image* icon = imageOf(*button, 1)) icon->setEnabled(false);
}

void StorePageHandler::SetTexturesforPin() {
    GameObject* border = _SelectedBorder.get();
    pw::Transform* parent = border ? border->transform().parent() : nullptr;
    const int m = parent ? numberAfter(parent->gameObject().name(), "Pin") : 0;
    // The range and unlock tests keep a bad or locked number out of the saved state. A parent
    // whose name is not "Pin" plus a number gives 0 and saves nothing.
    if (m >= 1 && m <= kPinLookCount && IsPinUnlocked(m)) SavedState::set(Keys::CurrentSelectedPinNumber, m);
}

void StorePageHandler::SetTexturesforWheel() {
    GameObject* border = _SelectedBorder.get();
    pw::Transform* parent = border ? border->transform().parent() : nullptr;
    const int m = parent ? numberAfter(parent->gameObject().name(), "Wheel") : 0;
    if (m >= 1 && m <= kWheelLookCount && IsWheelUnlocked(m)) SavedState::set(Keys::CurrentSelectedWheelNumber, m);
}

// Shows the unlock and video buttons that suit page id. Page 0 offers coins and page 1 diamonds,
// each only while its list still has a locked item; page 2 offers neither. Any other id changes
// nothing. It must run again whenever a balance, a list or the page changes.
void StorePageHandler::EnableDisableUnlockButtons(int id) {
    const auto pair = [](const pw::Handle<GameObject>& unlock, const pw::Handle<GameObject>& video, bool shown,
                         bool affordable) {
        show(unlock, shown);
        show(video, shown);
        // Only the unlock button depends on the balance. The video button is left alone, so a
        // player who is short can still use it to earn more.
        if (shown) setInteractable(unlock, affordable);
    };
    switch (id) {
        case 0:
            pair(UnlockButtonForCoins, VideoUnlockButtonForCoins, !CoinTypeButtons.empty(),
                 SavedState::get(Keys::TotalCoins) >= kCoinPrice);
            pair(UnlockButtonForDiamonds, VideoUnlockButtonForDiamonds, false, false);
            break;
        case 1:
            pair(UnlockButtonForDiamonds, VideoUnlockButtonForDiamonds, !DaimondTypeButtons.empty(),
                 SavedState::get(Keys::TotalDiamonds) >= kDiamondPrice);
            pair(UnlockButtonForCoins, VideoUnlockButtonForCoins, false, false);
            break;
        case 2:
            pair(UnlockButtonForCoins, VideoUnlockButtonForCoins, false, false);
            pair(UnlockButtonForDiamonds, VideoUnlockButtonForDiamonds, false, false);
            break;
        default: return;
    }
    const auto shown = [](const pw::Handle<GameObject>& g) { return g && g->activeSelf(); };
    // The note appears when the page has no unlock button to show. Being unable to pay does not
    // bring it up, because that only disables the button.
    show(AllUnlockedNote, !shown(UnlockButtonForCoins) && !shown(UnlockButtonForDiamonds));
    // While an unlock runs, the refresh of a selection leaves the buttons blocked.
    if (unlocking_) Block(true);
}

// ---- Presses -------------------------------------------------------------------------

void StorePageHandler::OnSelectedEvent(GameObject& Item) {
    // Block does not disable the item buttons themselves, so this test is what keeps a press from
    // moving the border during a draw.
    if (unlocking_) return;
    const std::string& name = Item.name();
    if (const int n = numberAfter(name, "Pin")) {
        OnClickPinButton(n);
    } else if (const int w = numberAfter(name, "Wheel")) {
        OnClickWheelButton(w);
    } else if (name == "PinsPageButton") {
        DestroyButtons();
        show(WheelsTab, false);
        show(Wheel3d, false);
        show(SkullWheel3d, false);
        show(WheelHolder, false);
        show(PinsTab, true);
        show(Pin3d, true);
        GeneratePinsBttons();
        setInteractable(PinspageButton, false);
        setInteractable(WheelsPageButton, true);
        // Building the buttons has already refreshed the unlock buttons, but with the page index
        // left over from the other tab. The index is read from this tab's view and the refresh
        // repeated.
        if (const ui::ScrollViewPaged* view = PinsContentHolder.get()) CurrentPageIndex = view->currentPage();
        EnableDisableUnlockButtons(CurrentPageIndex);
    } else if (name == "WheelspageButton") {
        DestroyButtons();
        show(PinsTab, false);
        show(Pin3d, false);
        show(WheelHolder, true);
        show(WheelsTab, true);
        // Must come before the buttons are built: selecting the saved wheel may swap this preview
        // for the skull one, and showing it afterwards would leave both visible.
        show(Wheel3d, true);
        GeneratewheelsBttons();
        setInteractable(PinspageButton, true);
        setInteractable(WheelsPageButton, false);
        if (const ui::ScrollViewPaged* view = WheelsContentHolder.get()) CurrentPageIndex = view->currentPage();
        EnableDisableUnlockButtons(CurrentPageIndex);
    } else if (name == "UnlockButtonForCoins") {
        UnlockButtonwithCoins();
    } else if (name == "UnlockButtonForDiamonds") {
        UnlockButtonWithDiamonds();
    } else if (name == "VideoButtonForCoins" || name == "VideoButtonForDiamonds") {
        // The id sent, "1" for coins or "2" for diamonds, comes back in VideoAdsCallBack and
        // decides which balance is credited.
        ExternalInterfaceHandler::Instance().SendRequest(
            eEXTERNAL_REQ_TYPE::Show_Video_Ads, name == "VideoButtonForCoins" ? "1" : "2",
            ExternalInterfaceHandler::callBack(*this, &StorePageHandler::VideoAdsCallBack));
    } else if (name == "Back") {
        closeScreenThen(*this, gameObject(), &StorePageHandler::BackEvent);
    }
}

void StorePageHandler::BackEvent() {
    DestroyButtons();
    if (MainMenuManager* manager = MainMenuManager::Instance.get())
        manager->BackToMainMenu(gameObject());
    else
        gameObject().setActive(false);
}

void StorePageHandler::VideoAdsCallBack(eEXTERNAL_REQ_TYPE, const std::string& requestedId,
                                        const std::string& receivedStatus) {
    // Credits only a status of exactly "true"; any other answer leaves the balances untouched.
    if (receivedStatus != "true" || requestedId.empty()) return;
    if (requestedId == "1")
        screenkit::setNumber(CoinsText, SavedState::add(Keys::TotalCoins, kVideoCoins));
    else if (requestedId == "2")
        screenkit::setNumber(DiamondsText, SavedState::add(Keys::TotalDiamonds, kVideoDiamonds));
    else
        return;
    // The new balance may now cover the price, so the unlock button is judged again.
    EnableDisableUnlockButtons(CurrentPageIndex);
}

// ---- Random unlocks ------------------------------------------------------------------

void StorePageHandler::UnlockButtonwithCoins() {
    RandomUnlock(kCoinPrice, "Coin", CoinTypeButtons);
}

void StorePageHandler::UnlockButtonWithDiamonds() {
    RandomUnlock(kDiamondPrice, "Diamond", DaimondTypeButtons);
}

void StorePageHandler::RandomUnlock(int price, const std::string& Type, std::vector<ObjectRef>& category) {
    // Set before anything else, so that presses are ignored until one of the endings clears it:
    // HideInsufficient, an empty list or UnlockpinandWheels.
    unlocking_ = true;
    Block(true);
    const bool coins = Type == "Coin";
    if (SavedState::get(coins ? Keys::TotalCoins : Keys::TotalDiamonds) < price) {
        // Said for a moment; then the page can be used again.
        if (GameObject* message = InsufficientCoinsText.get()) {
            message->setActive(true);
            if (auto* text = message->getComponentInChildren<ui::Text>())
                text->setText(coins ? "Insufficient Coins" : "Insufficient Diamonds");
        }
        invoke(&StorePageHandler::HideInsufficient, kInsufficientSeconds);
        return;
    }
    // The list is passed by value, so the sequence keeps its own copy across its waits, as it does
    // of the two strings, which are temporaries here.
    startSequence(AnimateBorderToPickRandomOne(PinsShown() ? "Pin" : "Wheel", category, Type));
}

void StorePageHandler::HideInsufficient() {
    show(InsufficientCoinsText, false);
    // The flag is cleared before the refresh, which would otherwise block the page again. The
    // refresh comes last because Block(false) enables the unlock buttons whatever the balance.
    unlocking_ = false;
    Block(false);
    EnableDisableUnlockButtons(CurrentPageIndex);
}

pw::Sequence StorePageHandler::AnimateBorderToPickRandomOne(std::string str, std::vector<ObjectRef> TempList,
                                                            std::string Type) {
    if (TempList.empty()) {
        // Nothing left to win: the page is given back at once.
        unlocking_ = false;
        Block(false);
        EnableDisableUnlockButtons(CurrentPageIndex);
        co_return;
    }
    for (const ObjectRef& item : TempList)
        if (std::find(lockedObjList.begin(), lockedObjList.end(), item) == lockedObjList.end())
            lockedObjList.push_back(item);
    // The hops are only for show: the item the border stops on has no bearing on the winner, which
    // RandomUnlockOf draws separately. The list cannot be empty here, so the random index has
    // something to pick.
    while (MaxCount < kHops) {
        ++MaxCount;
        const ObjectRef& hop = lockedObjList[size_t(pw::Random::range(0, int(lockedObjList.size())))];
        if (GameObject* item = hop.get()) PlaceBorder(*item);
        co_await pw::WaitForSeconds{kHopSeconds};
    }
    // Hands over the member list and not the copy, because the winner has to be removed from the
    // list that later draws use.
    UnlockpinandWheels(str, Type, Type == "Coin" ? CoinTypeButtons : DaimondTypeButtons);
}

void StorePageHandler::UnlockpinandWheels(const std::string& str, const std::string& Type,
                                          std::vector<ObjectRef>& Buttons) {
    RandomUnlockOf(str, Type, Buttons);
    // Without this reset the next draw would find the count already at kHops and skip its
    // animation.
    MaxCount = 0;
    lockedObjList.clear();
    unlocking_ = false;
    Block(false);
    EnableDisableUnlockButtons(CurrentPageIndex);
}

void StorePageHandler::RandomUnlockOf(const std::string& kind, const std::string& Type,
                                      std::vector<ObjectRef>& Buttons) {
    if (Buttons.empty()) return;
    const bool coins = Type == "Coin";
    const IntKey& balance = coins ? Keys::TotalCoins : Keys::TotalDiamonds;
    const int price = coins ? kCoinPrice : kDiamondPrice;
    // The balance is looked at again: it is never spent below zero.
    if (SavedState::get(balance) < price) return;
    const size_t drawn = size_t(pw::Random::range(0, int(Buttons.size())));
    GameObject* button = Buttons[drawn].get();
    const int m = button ? numberAfter(button->name(), kind) : 0;
    // Removed before the unlock, so the refresh it triggers already counts one locked item fewer.
    // An entry whose button is gone or misnamed is dropped too, and costs nothing.
    Buttons.erase(Buttons.begin() + std::ptrdiff_t(drawn));
    if (m == 0) return;
    // The look, the selection and the payment are saved together or not at all.
    SavedState::Together together;
    if (kind == "Pin")
        UnlockButtonForPin(m);
    else
        UnlockButtonForWheel(m);
    const int left = SavedState::add(balance, -price);
    screenkit::setNumber(coins ? CoinsText : DiamondsText, left);
}

void StorePageHandler::UnlockButtonForPin(int m) {
    // Saved before BorderColorForPin runs, as that asks IsPinUnlocked and would otherwise show the
    // new pin as locked and leave it unselected.
    SavedState::set(Keys::UnlockedPin(m), 1);
    if (GameObject* button = findButton(PinbuttonsList, "Pin" + std::to_string(m)))
        if (auto* image = button->getComponent<ui::Image>()) image->setColor(_NormalImageColor);
    BorderColorForPin(m);
}

void StorePageHandler::UnlockButtonForWheel(int m) {
    SavedState::set(Keys::UnlockedWheel(m), 1);
    if (GameObject* button = findButton(wheelButtonList, "Wheel" + std::to_string(m)))
        if (auto* image = button->getComponent<ui::Image>()) image->setColor(_NormalImageColor);
    BorderColorForWheel(m);
}

// Blocks or frees the unlock, video, back and tab buttons, and shows DisablePage while blocked.
// Freeing takes no account of prices, so EnableDisableUnlockButtons has to follow.
void StorePageHandler::Block(bool blocked) {
    for (const auto* b : {&UnlockButtonForCoins, &UnlockButtonForDiamonds, &VideoUnlockButtonForCoins,
                          &VideoUnlockButtonForDiamonds, &BackButton})
        setInteractable(*b, !blocked);
    // The shown tab's button stays as it is, bright: it cannot be pressed
    // again. The other is shut while blocked but keeps its dim look, so only
    // the shown tab ever looks chosen.
    const bool pins = PinsShown();
    const pw::Handle<GameObject>& shownTab = pins ? PinspageButton : WheelsPageButton;
    const pw::Handle<GameObject>& otherTab = pins ? WheelsPageButton : PinspageButton;
    setInteractable(shownTab, false);
    const ui::Button* chosen = shownTab ? shownTab->getComponent<ui::Button>() : nullptr;
    if (ui::Button* other = otherTab ? otherTab->getComponent<ui::Button>() : nullptr) {
        // While blocked, the other tab's disabled colour is its own normal one, so disabling it
        // changes nothing visible. Once freed, it takes the chosen tab's disabled colour again,
        // ready for when it becomes the shown tab.
        if (chosen) other->disabledColor = blocked ? other->normalColor : chosen->disabledColor;
        other->setInteractable(!blocked);
    }
    show(DisablePage, blocked);
}
