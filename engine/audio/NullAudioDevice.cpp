/*
 * Turns each play request into a path and frame number; a clip here is only its path, and no file
 * is opened.
 */
#include "engine/audio/NullAudioDevice.h"

#include "engine/object/World.h"

namespace pw {
namespace {

struct RecordedClip : DeviceClip {
    std::string path;
};

}  // namespace

std::unique_ptr<DeviceClip> NullAudioDevice::load(const std::string& path, std::string& /*error*/) {
    auto clip = std::make_unique<RecordedClip>();
    clip->path = path;
    return clip;
}

void NullAudioDevice::play(const DeviceClip& clip) {
    long frame = World::exists() ? World::current().clock().frameCount : -1;
    // The cast is unchecked, so `clip` must come from this device's load().
    current_ = Played{static_cast<const RecordedClip&>(clip).path, frame};
    history_.push_back(*current_);
}

}  // namespace pw
