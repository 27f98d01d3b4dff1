/*
 * Loads, caches and plays sound clips through one replaceable device, and keeps a process-wide
 * pointer to the current Audio. A clip's decoded data belongs to the device that loaded it, so
 * clip data has to be released before its device goes. A run that starts muted gets a silent
 * device first; the first unmute swaps in a real one and decodes the cached clips again. Callers
 * go through audio(), which falls back to a silent instance when none is registered.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/platform/base/Log.h"

#include <filesystem>

namespace pw {
namespace {

// Returns a reference to the pointer itself, so constructors and the destructor can assign through
// it.
Audio*& currentAudio() {
    static Audio* current = nullptr;
    return current;
}

std::unique_ptr<AudioDevice> chooseDevice(bool headless) {
    if (headless) return std::make_unique<NullAudioDevice>();
    std::string error;
    if (auto device = openSdlAudioDevice(error)) {
        log::info("sound: {} device", device->name());
        return device;
    }
    log::warn("sound: cannot open the audio device ({}); playing silently", error);
    return std::make_unique<NullAudioDevice>();
}

}  // namespace

Audio::Audio(bool headless) : Audio(chooseDevice(headless)) {}

Audio::Audio(bool headless, bool startMuted)
    : Audio(startMuted && !headless ? std::make_unique<NullAudioDevice>() : chooseDevice(headless)) {
    muted_ = startMuted;
    // A headless run leaves this false, so unmuting it keeps the silent device.
    openOnUnmute_ = startMuted && !headless;
}

Audio::Audio(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {
    if (!device_) device_ = std::make_unique<NullAudioDevice>();
    // Remembers the Audio it displaces, which the destructor puts back.
    previous_ = currentAudio();
    currentAudio() = this;
}

// Stays unregistered, so the fallback never becomes current and a real Audio made later takes
// over.
Audio::Audio(std::unique_ptr<AudioDevice> device, Fallback)
    : device_(std::move(device)), registered_(false) {}

Audio::~Audio() {
    // Halt before the clips go, so no channel still plays freed data.
    device_->stop();
    clips_.clear();
    if (registered_ && currentAudio() == this) currentAudio() = previous_;
}

Audio* Audio::current() {
    return currentAudio();
}

const AudioClip& Audio::load(const std::string& path) {
    auto it = clips_.find(path);
    if (it != clips_.end()) return *it->second;

    auto clip = std::make_unique<AudioClip>();
    clip->path_ = path;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        log::warn("sound clip not found: {}", path);
    } else {
        std::string error;
        clip->data_ = device_->load(path, error);
        if (!clip->data_) log::warn("cannot read sound clip {}: {}", path, error);
    }
    // Failed clips are cached too, so a bad path is logged once and not tried again by later
    // calls. Each clip has its own heap allocation, which keeps returned references valid as the
    // map grows.
    return *clips_.emplace(path, std::move(clip)).first->second;
}

void Audio::play(const AudioClip& clip) {
    if (muted_ || !clip.data_) return;
    device_->play(*clip.data_);
}

void Audio::stop() {
    device_->stop();
}

bool Audio::playing() const {
    return device_->playing();
}

void Audio::setMuted(bool muted) {
    muted_ = muted;
    if (muted_) device_->stop();
    if (!muted_ && openOnUnmute_) {
        // Cleared before opening, so the swap is tried once even if it ends in the silent device
        // again.
        openOnUnmute_ = false;
        std::unique_ptr<AudioDevice> opened = chooseDevice(false);
        // The clips decoded by the silent device go before it does.
        for (auto& [path, clip] : clips_) clip->data_.reset();
        device_ = std::move(opened);
        log::info("sound: {} device", device_->name());
        // The new device knows nothing of earlier setVolume calls, so the stored volume is applied
        // again.
        device_->setVolume(volume_);
        for (auto& [path, clip] : clips_) {
            std::string error;
            // Only the data inside each AudioClip is replaced, so references handed out by load
            // stay valid.
            clip->data_ = device_->load(path, error);
            if (!clip->data_) log::warn("cannot read sound clip {}: {}", path, error);
        }
    }
}

void Audio::setVolume(float volume) {
    volume_ = volume >= 0 ? (volume <= 1 ? volume : 1) : 0;  // NaN reads as silent
    device_->setVolume(volume_);
}

// The pointer is only good until an unmute replaces the device.
NullAudioDevice* Audio::recorder() {
    return dynamic_cast<NullAudioDevice*>(device_.get());
}

Audio& audio() {
    if (Audio* a = currentAudio()) return *a;
    static Audio fallback(std::make_unique<NullAudioDevice>(), Audio::Fallback{});
    static bool told = false;
    if (!told) {
        told = true;
        log::warn("sound: no audio service is running; sounds are dropped");
    }
    return fallback;
}

}  // namespace pw
