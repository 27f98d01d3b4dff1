/*
 * Checks the saved sound choice and the clip id before handing a file to the engine's audio, with
 * one static handle leading callers to the live player.
 */
#include "game/screens/AudioHandler.h"

#include "engine/audio/Audio.h"
#include "engine/render/Assets.h"
#include "game/core/Keys.h"
#include "game/core/SavedState.h"

#include <nlohmann/json.hpp>

AudioHandler& AudioHandler::Get() {
    if (AudioHandler* live = Instace.get()) return *live;
    return pw::World::current().createObject("AudioHandler").addComponent<AudioHandler>();
}

void AudioHandler::awake() {
    // A copy that loses the claim returns here, so it cannot stop a clip already playing.
    if (!pw::claimPersistentSingleton(Instace, *this)) return;
    if (SavedState::get(Keys::SoundEnabled) == 1) {
        muted_ = true;
        pw::audio().stop();
    }
}

void AudioHandler::PlayClips(int ClipId) {
    if (SavedState::get(Keys::SoundEnabled) != 0) return;
    // Id 0 is in range but stops here on its empty path.
    if (ClipId < 0 || size_t(ClipId) >= _Clips.size() || _Clips[size_t(ClipId)].empty()) return;
    muted_ = false;
    pw::audio().play(pw::Assets::fileFor(_Clips[size_t(ClipId)], ".wav"));
}

void AudioHandler::describe(nlohmann::json& out) const {
    out["muted"] = muted_;
}
