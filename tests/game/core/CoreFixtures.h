#pragma once
// Helpers for the saved-state and definition tests: a private folder, the
// game's stores opened in it and installed as the running game's stores, a
// fresh run (the static level state back to its start), and the folders of
// the shipped content and of the broken fixtures.

#include "engine/platform/base/Log.h"
#include "engine/store/EncryptedStore.h"
#include "engine/store/PrefStore.h"
#include "game/core/GameLevelState.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace coretest {

using TempFolder = pwtest::TempFolder;

/// The stores of one run of the game, in `folder`; installed for the test's
/// game code while this lives. A new StoresInFolder on the same folder is
/// the next start of the app.
class StoresInFolder {
  public:
    explicit StoresInFolder(const TempFolder& folder)
        : prefs_(std::make_unique<pw::PrefStore>(folder.file("prefs.db"))),
          encrypted_(
              std::make_unique<pw::EncryptedStore>(folder.file("prefs.db"), folder.file("store.key"))) {
        pw::Stores::current().prefs = prefs_.get();
        pw::Stores::current().encrypted = encrypted_.get();
        GameLevelState::resetForNewRun();
    }
    ~StoresInFolder() { pw::Stores::current() = {}; }
    pw::PrefStore& prefs() { return *prefs_; }
    pw::EncryptedStore& encrypted() { return *encrypted_; }

  private:
    std::unique_ptr<pw::PrefStore> prefs_;
    std::unique_ptr<pw::EncryptedStore> encrypted_;
};

inline std::string sourceRoot() {
    // tests/game/core/CoreFixtures.h → the repository root.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path().string();
}
inline std::string shippedAssets() {
    return sourceRoot() + "/assets";
}
inline std::string fixtures(const std::string& name) {
    return sourceRoot() + "/tests/game/core/fixtures/" + name;
}

inline void writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

class LogCapture {
  public:
    LogCapture() {
        pw::log::setSink([this](pw::log::Level, std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() { pw::log::setSink({}); }
    std::vector<std::string> lines;
};

}  // namespace coretest
