/*
 * Sends the bridge its initialise request, then runs the bar and the timer that opens the main
 * menu from the same kLoadingTime.
 */
#include "game/screens/LoadingHandler.h"

#include "engine/object/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/bridge/ExternalInterfaceHandler.h"
#include "game/core/Names.h"

#include <algorithm>

void LoadingHandler::start() {
    ExternalInterfaceHandler::Instance().SendRequest(eEXTERNAL_REQ_TYPE::Initialize, "");
    invoke(&LoadingHandler::NextScene, kLoadingTime);
}

void LoadingHandler::update() {
    shown_ += pw::Time::deltaTime();
    // After 1 s of 2 the anchor is at 0.5; the clamp stops a late frame from pushing it past 1.
    if (pw::ui::RectTransform* fill = ProgressFill.get())
        fill->anchorMax.x = std::clamp(shown_ / kLoadingTime, 0.f, 1.f);
}

void LoadingHandler::NextScene() {
    pw::World::current().loadScene(kMainMenuSceneName);
}
