// A new player's first minute, played by one automation script through the
// real app, headless: the loading screen opens the main menu, the video
// button pays three times, sound is switched off in the settings (and the
// next landing is silent), level 1 is played and left, and the main menu
// then shows it as the last level. A snapshot after every press is checked.
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/platform/App.h"
#include "engine/platform/base/Settings.h"
#include "engine/store/PrefStore.h"
#include "game/scenes/Scenes.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace {

using nlohmann::json;

/// The first object named `name` anywhere in the snapshot's tree, or null;
/// "Canvas/Settings" names a root's direct child.
const json* findObject(const json& objects, const std::string& name) {
    if (const size_t slash = name.find('/'); slash != std::string::npos) {
        const std::string child = name.substr(slash + 1);
        for (const json& o : objects)
            if (o["name"] == name.substr(0, slash))
                for (const json& c : o["children"])
                    if (c["name"] == child) return &c;
        return nullptr;
    }
    for (const json& o : objects) {
        if (o["name"] == name) return &o;
        if (const json* inside = findObject(o["children"], name)) return inside;
    }
    return nullptr;
}

struct ScriptedRun {
    pwtest::TempFolder folder;
    std::vector<json> dumps;

    /// Runs `steps`, writing a dump after each line that ends in "; dump".
    int play(const std::vector<std::string>& steps, std::unique_ptr<pw::App>* keep = nullptr) {
        std::string text;
        int n = 0;
        for (const std::string& step : steps) {
            text += step + "\n";
            text += "dump " + folder.file("dump" + std::to_string(n++) + ".json") + "\n";
        }
        const std::string script = folder.file("run.txt");
        std::ofstream(script) << text;
        pw::SettingsSources sources;
        sources.args = {"--headless", "--data", folder.file("data"), "--seed", "3", "--script", script};
        sources.programPath = pw::currentProgramPath();
        auto app = std::make_unique<pw::App>(pw::resolveSettings(sources), pw::AppConfig{registerGameScenes, kFirstScene});
        const int code = app->run();
        for (int i = 0; i < n; ++i) {
            std::ifstream in(folder.file("dump" + std::to_string(i) + ".json"));
            dumps.push_back(in ? json::parse(in) : json());
        }
        if (keep) *keep = std::move(app);
        return code;
    }
    const json& object(size_t dump, const std::string& name) {
        static const json none;
        const json* o = findObject(dumps.at(dump)["objects"], name);
        EXPECT_TRUE(o) << name << " in dump " << dump;
        return o ? *o : none;
    }
};

