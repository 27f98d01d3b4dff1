/*
 * Fetches the server's time as one coroutine: clears the stored text, sends the request, waits,
 * and stores the rewritten answer only after the status and size checks pass.
 */
#include "game/meta/TimeManager.h"

#include "engine/net/Http.h"
#include "engine/platform/base/Log.h"
#include "engine/platform/base/Settings.h"
#include "game/meta/ServerTime.h"

void TimeManager::awake() {
    if (!pw::claimPersistentSingleton(sharedInstance, *this)) return;
    url = pw::activeSettings().serverTimeUrl;
}

pw::Sequence TimeManager::getTime() {
    // Cleared before the request, so an old time can't be read while waiting or after a failure.
    _timeData.clear();
    const pw::HttpCall call = pw::http().get(url);
    co_await call.untilDone();
    if (!call.ok()) {
        // The HTTP client has logged why.
    } else if (call.status() != 200) {
        pw::log::warn("server time: {} answered HTTP {}", url, call.status());
    } else if (call.body().empty() || call.body().size() > servertime::kMaxAnswer) {
        pw::log::warn("server time: {} gave an answer of {} bytes, not a date-time", url, call.body().size());
    } else {
        _timeData = servertime::rewriteAnswer(call.body());
    }
}
