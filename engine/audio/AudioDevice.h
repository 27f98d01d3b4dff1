#pragma once
// The sound back ends behind the game's single sound source. A device decodes
// clips and plays one at a time on its only channel: starting a clip cuts
// off the one playing. Two back ends exist: SDL_mixer (a real audio device)
// and a null device that plays nothing and records what it was asked to play
// (headless runs, tests, and machines whose audio device cannot be opened).

#include <memory>
#include <string>
#include <string_view>

namespace pw {

/// A decoded clip, owned by the device that made it.
class DeviceClip {
  public:
    virtual ~DeviceClip() = default;
};

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    virtual std::string name() const = 0;
    /// Decodes the file at `path`; on failure returns null and sets `error`.
    virtual std::unique_ptr<DeviceClip> load(const std::string& path, std::string& error) = 0;
    /// Starts `clip` from its beginning, cutting off the one playing.
    virtual void play(const DeviceClip& clip) = 0;
    virtual void stop() = 0;
    /// Volume of the channel, 0 to 1.
    virtual void setVolume(float volume) = 0;
    virtual bool playing() const = 0;
};

/// Opens the SDL_mixer device (SDL's audio subsystem is started here and
/// stopped when the device goes). Returns null and sets `error` when no
/// audio device can be opened.
std::unique_ptr<AudioDevice> openSdlAudioDevice(std::string& error);

}  // namespace pw
