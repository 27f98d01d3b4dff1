#include "game/meta/PinLooks.h"

#include "game/core/DataManager.h"

#include <fmt/format.h>

const std::vector<std::string>& defaultPinHeadTailCombinations() {
    // Head n for pin n (every look has its own head); the tails cycle so
    // that neighbouring looks also differ in the shaft.
    static const std::vector<std::string> combos = [] {
        std::vector<std::string> out;
        for (int n = 1; n <= kPinLookCount; ++n)
            out.push_back(fmt::format("{}-{}", (n - 1) % kPinTailCount + 1, n));
        return out;
    }();
    return combos;
}

const std::vector<std::string>& currentPinHeadTailCombinations() {
    if (DataManager* dm = DataManager::Instance.get(); dm && !dm->PinHeadTailCombinations.empty())
        return dm->PinHeadTailCombinations;
    return defaultPinHeadTailCombinations();
}
