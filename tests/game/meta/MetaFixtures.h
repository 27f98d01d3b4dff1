#pragma once
// Helpers for the catalogue and art tests: a private folder, a log capture,
// and the generated assets (made once per test program, on first use).

#include "engine/platform/base/Log.h"
#include "game/meta/assetgen/AssetGenerator.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace metatest {

using TempFolder = pwtest::TempFolder;

/// Every log line written while this lives.
class LogCapture {
  public:
    LogCapture() {
        pw::log::setSink([this](pw::log::Level, std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() { pw::log::setSink({}); }
    /// The lines that contain `text`.
    int count(const std::string& text) const {
        int n = 0;
        for (const std::string& l : lines) n += l.find(text) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;
};

/// The generator's output: the build's assets folder ($PINWHEEL_ASSETS, set
/// by CTest) when the build has written it, else written once per test
/// program into a private folder.
inline const std::string& generatedAssets() {
    static const std::string dir = [] {
        const char* built = std::getenv("PINWHEEL_ASSETS");
        if (built && std::filesystem::exists(std::filesystem::path(built) / art::kManifestName))
            return std::string(built);
        static TempFolder folder;
        const art::GenerateResult r = art::generateAssets(folder.path());
        EXPECT_TRUE(r.ok) << r.error;
        return folder.path();
    }();
    return dir;
}

}  // namespace metatest
