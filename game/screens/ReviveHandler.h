#pragma once
// ReviveHandler: the revive offer after a failed attempt, in level mode and
// endless mode alike ("InfiniteMode" is endless mode). A countdown runs on
// its label ("5 SEC") and slider; "WatchVideo" asks the request bridge for a
// rewarded video, and a video watched to the end revives: a fresh pin at the
// launch point and the wheel turning again. "Close", or the countdown
// running out, gives up the offer and leads to the failed screen.
//
// The screen leaves as every screen does: its closing transition first, the
// change 0.25 s later; once it is leaving, the countdown stops and a late
// video answer grants nothing. The endless mode's revive and close actions
// live in ReviveHandlerEndless.cpp.
#include "engine/object/World.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/bridge/eEXTERNAL_REQ_TYPE.h"

#include <string>

class ReviveHandler : public pw::Behaviour<ReviveHandler> {
  public:
    pw::Handle<pw::ui::Text> TimerText;
    pw::Handle<pw::ui::Slider> Slider;
    /// Seconds left; set in the scene and counted down in place (not reset
    /// when the screen is shown again: one offer per attempt).
    float WaitTimer = 5;

    /// Each time the screen is shown.
    void onEnable() override;
    /// The countdown, and the offer's end when it runs out.
    void update() override;
    /// "WatchVideo" and "Close".
    void OnSelecetedEvent(pw::GameObject& Item);
    /// The bridge's answer to the video request.
    void VideoAdsCallBack(eEXTERNAL_REQ_TYPE reqType, const std::string& requestedId,
                          const std::string& receivedStatus);

    /// Level mode: the revive granted.
    void VideoEvent();
    /// Level mode: the offer given up; the failed screen follows.
    void CloseEvent();
    /// Endless mode: the revive granted.
    void InfiniteModeVideoEvent();
    /// Endless mode: the offer given up; the failed screen follows.
    void InfinteModeCloseEVent();

    /// The screen is on its way out (a revive granted or the offer given up).
    bool leaving() const { return leaving_; }

  private:
    static bool endless();
    /// Closes the screen and runs `then` once its transition is over.
    void leave(void (ReviveHandler::*then)());
    /// Closes the screen, and hides it once its transition is over.
    void hide();
    void hideNow();
    void showSeconds(const std::string& seconds);

    bool leaving_ = false;
};