TEST(NewPlayerRun, BootMenuVideoSettingsAndALevelLeadBackToTheMenuWithTheLastLevel) {
    ScriptedRun run;
    std::unique_ptr<pw::App> app;
    const int code = run.play(
        {
            "seconds 1",                                          // 0: loading
            "seconds 1.5",                                        // 1: the main menu
            "press VideoButton", "press VideoButton", "press VideoButton",  // 2-4
            "press Settings\nseconds 0.5",                        // 5
            "press SoundOn",                                      // 6
            "press Back\nseconds 0.5",                            // 7
            "press Playevent\nseconds 1",                         // 8: level 1
            "tap 360 200\nseconds 1",                             // 9: a pin thrown, landed or failed
            "press Back\nseconds 0.5",                            // 10: the main menu again
        },
        &app);
    ASSERT_EQ(code, pw::kExitOk);
    ASSERT_EQ(run.dumps.size(), 11u);

    EXPECT_EQ(run.dumps[0]["scene"], "Loading");
    EXPECT_EQ(run.dumps[0]["prefs"]["TotalCoins"], 28672);  // the first launch's balances are written at once
    EXPECT_TRUE(run.object(0, "ExternalInterfaceHandler")["initialized"].get<bool>());

    EXPECT_EQ(run.dumps[1]["scene"], "MainMenuScene");
    EXPECT_EQ(run.object(1, "CoinsText")["text"], "28672");
    EXPECT_EQ(run.object(1, "DiamondsText")["text"], "28672");
    EXPECT_EQ(run.object(1, "lastSelectedLevelText")["text"], "0");
    EXPECT_EQ(run.dumps[1]["prefs"]["CurrentSelectedWheelNumber"], 5);
    EXPECT_TRUE(run.object(1, "Wheel3d")["active"].get<bool>());
    EXPECT_FALSE(run.object(1, "SkullWheel3d")["active"].get<bool>());
    EXPECT_FALSE(run.object(1, "CollectionIndicator")["active"].get<bool>());
    for (const char* survivor : {"ExternalInterfaceHandler", "DataManager", "AudioHandler", "TimeManager"})
        EXPECT_TRUE(findObject(run.dumps[1]["objects"], survivor)) << survivor;

    for (int i = 0; i < 3; ++i) {
        const std::string coins = std::to_string(28672 + 50 * (i + 1));
        EXPECT_EQ(run.object(size_t(2 + i), "CoinsText")["text"], coins);
        EXPECT_EQ(run.dumps[size_t(2 + i)]["prefs"]["TotalCoins"], 28672 + 50 * (i + 1));
    }

    EXPECT_FALSE(run.object(5, "MainMenu")["active"].get<bool>());
    EXPECT_TRUE(run.object(5, "Canvas/Settings")["active"].get<bool>());
    EXPECT_TRUE(run.object(5, "SoundOn")["active"].get<bool>());
    EXPECT_FALSE(run.object(5, "SoundOff")["active"].get<bool>());
    EXPECT_EQ(run.dumps[5]["prefs"]["SettingsFirstLaunch"], 1);

    EXPECT_EQ(run.dumps[6]["prefs"]["SoundEnabled"], 1);
    EXPECT_FALSE(run.object(6, "SoundOn")["active"].get<bool>());
    EXPECT_TRUE(run.object(6, "SoundOff")["active"].get<bool>());

    EXPECT_TRUE(run.object(7, "MainMenu")["active"].get<bool>());
    EXPECT_FALSE(run.object(7, "Canvas/Settings")["active"].get<bool>());

    EXPECT_EQ(run.dumps[8]["scene"], "GamePlayScene");
    EXPECT_EQ(run.dumps[8]["encrypted"]["played_level"], 1);
    // The pin struck the wheel: a sound was due, and sound is off.
    EXPECT_EQ(run.dumps[9]["scene"], "GamePlayScene");
    EXPECT_EQ(run.object(9, "GamePlay")["TotalScore"], 1);  // it landed
    pw::NullAudioDevice* recorder = pw::audio().recorder();
    ASSERT_TRUE(recorder);
    EXPECT_TRUE(recorder->history().empty());

    EXPECT_EQ(run.dumps[10]["scene"], "MainMenuScene");
    EXPECT_EQ(run.object(10, "lastSelectedLevelText")["text"], "1");
    EXPECT_EQ(run.object(10, "CoinsText")["text"], run.dumps[10]["prefs"]["TotalCoins"].dump());
}

TEST(NewPlayerRun, TheBackKeyAsksToQuitAndYesEndsTheRunSavingTheGame) {
    ScriptedRun run;
    const int code = run.play({"seconds 2.5", "key back", "press No\nseconds 0.5", "press VideoButton", "key back",
                               "press Yes", "frames 5"});
    EXPECT_EQ(code, pw::kExitOk);
    EXPECT_TRUE(run.object(1, "QuitPrompt")["active"].get<bool>());
    EXPECT_FALSE(run.object(2, "QuitPrompt")["active"].get<bool>());
    EXPECT_TRUE(run.object(4, "QuitPrompt")["active"].get<bool>());
    // "Yes" ends the run after its frame: nothing after it runs.
    EXPECT_TRUE(run.dumps[5].is_null());
    EXPECT_TRUE(run.dumps[6].is_null());
    pw::PrefStore saved(run.folder.file("data/pinwheel.db"));
    EXPECT_EQ(saved.getInt("TotalCoins"), 28672 + 50);
}

}  // namespace
