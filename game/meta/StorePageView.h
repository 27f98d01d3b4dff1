#pragma once
// StorePageView: on the paged view of one shop tab ("PinsContentHolder" or
// "WheelsContentHolder"). Each time its tab shows, the view opens on the page
// of the selected look of that tab; whenever the player settles on another
// page, the shop learns it (StorePageHandler.CurrentPageIndex) and shows that
// page's unlock buttons, and the page dots under the view follow.
#include "engine/object/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollViewPaged.h"

#include <vector>

class StorePageView : public pw::Behaviour<StorePageView> {
  public:
    pw::Handle<pw::ui::ScrollViewPaged> View;
    /// The pins tab's view (else the wheels tab's).
    bool Pins = true;
    /// One dot per page, lit on the page shown.
    std::vector<pw::Handle<pw::ui::Image>> Dots;

    void awake() override;
    void onEnable() override;
    void OnPageChanged(int page);
};
