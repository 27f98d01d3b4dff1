#pragma once
// The silent sound back end: plays nothing and keeps a record of what it was
// asked to play, with the frame number, so tests can check the game's sounds.

#include "engine/audio/AudioDevice.h"

#include <optional>
#include <vector>

namespace pw {

class NullAudioDevice : public AudioDevice {
  public:
    struct Played {
        std::string path;
        long frame;  // the current World's frame count, -1 without a World
        bool operator==(const Played&) const = default;
    };

    std::string name() const override { return "null"; }
    std::unique_ptr<DeviceClip> load(const std::string& path, std::string& error) override;
    void play(const DeviceClip& clip) override;
    void stop() override { current_.reset(); }
    void setVolume(float volume) override { volume_ = volume; }
    bool playing() const override { return current_.has_value(); }

    /// The clip "playing" now: the last one started, until stopped.
    const std::optional<Played>& current() const { return current_; }
    /// Every clip started, oldest first.
    const std::vector<Played>& history() const { return history_; }
    float volume() const { return volume_; }
    void clear() {
        current_.reset();
        history_.clear();
    }

  private:
    std::optional<Played> current_;
    std::vector<Played> history_;
    float volume_ = 1;
};

}  // namespace pw
