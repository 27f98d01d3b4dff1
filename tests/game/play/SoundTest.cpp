// The game's two sounds in play: clip 1 when a pin collects a coin, clip 2
// when it lands on a bare part or fails, and neither while the player has
// turned sound off.
#include "PlayFixture.h"

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/render/Assets.h"
#include "game/core/Keys.h"
#include "game/core/SavedState.h"

#include <string>

using namespace playtest;

namespace {

std::vector<std::string> played(pw::Audio& audio) {
    std::vector<std::string> paths;
    for (const auto& p : audio.recorder()->history()) paths.push_back(p.path);
    return paths;
}

}  // namespace

TEST(GameSounds, ACoinPlaysClipOneALandingAndAFailureClipTwo) {
    for (const bool soundOff : {false, true}) {
        SCOPED_TRACE(soundOff ? "sound off" : "sound on");
        pw::Audio audio(true);
        PlayScene play;
        if (soundOff) SavedState::set(Keys::SoundEnabled, 1);
        play.start(levelOf({ordinaryWheel(2), ordinaryWheel(2)}));
        ASSERT_TRUE(play.ready());
        const std::string root = pw::Assets::root();
        const std::string clip1 = pw::Assets::fileFor("Sounds/Clip1", ".wav");
        const std::string clip2 = pw::Assets::fileFor("Sounds/Clip2", ".wav");
        ASSERT_EQ(clip2, root + "/Sounds/Clip2.wav");
        // The silent device only records what it is asked to play; the files need only be there.
        coretest::writeFile(clip1, "RIFF");
        coretest::writeFile(clip2, "RIFF");

        const auto coins = play.partsHolding("CoinObj(Clone)");
        ASSERT_FALSE(coins.empty());
        play.hit(coins[0]);
        const int bare = play.freePart();
        play.hit(bare);
        play.hit(bare);  // the part holds a pin now: a failure
        const std::vector<std::string> want =
            soundOff ? std::vector<std::string>{} : std::vector<std::string>{clip1, clip2, clip2};
        EXPECT_EQ(played(audio), want);
    }
}
