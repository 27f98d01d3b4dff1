/*
 * Checks how sounds are played, cut off, muted, cached and logged, and what happens when no audio
 * device can be opened. Most tests use the headless service, whose recorder keeps each accepted
 * clip with its frame, so nothing has to be heard. The SDL tests run the same service on a real
 * mixer and skip when it falls back to the recorder. The fixture writes short tones to a temporary
 * folder before each test and removes them afterwards.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/object/World.h"
#include "engine/platform/base/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A mono 16-bit PCM WAV of a sine tone.
void writeTone(const fs::path& path, float seconds, float hz = 440) {
    const uint32_t rate = 22050;
    // 0.1 seconds gives 2205 samples, hence 4410 data bytes and a RIFF size of 4446.
    const uint32_t samples = uint32_t(seconds * rate);
    std::vector<int16_t> pcm(samples);
    // An amplitude of 8000 stays well within the 16-bit range, so the cast cannot overflow.
    for (uint32_t i = 0; i < samples; ++i) pcm[i] = int16_t(8000 * std::sin(2 * M_PI * hz * i / rate));
    const uint32_t dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    // Writes the bytes in the machine's own order; WAV fields are little-endian, so the host has
    // to be too.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own field and the tag before it: 36 more header bytes, then the
    // samples.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    // Bytes per second, followed by bytes per sample frame and bits per sample; all three must
    // agree with mono 16-bit data.
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    out.write(reinterpret_cast<const char*>(pcm.data()), dataBytes);
}

// Collects log lines while it lives. The sink is shared and holds this object's address, and the
// destructor clears it instead of restoring an earlier one, so captures must not be nested.
struct LogCapture {
    LogCapture() {
        pw::log::setSink([this](pw::log::Level, std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() { pw::log::setSink({}); }
    int count(const std::string& part) const {
        int n = 0;
        // A line counts once, however often it contains the text.
        for (const auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;
};

class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folders.
        dir = fs::temp_directory_path() / ("pinwheel-audio-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        hit = (dir / "hit.wav").string();
        coin = (dir / "coin.wav").string();
        writeTone(hit, 0.1f);
        writeTone(coin, 0.1f, 880);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    std::string hit, coin;
};

using Played = pw::NullAudioDevice::Played;

TEST_F(AudioTest, HeadlessPlaysSilentlyAndRecordsClipWithFrame) {
    pw::World world;
    pw::Audio audio(true);
    pw::NullAudioDevice* rec = audio.recorder();
    ASSERT_NE(rec, nullptr);
    for (int i = 0; i < 3; ++i) world.runFrame(1 / 60.f);

    audio.play(hit);
    // No frame runs between play and this read, so it is the frame the recorder should have noted.
    long frame = world.clock().frameCount;
    EXPECT_TRUE(audio.playing());
    ASSERT_TRUE(rec->current().has_value());
    EXPECT_EQ(*rec->current(), (Played{hit, frame}));
    EXPECT_EQ(rec->history(), (std::vector<Played>{{hit, frame}}));
}

TEST_F(AudioTest, SecondClipCutsOffTheFirst) {
    pw::World world;
    pw::Audio audio(true);
    pw::NullAudioDevice& rec = *audio.recorder();

    // Two clips asked for in one frame: only the second is heard.
    audio.play(hit);
    audio.play(coin);
    long frame = world.clock().frameCount;
    EXPECT_EQ(rec.current()->path, coin);
    // The history keeps both requests in order even though the second replaced the first within
    // the same frame.
    EXPECT_EQ(rec.history(), (std::vector<Played>{{hit, frame}, {coin, frame}}));

    audio.stop();
    EXPECT_FALSE(audio.playing());
    EXPECT_FALSE(rec.current().has_value());
}

TEST_F(AudioTest, MutedSourcePlaysNothingUntilUnmuted) {
    pw::Audio audio(true);
    pw::NullAudioDevice& rec = *audio.recorder();

    audio.play(hit);
    audio.setMuted(true);
    EXPECT_FALSE(audio.playing()) << "muting silences the clip playing";
    audio.play(coin);
    EXPECT_FALSE(audio.playing());
    // The clip asked for while muted is dropped, not queued: the history stays at one entry and
    // grows to two only with the play after unmuting.
    EXPECT_EQ(rec.history().size(), 1u);

    audio.setMuted(false);
    audio.play(coin);
    EXPECT_EQ(rec.current()->path, coin);
    EXPECT_EQ(rec.history().size(), 2u);
}

TEST_F(AudioTest, MissingClipIsLoggedOnceAndPlaysNothing) {
    LogCapture log;
    pw::Audio audio(true);
    // The "nope" folder is never created, so opening this path has to fail.
    const std::string missing = (dir / "nope" / "Pop.wav").string();

    audio.play(missing);
    audio.play(missing);
    // A failed load still returns a clip, one that reports itself as not loaded. Two plays by
    // path, this load and a play by clip together log one line.
    const pw::AudioClip& clip = audio.load(missing);
    audio.play(clip);

    EXPECT_FALSE(clip.loaded());
    EXPECT_EQ(log.count(missing), 1);
    EXPECT_TRUE(audio.recorder()->history().empty());
    EXPECT_FALSE(audio.playing());
}

TEST_F(AudioTest, ClipsAreCachedByPath) {
    pw::Audio audio(true);
    const pw::AudioClip& a = audio.load(hit);
    EXPECT_TRUE(a.loaded());
    // Compares addresses: the same path must give the very same clip object, not an equal one.
    EXPECT_EQ(&a, &audio.load(hit));
    EXPECT_NE(&a, &audio.load(coin));
}

TEST_F(AudioTest, VolumeIsClampedToTheUnitRange) {
    pw::Audio audio(true);
    struct Case {
        float in, out;
    };
    // NaN needs its own case because its comparisons with both bounds are false, so a plain range
    // check could let it through; here it becomes 0.
    for (Case c : {Case{0.25f, 0.25f}, Case{-1, 0}, Case{3, 1}, Case{NAN, 0}}) {
        audio.setVolume(c.in);
        EXPECT_EQ(audio.volume(), c.out) << c.in;
        EXPECT_EQ(audio.recorder()->volume(), c.out) << c.in;
    }
}

TEST_F(AudioTest, AudioReachesTheNewestLiveInstance) {
    pw::Audio outer(true);
    EXPECT_EQ(&pw::audio(), &outer);
    {
        pw::Audio inner(true);
        EXPECT_EQ(&pw::audio(), &inner);
    }
    // Once the inner service is destroyed, the outer one must be reachable again.
    EXPECT_EQ(&pw::audio(), &outer);
}

TEST(AudioWithoutService, SoundsAreDroppedWithoutCrashing) {
    // Precondition: a service left alive by another test would make the rest meaningless.
    ASSERT_EQ(pw::Audio::current(), nullptr);
    pw::audio().play("Sounds/anything.wav");
    EXPECT_FALSE(pw::audio().playing());
}

TEST_F(AudioTest, DeviceThatCannotOpenFallsBackToSilence) {
    const char* was = std::getenv("SDL_AUDIODRIVER");
    // The value is copied because setenv may invalidate the pointer from getenv; afterwards the
    // pointer only tells whether the variable was set.
    const std::string saved = was ? was : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    {
        pw::Audio audio(false);
        // A device was asked for, so a recorder here shows that the silent fallback took over.
        ASSERT_NE(audio.recorder(), nullptr);
        audio.play(hit);
        EXPECT_EQ(audio.recorder()->history().size(), 1u);
    }
    if (was) {
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        ::unsetenv("SDL_AUDIODRIVER");
    }
    EXPECT_EQ(log.count("cannot open the audio device"), 1);
}

// The SDL mixer through SDL's dummy driver: a real device that outputs
// nothing. Skipped where even that cannot open.
class SdlAudioTest : public AudioTest {
  protected:
    void SetUp() override {
        // The base set-up writes the tone files these tests play.
        AudioTest::SetUp();
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
};

TEST_F(SdlAudioTest, PlaysAGeneratedWavAndCutsItOff) {
    pw::Audio audio(false);
    // A recorder means the mixer did not open, so there is nothing real to test.
    if (audio.recorder()) GTEST_SKIP() << "no SDL audio device here";
    EXPECT_NE(audio.device().name().find("SDL_mixer"), std::string::npos);

    const std::string longTone = (dir / "long.wav").string();
    // Two seconds is long enough that the tone shouldn't end by itself before the checks.
    writeTone(longTone, 2.f);
    ASSERT_TRUE(audio.load(longTone).loaded());
    audio.play(longTone);
    EXPECT_TRUE(audio.playing());
    audio.play(hit);  // replaces the long tone on the single channel
    EXPECT_TRUE(audio.playing());
    audio.stop();
    EXPECT_FALSE(audio.playing());

    audio.setMuted(true);
    audio.play(longTone);
    EXPECT_FALSE(audio.playing());
}

TEST_F(SdlAudioTest, StartedMutedOpensTheDeviceOnlyWhenUnmuted) {
    pw::Audio audio(false, true);
    EXPECT_EQ(audio.device().name(), "null") << "a muted start leaves the audio device alone";
    const std::string tone = (dir / "tone.wav").string();
    writeTone(tone, 2.f);
    // Loaded while the null device is in place, so that the load after unmuting has an earlier
    // clip to replace.
    audio.load(tone);
    audio.play(tone);
    EXPECT_FALSE(audio.playing());

    audio.setMuted(false);
    // This check has to wait until after unmuting, since a muted start uses the null device
    // anyway.
    if (audio.recorder()) GTEST_SKIP() << "no SDL audio device here";
    EXPECT_NE(audio.device().name().find("SDL_mixer"), std::string::npos);
    ASSERT_TRUE(audio.load(tone).loaded()) << "clips loaded while silent are decoded again";
    audio.play(tone);
    EXPECT_TRUE(audio.playing());
    audio.stop();
}

TEST_F(SdlAudioTest, UnreadableClipsAreLoggedOnceByPath) {
    pw::Audio audio(false);
    if (audio.recorder()) GTEST_SKIP() << "no SDL audio device here";
    const std::string garbage = (dir / "garbage.wav").string();
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // clip is played.
    std::ofstream(garbage) << "this is not a sound";
    const std::string missing = (dir / "missing.ogg").string();

    for (const std::string& path : {garbage, missing}) {
        // A new capture for each path starts its count from zero.
        LogCapture log;
        audio.play(path);
        audio.play(path);
        EXPECT_FALSE(audio.load(path).loaded()) << path;
        EXPECT_EQ(log.count(path), 1) << path;
        EXPECT_FALSE(audio.playing()) << path;
    }
}

}  // namespace
