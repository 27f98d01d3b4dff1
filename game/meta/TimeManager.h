#pragma once
// TimeManager: asks the server for the time of day for the daily gift. Made
// once per run by the first scene and kept across scene loads; a later copy
// removes itself. The server address is the --server-time-url setting.
#include "engine/object/World.h"
#include "engine/time/Sequence.h"

#include <string>

class TimeManager : public pw::Behaviour<TimeManager> {
  public:
    static inline pw::Handle<TimeManager> sharedInstance;
    /// Address of the server-time endpoint.
    std::string url;
    /// The last answer, rewritten for parsing ("/" → " ", "-" → "/"); empty
    /// when the last request failed or its answer was refused.
    std::string _timeData;

    void awake() override;
    /// Sends a GET to `url` and waits for the answer. A failed request (the
    /// HTTP client logs it), or an answer that is empty or too long (logged
    /// here), leaves `_timeData` empty.
    pw::Sequence getTime();
};
