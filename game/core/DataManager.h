#pragma once
// DataManager: created once by the first scene and kept for the whole run (a
// later copy destroys its own object). On creation it sets the frame-rate
// target and single-touch input and writes the first-launch defaults. It also
// turns range strings into numbers for the wheel, the obstacles and the
// cosmetic catalogue.

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

#include <string_view>
#include <vector>

class DataManager : public pw::Behaviour<DataManager> {
  public:
    static inline pw::Handle<DataManager> Instance;

    void awake() override;

    /// On the first launch of an installation, the starting selections,
    /// unlocks and balances; afterwards nothing.
    void GamefirstlaunchEvent();

    /// The numbers of a range string split at `split` ("2-4" → 2, 4; "" → none).
    /// Empty pieces are skipped; a piece that is not a number is skipped and
    /// logged (definitions are checked for these when they are loaded).
    static std::vector<float> BuildListFromString(std::string_view values, char split);
};
