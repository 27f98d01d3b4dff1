#pragma once
// A pop-up of the main menu that only says something and closes: the notice
// that the device has no network, and the screens of features still to come.
// Its "Close" button closes it (transitions, then 0.25 s later) back to the
// main menu.
#include "engine/ui/Button.h"

class NoticeScreen : public pw::Behaviour<NoticeScreen>, public pw::ui::ButtonHandler {
  public:
    void OnSelectedEvent(pw::GameObject& Item) override;
    void CloseEvent();
};
