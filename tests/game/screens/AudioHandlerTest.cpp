// The game's one sound player: the player's sound switch is read at every
// play, the source starts muted when sound was off, and one run keeps one
// player across scene loads.
#include "game/core/CoreFixtures.h"

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/render/Assets.h"
#include "game/core/DefinitionFiles.h"
#include "game/core/Keys.h"
#include "game/core/SavedState.h"
#include "game/screens/AudioHandler.h"

#include <gtest/gtest.h>

namespace {

// Points the global assets root at a temporary folder for as long as the object lives, and sets it
// back afterwards so later tests do not look there. The world is declared last, so it is destroyed
// before the audio and the stores.
struct Sound {
    coretest::TempFolder folder;
    coretest::StoresInFolder stores{folder};
    pw::Audio audio{true};
    pw::World world;
    Sound() {
        setAssetsRoot(folder.file("assets"));
        // The files hold no real sound. The tests look only at which paths were played, so it is
        // enough that the two files exist.
        for (const char* clip : {"Sounds/Clip1", "Sounds/Clip2"})
            coretest::writeFile(pw::Assets::fileFor(clip, ".wav"), "RIFF");
    }
    ~Sound() { setAssetsRoot(""); }
    std::vector<std::string> played() const {
        std::vector<std::string> out;
        // The cast is there so that this const method can call recorder(); the history is only
        // read.
        for (const auto& p : const_cast<pw::Audio&>(audio).recorder()->history()) out.push_back(p.path);
        return out;
    }
    static std::string clip(int id) { return pw::Assets::fileFor("Sounds/Clip" + std::to_string(id), ".wav"); }
};

TEST(AudioHandler, PlaysClipsByIdOnlyWhileSoundIsOn) {
    Sound s;
    AudioHandler& player = AudioHandler::Get();
    EXPECT_FALSE(player.sourceMuted());
    player.PlayClips(1);
    player.PlayClips(2);  // in the same frame: it cuts the first off
    EXPECT_EQ(s.audio.recorder()->current()->path, Sound::clip(2));
    for (int id : {0, 3, -1}) player.PlayClips(id);  // nothing at these ids
    // The saved value is the reverse of its name: 1 means sound is off and 0 means it is on.
    SavedState::set(Keys::SoundEnabled, 1);
    player.PlayClips(1);
    SavedState::set(Keys::SoundEnabled, 0);
    player.PlayClips(1);
    // The history keeps clip 1 although clip 2 cut it off. The three unknown ids and the play with
    // sound off add nothing, which leaves 1, 2, 1.
    EXPECT_EQ(s.played(), (std::vector<std::string>{Sound::clip(1), Sound::clip(2), Sound::clip(1)}));
}

TEST(AudioHandler, StartsMutedWhenSoundIsOffAndThePlayAfterSwitchingOnUnmutes) {
    Sound s;
    // Saved before Get(), because the player takes its muted state from the switch when it starts.
    SavedState::set(Keys::SoundEnabled, 1);
    AudioHandler& player = AudioHandler::Get();
    EXPECT_TRUE(player.sourceMuted());
    SavedState::set(Keys::SoundEnabled, 0);
    // Changing the saved switch does not reach the source by itself; the next play reads it,
    // unmutes and is heard.
    player.PlayClips(2);
    EXPECT_FALSE(player.sourceMuted());
    EXPECT_EQ(s.played(), (std::vector<std::string>{Sound::clip(2)}));
}

TEST(AudioHandler, OnePlayerSurvivesSceneLoadsAndALaterCopyRemovesItself) {
    Sound s;
    s.world.registerScene("Next", [](pw::World& w) { w.createObject("AudioHandler").addComponent<AudioHandler>(); });
    AudioHandler& player = AudioHandler::Get();
    s.world.loadSceneNow("Next");
    // Gives the copy made by the new scene a frame in which to remove itself before the players
    // are counted.
    s.world.runFrame(1 / 60.f);
    // Compares addresses, so it must be the very player from before the load and not the scene's
    // copy in its place.
    EXPECT_EQ(AudioHandler::Instace.get(), &player);
    int players = 0;
    for (pw::GameObject* root : s.world.rootObjects()) players += root->getComponent<AudioHandler>() != nullptr;
    EXPECT_EQ(players, 1);
}

}  // namespace
