#include "game/core/Keys.h"

#include <fmt/format.h>

namespace Keys {

IntKey UnlockedPin(int n) {
    return {fmt::format("{}{}", UnlockedPinPrefix.name, n), 0, 0, 1};
}
IntKey UnlockedWheel(int n) {
    return {fmt::format("{}{}", UnlockedWheelPrefix.name, n), 0, 0, 1};
}
IntKey Frame(int n) {
    return {fmt::format("{}{}", FramePrefix.name, n), 0, 0, 1};
}
IntKey FrameCollected(int n) {
    return {fmt::format("{}{}", FrameCollectedPrefix.name, n), 0, 0, 1};
}
IntKey UnLockLevel(int n) {
    return {fmt::format("{}{}", UnLockLevelPrefix.name, n), 0, 0, 1};
}
IntKey SkipLevel(int n) {
    return {fmt::format("{}{}", SkipLevelPrefix.name, n), 0, 0, 1};
}
IntKey PaintingPart(int frame, int part) {
    return {fmt::format("{}{}Part{}", PaintingPartPrefix, frame, part), 0, 0, 1};
}

}  // namespace Keys
