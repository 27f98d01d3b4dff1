#pragma once
// TimeManager: asks the server for the time of day for the daily gift. Made
// once per run by the first scene and kept across scene loads; a later copy
// removes itself. The server address is the --server-time-url setting.
#include "engine/object/World.h"

#include <string>

class TimeManager : public pw::Behaviour<TimeManager> {
  public:
    static inline pw::Handle<TimeManager> sharedInstance;
    /// Address of the server-time endpoint.
    std::string url;
    /// The last answer.
    std::string _timeData;

    void awake() override;
};
