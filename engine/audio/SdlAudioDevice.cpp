// The SDL_mixer back end. The mixer gets a single channel: playing a clip on
// it halts whatever it was playing, which is exactly the game's one source.

#include "engine/audio/AudioDevice.h"
#include "engine/platform/base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <dlfcn.h>

#include <algorithm>

namespace pw {
namespace {

constexpr int kChannel = 0;

struct ChunkClip : DeviceClip {
    explicit ChunkClip(Mix_Chunk* c) : chunk(c) {}
    ~ChunkClip() override { Mix_FreeChunk(chunk); }
    ChunkClip(const ChunkClip&) = delete;
    ChunkClip& operator=(const ChunkClip&) = delete;
    Mix_Chunk* chunk;
};

class SdlAudioDevice : public AudioDevice {
  public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice() override {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    std::string name() const override {
        const char* driver = SDL_GetCurrentAudioDriver();
        return std::string("SDL_mixer (") + (driver ? driver : "?") + ")";
    }

    std::unique_ptr<DeviceClip> load(const std::string& path, std::string& error) override {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            error = Mix_GetError();
            return nullptr;
        }
        return std::make_unique<ChunkClip>(chunk);
    }

    void play(const DeviceClip& clip) override {
        if (Mix_PlayChannel(kChannel, static_cast<const ChunkClip&>(clip).chunk, 0) < 0)
            log::warn("cannot play a sound clip: {}", Mix_GetError());
    }

    void stop() override { Mix_HaltChannel(kChannel); }

    void setVolume(float volume) override {
        Mix_Volume(kChannel, int(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f));
    }

    bool playing() const override { return Mix_Playing(kChannel) != 0; }
};

// ALSA prints its own complaints to stderr (a machine without a sound card
// gets a screenful of "ALSA lib ..." lines while SDL looks for a device). SDL
// loads the library at run time; loading it first and giving it a handler
// that drops its messages keeps stderr to the one line we write ourselves.
#ifndef __EMSCRIPTEN__  // a browser plays through Web Audio
void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

void silenceAlsa() {
#ifndef __EMSCRIPTEN__
    static const bool once = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!alsa) return false;  // no ALSA here: nothing to silence
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
        if (set) set(dropAlsaMessage);
        return true;  // the library stays loaded, handler and all
    }();
    (void)once;
#endif
}

}  // namespace

std::unique_ptr<AudioDevice> openSdlAudioDevice(std::string& error) {
    silenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Ogg support is loaded on demand; without it WAV clips still play.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) log::info("sound: no Ogg support ({})", Mix_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(1);
    return std::make_unique<SdlAudioDevice>();
}

}  // namespace pw
