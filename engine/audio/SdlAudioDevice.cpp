// The SDL_mixer back end. The mixer gets a single channel: playing a clip on
// it halts whatever it was playing, which is exactly the game's one source.
// On the desktop SDL_mixer (with the thirty-odd decoder and sound-server
// libraries it links) is loaded when a device is first opened, so a muted or
// headless run never loads it; the web build links it.

#include "engine/audio/AudioDevice.h"
#include "engine/platform/base/Log.h"
#include "engine/platform/base/SharedLibrary.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <dlfcn.h>

#include <algorithm>

namespace pw {
namespace {

constexpr int kChannel = 0;

// The mixer functions this back end calls, named without their "Mix_".
#define PW_MIXER_FUNCTIONS(X)                                                                   \
    X(Init) X(Quit) X(OpenAudio) X(CloseAudio) X(AllocateChannels) X(LoadWAV) X(FreeChunk) \
        X(PlayChannel) X(HaltChannel) X(Volume) X(Playing)

struct Mixer {
#define PW_MIXER_FIELD(name) decltype(&::Mix_##name) name = nullptr;
    PW_MIXER_FUNCTIONS(PW_MIXER_FIELD)
#undef PW_MIXER_FIELD
};

// The mixer, loaded on first use; null, with `error` saying why, when the
// library or one of its functions is missing.
const Mixer* mixer(std::string& error) {
    static Mixer mix;
    static const std::string missing = [] {
#ifdef __EMSCRIPTEN__
#define PW_MIXER_LINKED(name) mix.name = &::Mix_##name;
        PW_MIXER_FUNCTIONS(PW_MIXER_LINKED)
#undef PW_MIXER_LINKED
        return std::string();
#else
        static SharedLibrary library("libSDL2_mixer-2.0.so.0");
#define PW_MIXER_BOUND(name) &&library.bind(mix.name, "Mix_" #name)
        if (library.loaded() PW_MIXER_FUNCTIONS(PW_MIXER_BOUND)) return std::string();
#undef PW_MIXER_BOUND
        return library.error();
#endif
    }();
    error = missing;
    return missing.empty() ? &mix : nullptr;
}

struct ChunkClip : DeviceClip {
    ChunkClip(const Mixer& m, Mix_Chunk* c) : mix(m), chunk(c) {}
    ~ChunkClip() override { mix.FreeChunk(chunk); }
    ChunkClip(const ChunkClip&) = delete;
    ChunkClip& operator=(const ChunkClip&) = delete;
    const Mixer& mix;
    Mix_Chunk* chunk;
};

class SdlAudioDevice : public AudioDevice {
  public:
    explicit SdlAudioDevice(const Mixer& mix) : mix_(mix) {}
    ~SdlAudioDevice() override {
        mix_.HaltChannel(-1);
        mix_.CloseAudio();
        mix_.Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    std::string name() const override {
        const char* driver = SDL_GetCurrentAudioDriver();
        return std::string("SDL_mixer (") + (driver ? driver : "?") + ")";
    }

    std::unique_ptr<DeviceClip> load(const std::string& path, std::string& error) override {
        Mix_Chunk* chunk = mix_.LoadWAV(path.c_str());
        if (!chunk) {
            error = Mix_GetError();
            return nullptr;
        }
        return std::make_unique<ChunkClip>(mix_, chunk);
    }

    void play(const DeviceClip& clip) override {
        if (mix_.PlayChannel(kChannel, static_cast<const ChunkClip&>(clip).chunk, 0) < 0)
            log::warn("cannot play a sound clip: {}", Mix_GetError());
    }

    void stop() override { mix_.HaltChannel(kChannel); }

    void setVolume(float volume) override {
        mix_.Volume(kChannel, int(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f));
    }

    bool playing() const override { return mix_.Playing(kChannel) != 0; }

  private:
    const Mixer& mix_;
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
    const Mixer* mix = mixer(error);
    if (!mix) return nullptr;
    silenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Ogg support is loaded on demand; without it WAV clips still play.
    if ((mix->Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) log::info("sound: no Ogg support ({})", Mix_GetError());
    if (mix->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        mix->Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    mix->AllocateChannels(1);
    return std::make_unique<SdlAudioDevice>(*mix);
}

}  // namespace pw
