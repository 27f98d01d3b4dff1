/*
 * Runs the revive offer from the moment its screen is shown until it ends. The countdown running
 * out, the "Close" button and a granted revive all go through leave(), which raises leaving_ and
 * hands a follow-up method to closeScreenThen. While leaving_ is up, the countdown, the buttons
 * and a video answer do nothing; showing the screen again lowers it. The active scene's name picks
 * the level or the endless actions.
 */
#include "game/screens/ReviveHandler.h"

#include "engine/ui/Image.h"
#include "game/bridge/ExternalInterfaceHandler.h"
#include "game/core/GameLevelState.h"
#include "game/core/Keys.h"
#include "game/core/SavedState.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayHandler.h"
#include "game/play/Levelhandler.h"
#include "game/play/WheelController.h"
#include "game/screens/ItweenTransistion.h"

#include <fmt/format.h>

#include <cmath>

using pw::GameObject;
using pw::World;

namespace {

void destroyChildrenNow(GameObject* parent) {
    if (!parent) return;
    // The count is read again on each pass, so the child has to be gone at once; a removal put off
    // until later would keep this loop running for ever.
    while (parent->transform().childCount() > 0)
        World::current().destroyImmediate(parent->transform().child(0)->gameObject());
}

}  // namespace

bool ReviveHandler::endless() { return World::current().activeSceneName() == "InfiniteMode"; }

void ReviveHandler::showSeconds(const std::string& seconds) {
    if (TimerText) TimerText->setText(seconds + " SEC");
}

void ReviveHandler::onEnable() {
    leaving_ = false;
    if (TimerText) TimerText->gameObject().setActive(true);
    showSeconds(fmt::format("{}", WaitTimer));
    if (Slider) Slider->setValue(WaitTimer);
    // The pin that waited at the launch point goes; a revive brings a new one.
    if (!endless())
        if (GameManager* gm = GameManager::Instance.get(); gm && gm->PinGenerationPOint)
            for (pw::Transform* pin : gm->PinGenerationPOint->transform().children())
                World::current().destroy(pin->gameObject());
}

void ReviveHandler::update() {
    if (leaving_) return;
    if (WaitTimer > 0) {
        WaitTimer -= pw::Time::deltaTime();
        if (Slider) Slider->setValue(WaitTimer);
        // Whole seconds, cut rather than rounded: 4.98 shows 4, and a last step to -0.01 shows 0.
        showSeconds(std::to_string(int(std::trunc(WaitTimer))));
        return;
    }
    leave(endless() ? &ReviveHandler::InfinteModeCloseEVent : &ReviveHandler::CloseEvent);
}

void ReviveHandler::OnSelecetedEvent(GameObject& Item) {
    if (leaving_) return;
    if (Item.name() == "WatchVideo") {
        // The countdown runs on while the video is asked for.
        ExternalInterfaceHandler::Instance().SendRequest(
            eEXTERNAL_REQ_TYPE::Show_Video_Ads, endless() ? "2" : "1",
            ExternalInterfaceHandler::callBack(*this, &ReviveHandler::VideoAdsCallBack));
    } else if (Item.name() == "Close") {
        leave(endless() ? &ReviveHandler::InfinteModeCloseEVent : &ReviveHandler::CloseEvent);
    }
}

void ReviveHandler::VideoAdsCallBack(eEXTERNAL_REQ_TYPE, const std::string& requestedId,
                                     const std::string& receivedStatus) {
    // A video finished after the offer ended revives nothing.
    if (leaving_ || !gameObject().activeInHierarchy()) return;
    if (receivedStatus != "true" || requestedId.empty()) return;
    if (requestedId == "1")
        VideoEvent();
    else if (requestedId == "2")
        InfiniteModeVideoEvent();
}

void ReviveHandler::leave(void (ReviveHandler::*then)()) {
    // Raised before the transition starts, so the next update, with the timer still at or below
    // zero, doesn't leave a second time.
    leaving_ = true;
    closeScreenThen(*this, gameObject(), then);
}

void ReviveHandler::hide() { leave(&ReviveHandler::hideNow); }

void ReviveHandler::hideNow() { gameObject().setActive(false); }

void ReviveHandler::VideoEvent() {
    GameManager* gm = GameManager::Instance.get();
    if (gm) gm->HasReviveUsed = true;
    if (WheelController* wheel = WheelController::Instance.get()) wheel->setEnabled(true);
    // The launch point is emptied before PinGeneration is called, so an old pin doesn't stand
    // beside the new one.
    if (gm) destroyChildrenNow(gm->PinGenerationPOint.get());
    if (Levelhandler* flow = Levelhandler::_Instance.get()) flow->PinGeneration();
    if (GamePlayHandler* hud = GamePlayHandler::Instance.get(); hud && hud->HeartsNormal &&
                                                                 hud->HeartsNormal->transform().childCount() > 0)
        if (auto* heart = hud->HeartsNormal->transform().child(0)->gameObject().getComponent<pw::ui::Image>())
            heart->setEnabled(true);
    // Comes last: the play objects are already set up for the revive while the screen is still
    // closing.
    hide();
}

void ReviveHandler::CloseEvent() {
    // Level mode stores 1 here, endless mode 2.
    SavedState::set(Keys::GameOver, 1);
    GameLevelState::pinSubCount = 0;
    if (GamePlayHandler* hud = GamePlayHandler::Instance.get()) hud->PlayerHearts = 0;
    if (TimerText) TimerText->gameObject().setActive(false);
    if (Levelhandler* flow = Levelhandler::_Instance.get()) flow->Levelfailed();
}
