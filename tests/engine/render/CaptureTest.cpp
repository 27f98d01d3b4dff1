/*
 * Checks that saving the screen as a PNG takes in the whole window and replaces the target file,
 * and that a failed save returns false and names the path in the log. Both tests run a frame
 * through the fixture's world and then call captureScreenPng. The first goes on to decode the file
 * with stb_image and probe two pixels. The paths carry the process id, so test processes running
 * at the same time do not share files.
 */
#include "RenderFixture.h"

#include "engine/platform/base/Log.h"
#include "engine/render/Batch2D.h"

#include <stb_image.h>

#include <filesystem>
#include <fstream>

namespace pw::test {
namespace {

namespace fs = std::filesystem;
using CaptureTest = OffscreenTest;

TEST_F(CaptureTest, WritesTheFrameAsPngReplacingTheOldFileWhole) {
    addCamera({0, 0, 1, 1});
    world->runFrame(1.f / 60.f);
    Batch2D batch;  // a red mark at the bottom-left shows the rows are not upside down
    batch.begin({8, 8});  // and a small last viewport does not shrink the capture
    batch.drawRect(nullptr, {0, 0}, {8, 8}, {1, 0, 0, 1});
    batch.end();

    const fs::path dir = fs::path(::testing::TempDir()) / ("capture_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "shot.png").string();
    { std::ofstream(path) << "an older, unrelated file"; }
    ASSERT_TRUE(captureScreenPng(path));
    EXPECT_FALSE(fs::exists(path + ".tmp")) << "the temporary file is renamed over the target";

    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr) << "a valid PNG: " << stbi_failure_reason();
    EXPECT_EQ(w, size().x);
    EXPECT_EQ(h, size().y);
    // The decoded rows run from the top, four bytes a pixel. In the fixture's 96 × 128 window, (2,
    // h - 3) is row 125, at byte (125 * 96 + 2) * 4 = 48008.
    auto at = [&](int x, int yFromTop) {
        const unsigned char* p = data + (size_t(yFromTop) * size_t(w) + size_t(x)) * 4;
        return glm::ivec4(p[0], p[1], p[2], p[3]);
    };
    EXPECT_TRUE(near(at(2, h - 3), {255, 0, 0, 255})) << "bottom-left mark in the last rows";
    EXPECT_TRUE(near(at(2, 2), {0, 0, 255, 255})) << "top-left is the clear colour";
    stbi_image_free(data);
    fs::remove_all(dir);
}

TEST_F(CaptureTest, UnwritablePathFailsAndLeavesNothing) {
    addCamera();
    world->runFrame(1.f / 60.f);
    std::vector<std::string> lines;
    log::setSink([&](log::Level, std::string_view l) { lines.emplace_back(l); });
    const fs::path blocker = fs::path(::testing::TempDir()) / ("capture_blocker_" + std::to_string(::getpid()));
    { std::ofstream(blocker) << "a file where a folder should be"; }
    const std::string path = (blocker / "shot.png").string();
    EXPECT_FALSE(captureScreenPng(path));
    // The sink refers to the local lines, so it is removed before a failing ASSERT could return
    // from the test.
    log::setSink({});
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("shot.png"), std::string::npos) << lines.back();
    fs::remove(blocker);
}

}  // namespace
}  // namespace pw::test
