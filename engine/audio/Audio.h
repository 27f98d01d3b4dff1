#pragma once
// The game's one sound source. Clips are loaded by file path (WAV or Ogg) and
// cached by path; playing a clip cuts off the one playing, so at most one
// game sound is heard at a time. While muted nothing plays.
//
// The app makes one Audio at start-up; it picks its back end then: the SDL
// mixer, or the silent null device when running headless or when no audio
// device opens (logged); started muted, it opens the mixer only once sound
// is unmuted. Game code reaches it as pw::audio().

#include "engine/audio/AudioDevice.h"

#include <map>
#include <memory>
#include <string>

namespace pw {

class NullAudioDevice;

/// A loaded clip; owned by the Audio that loaded it and valid while it lives.
/// A clip whose file was missing or unreadable stays empty and plays nothing.
class AudioClip {
  public:
    const std::string& path() const { return path_; }
    bool loaded() const { return data_ != nullptr; }

  private:
    friend class Audio;
    std::string path_;
    std::unique_ptr<DeviceClip> data_;
};

class Audio {
  public:
    /// `headless`: use the silent device. Otherwise opens the SDL mixer and
    /// falls back to the silent device when it cannot.
    explicit Audio(bool headless);
    /// With `startMuted` (and graphics) the SDL mixer is opened only when
    /// sound is first unmuted: a muted run never touches the audio device.
    Audio(bool headless, bool startMuted);
    /// Plays through the given device (tests).
    explicit Audio(std::unique_ptr<AudioDevice> device);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    /// The most recently made Audio still alive, or null.
    static Audio* current();

    /// The clip at `path`, loaded on first use. A missing or undecodable file
    /// is logged once, naming the path, and gives an empty clip.
    const AudioClip& load(const std::string& path);
    /// Starts the clip from its beginning, cutting off the one playing.
    /// Nothing happens while muted or for an empty clip.
    void play(const AudioClip& clip);
    void play(const std::string& path) { play(load(path)); }
    void stop();
    bool playing() const;

    /// Muting stops the clip playing and silences later plays.
    void setMuted(bool muted);
    bool muted() const { return muted_; }
    /// Volume from 0 to 1 (clamped).
    void setVolume(float volume);
    float volume() const { return volume_; }

    AudioDevice& device() { return *device_; }
    /// The recording device when sound is silent, else null.
    NullAudioDevice* recorder();

  private:
    struct Fallback {};
    Audio(std::unique_ptr<AudioDevice> device, Fallback);
    friend Audio& audio();

    // The device outlives the clips it decoded (members go in reverse order).
    std::unique_ptr<AudioDevice> device_;
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
    bool muted_ = false;
    float volume_ = 1;
    bool registered_ = true;
    bool openOnUnmute_ = false;  // silent until unmuted, then the SDL mixer
    Audio* previous_ = nullptr;
};

/// The current Audio. With none made, a silent one that drops every sound
/// (logged once).
Audio& audio();

}  // namespace pw
