/*
 * Builds the numbered preference keys by appending decimal numbers to a prefix. Each call returns
 * a new IntKey that reads as 0 when absent and is limited to 0 or 1.
 */
#include "game/core/Keys.h"

#include <fmt/format.h>

namespace Keys {

namespace {

// Every numbered key is a 0/1 flag, absent as 0.
IntKey numberedFlag(std::string name) {
    return {std::move(name), 0, 0, 1};
}
// Takes only the prefix's name; its range is replaced by the flag's 0 to 1.
IntKey numbered(const IntKey& prefix, int n) {
    return numberedFlag(fmt::format("{}{}", prefix.name, n));
}

}  // namespace

IntKey UnlockedPin(int n) {
    return numbered(UnlockedPinPrefix, n);
}
IntKey UnlockedWheel(int n) {
    return numbered(UnlockedWheelPrefix, n);
}
IntKey Frame(int n) {
    return numbered(FramePrefix, n);
}
IntKey FrameCollected(int n) {
    return numbered(FrameCollectedPrefix, n);
}
IntKey UnLockLevel(int n) {
    return numbered(UnLockLevelPrefix, n);
}
IntKey SkipLevel(int n) {
    return numbered(SkipLevelPrefix, n);
}
// Frame 3, part 2 gives "PaintingFrames/Painting3Part2".
IntKey PaintingPart(int frame, int part) {
    return numberedFlag(fmt::format("{}{}Part{}", PaintingPartPrefix, frame, part));
}

}  // namespace Keys
