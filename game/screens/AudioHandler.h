#pragma once
// AudioHandler: the game's one sound player. Every game sound goes through
// PlayClips with its clip id; the player's "SoundEnabled" choice (0 on, 1
// off) is read at every play, so switching sound off in the settings takes
// effect at once everywhere. There is one source: a new clip cuts off the one
// playing. Made once per run and kept across scene loads; a later copy
// removes itself.
#include "engine/object/World.h"

#include <string>
#include <vector>

class AudioHandler : public pw::Behaviour<AudioHandler> {
  public:
    /// Clip ids: 1 a coin collected, 2 a pin striking something. 0 is never played.
    static constexpr int kCoinClip = 1;
    static constexpr int kHitClip = 2;

    static inline pw::Handle<AudioHandler> Instace;
    /// The clips by id, as asset paths ("Sounds/Clip1"); "" plays nothing.
    std::vector<std::string> _Clips{"", "Sounds/Clip1", "Sounds/Clip2"};

    /// The live player, made on its own object when no scene has made one.
    static AudioHandler& Get();

    void awake() override;
    /// Plays clip `ClipId`, unless the player switched sound off. An id
    /// outside `_Clips` plays nothing.
    void PlayClips(int ClipId);
    /// The source is muted (sound was off when it was made); the next play unmutes it.
    bool sourceMuted() const { return muted_; }
    /// Adds "muted".
    void describe(nlohmann::json& out) const override;

  private:
    bool muted_ = false;
};
