/*
 * Checks how textures and meshes get from disk into memory, and that a failed load gives null
 * along with a message that says what went wrong. The fixture points Assets at a folder of its own
 * and gathers log lines through a sink, so a test can write a file there, load it by name and
 * count the complaints. Direct calls to readMeshFile hand their complaint back in a string
 * instead. The MeshShapes tests need no folder: they build shapes in memory and measure their
 * area, position, validity and closedness.
 */
#include "engine/platform/base/Log.h"
#include "engine/render/Assets.h"
#include "engine/render/Image.h"
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace pw {
namespace {

namespace fs = std::filesystem;

class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test: CTest runs the cases of this file side by side.
        root = fs::path(::testing::TempDir()) /
               (std::string("assets_test_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Files left by an earlier run would otherwise be found by the tests that expect a missing
        // one.
        fs::remove_all(root);
        fs::create_directories(root / "WheelTextures/parts");
        Assets::setRoot(root.string());
        // The sink captures this, so it must not outlive the fixture; TearDown replaces it before
        // anything else.
        log::setSink([this](log::Level, std::string_view l) { lines.emplace_back(l); });
    }
    void TearDown() override {
        log::setSink({});
        Assets::clear();
        fs::remove_all(root);
    }
    // Counts lines, not occurrences: the comparison adds 0 or 1, so a line that names the text
    // twice still counts once.
    int linesNaming(const std::string& what) const {
        int n = 0;
        for (const std::string& l : lines) n += l.find(what) != std::string::npos;
        return n;
    }
    fs::path root;
    std::vector<std::string> lines;
};

TEST_F(AssetsTest, MissingTextureIsNullAndReportedOnce) {
    // A missing file must be remembered as missing. Each repeated request returns null again but
    // adds no second line, whether it comes by full path here or by asset name below.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Texture::loadPng((root / "nope.png").string()), nullptr);
    EXPECT_EQ(linesNaming("nope.png"), 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Assets::texture("WheelTextures/parts/WheelPart99"), nullptr);
    EXPECT_EQ(linesNaming("WheelTextures/parts/WheelPart99"), 1);
}

TEST_F(AssetsTest, TextureByPathIsFoundAndCached) {
    Image img{3, 2, std::vector<uint8_t>(3 * 2 * 4, 200)};
    ASSERT_TRUE(writePngAtomic(img, (root / "WheelTextures/parts/WheelPart5.png").string()));
    auto t = Assets::texture("WheelTextures/parts/WheelPart5");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->height(), 2);
    // Compares the handles, not the pixels, so a second load of an identical picture would fail
    // here.
    EXPECT_EQ(Assets::texture("WheelTextures/parts/WheelPart5"), t) << "one texture per path";
    // A name that already ends in the extension must not get it twice.
    EXPECT_EQ(Assets::fileFor("a/b.png", ".png"), (root / "a/b.png").string());
}

TEST_F(AssetsTest, BrokenPngIsReportedAsSuch) {
    { std::ofstream(root / "bad.png") << "not a png"; }
    EXPECT_EQ(Assets::texture("bad"), nullptr);
    EXPECT_EQ(Assets::texture("bad"), nullptr);
    // Stops the test when no line was logged, because lines.back() below is undefined on an empty
    // vector.
    ASSERT_EQ(linesNaming("bad"), 1);
    EXPECT_NE(lines.back().find("not a readable PNG"), std::string::npos) << lines.back();
}

TEST_F(AssetsTest, MeshFileRoundTrips) {
    // Part 2 of 6 with a depth of 0.3, so the file has to carry side faces as well as flat ones.
    // The comparisons below are exact: the floats must survive the trip unrounded.
    const MeshData part = Mesh::wheelPart(2, 6, 1.f, 2.f, 0.3f);
    ASSERT_TRUE(writeMeshFile((root / "Meshes/part.mesh").string(), part));
    auto m = Assets::mesh("Meshes/part");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->data().positions, part.positions);
    EXPECT_EQ(m->data().normals, part.normals);
    EXPECT_EQ(m->data().uvs, part.uvs);
    EXPECT_EQ(m->data().indices, part.indices);
    EXPECT_EQ(Assets::mesh("Meshes/part"), m);
}

TEST_F(AssetsTest, BrokenMeshFilesSayWhatIsWrong) {
    struct Case {
        const char* text;
        const char* complaint;
    };
    // Each text breaks one rule, and the complaint must name that rule. 4294967298 is 2^32 + 2,
    // which would wrap to the valid index 2 if it were cut to 32 bits before the check. 1e39 fits
    // a double but exceeds the largest float, about 3.4e38. Two uv numbers make one uv, against
    // three positions. Item numbers count from 0.
    const Case cases[] = {
        {"{\"positions\": [0, 0", "not valid JSON"},
        {"[1, 2, 3]", "not a JSON object"},
        {"{\"indices\": [0, 1, 2]}", "no \"positions\""},
        {"{\"positions\": [0, 0], \"indices\": []}", "\"positions\" is not an array of 3"},
        {"{\"positions\": [0, 0, 0, 1, 0, 0, 0, 1, 0], \"indices\": [0, 1, 3]}", "past the 3 positions"},
        {"{\"positions\": [0, 0, 0, 1, 0, 0, 0, 1, 0], \"indices\": [0, 1]}", "whole number of triangles"},
        {"{\"positions\": [0, 0, 0, 1, 0, 0, 0, 1, 0], \"indices\": [0, 1, -2]}", "not a whole index"},
        {"{\"positions\": [0, 0, 0, 1, 0, 0, 0, 1, 0], \"indices\": [0, 1, 1.5]}",
         "item 2 is not a whole index"},
        {"{\"positions\": [0, 0, 0, 1, 0, 0, 0, 1, 0], \"indices\": [0, 1, 4294967298]}",
         "item 2 is not a whole index"},
        {"{\"positions\": [0, 0, 0, 1, 0, 0, 0, 1, 0], \"indices\": [0, 1, 1e20]}",
         "item 2 is not a whole index"},
        {"{\"positions\": [0, 0, 0, 1e39, 0, 0, 0, 1, 0], \"indices\": [0, 1, 2]}",
         "item 3 is too large for a float"},
        {"{\"positions\": [0, 0, 0, 1, 0, 0, 0, 1, 0], \"uvs\": [0, 0], \"indices\": [0, 1, 2]}", "1 uvs for 3"},
    };
    for (const Case& c : cases) {
        const std::string file = (root / "broken.mesh").string();
        { std::ofstream(file, std::ios::trunc) << c.text; }
        // Filled by readMeshFile on failure; it has to name both the fault and the file.
        std::string error;
        EXPECT_FALSE(readMeshFile(file, &error)) << c.text;
        EXPECT_NE(error.find(c.complaint), std::string::npos) << c.text << " → " << error;
        EXPECT_NE(error.find("broken.mesh"), std::string::npos) << error;
    }
    EXPECT_EQ(Assets::mesh("missing"), nullptr);
    EXPECT_EQ(Assets::mesh("missing"), nullptr);
    // The quotes are part of the search, so the log line has to quote the asset name as it was
    // asked for.
    EXPECT_EQ(linesNaming("\"missing\""), 1);
}

TEST_F(AssetsTest, CompactMeshFilesThatDoNotAddUpSayWhatIsWrong) {
    // One triangle without normals or uvs, the smallest mesh that has both positions and indices
    // to damage.
    const MeshData tri{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {}, {0, 1, 2}};
    const std::string good = (root / "good.mesh").string();
    ASSERT_TRUE(writeMeshFile(good, tri));
    std::string bytes;
    {
        // Binary mode keeps the bytes as written; the signature checked below ends in a newline,
        // which text mode may translate on some platforms.
        std::ifstream in(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_EQ(bytes.substr(0, 8), "pwmesh1\n");
    // The last index fills the final four bytes of the file, so this turns the triangle 0, 1, 2
    // into 0, 1, index without changing the length.
    auto withIndex = [&](uint32_t index) {
        std::string b = bytes;
        std::memcpy(b.data() + b.size() - 4, &index, 4);
        return b;
    };
    // The positions start 24 bytes in, after the 8-byte signature and the rest of the header. The
    // length stays right, so only a check of the values can catch this.
    auto withNaN = [&] {
        std::string b = bytes;
        const float nan = std::numeric_limits<float>::quiet_NaN();
        std::memcpy(b.data() + 24, &nan, 4);  // the first position's x
        return b;
    };
    struct Case {
        std::string bytes;
        const char* complaint;
    };
    // Twelve bytes hold the signature but not the whole header. One byte too few and one too many
    // give the same complaint, so the size must match the counts exactly. Index 3 is the first one
    // past three positions.
    const Case cases[] = {
        {bytes.substr(0, 12), "cut short in its header"},
        {bytes.substr(0, bytes.size() - 1), "where its counts need"},
        {bytes + "x", "where its counts need"},
        {withIndex(3), "past the 3 positions"},
        {withNaN(), "not finite"},
    };
    for (const Case& c : cases) {
        const std::string file = (root / "broken.mesh").string();
        { std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes; }
        std::string error;
        EXPECT_FALSE(readMeshFile(file, &error)) << c.complaint;
        EXPECT_NE(error.find(c.complaint), std::string::npos) << error;
    }
    { std::ofstream(root / "hand.mesh", std::ios::trunc) << "{\"positions\": [0, 0, 0, 1, 0, 0, 0, 1, 0], \"indices\": [0, 1, 2]}"; }
    // Both kinds of file end in .mesh, so the reader has to tell them apart by content.
    ASSERT_TRUE(readMeshFile((root / "hand.mesh").string())) << "a hand-written JSON mesh still reads";
    EXPECT_EQ(readMeshFile((root / "hand.mesh").string())->positions, tri.positions);
}

TEST(MeshShapes, WheelPartsTileTheRing) {
    // Six parts cover the ring once: their front faces add up to the annulus area.
    const float r0 = 1, r1 = 2;
    float area = 0;
    for (int i = 0; i < 6; ++i) {
        // With a depth of 0 the part is one flat face, so the sum holds no sides or back.
        const MeshData m = Mesh::wheelPart(i, 6, r0, r1, 0, 600);
        ASSERT_EQ(m.validate(), "");
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                            c = m.positions[m.indices[t + 2]];
            // Half the length of the cross product is the triangle's area whichever way it is
            // wound. The total should come to 3π, about 9.42.
            area += 0.5f * glm::length(glm::cross(b - a, c - a));
        }
    }
    EXPECT_NEAR(area, float(M_PI) * (r1 * r1 - r0 * r0), 0.01f);
    // Part 0 starts at the top and runs clockwise: its centre is right of the top.
    const MeshData first = Mesh::wheelPart(0, 6, r0, r1);
    // The mean of the corners is enough to tell the direction. A part spanning 60 degrees
    // clockwise from the top has its middle at 30 degrees, where x = sin 30° and y = cos 30° are
    // both positive; run the other way, x would be negative.
    glm::vec3 centre(0);
    for (const glm::vec3& p : first.positions) centre += p;
    centre /= float(first.positions.size());
    EXPECT_GT(centre.x, 0);
    EXPECT_GT(centre.y, 0);
    for (const MeshData& m : {Mesh::quad(), Mesh::box(), Mesh::disc(1), Mesh::cylinder(1, 0.5f), Mesh::ringSector(0.5f, 1, 0, 90, 8, 0.2f)})
        EXPECT_EQ(m.validate(), "");
}

TEST(MeshShapes, CylinderCapsCoverTheDiscWithNoEmptyTriangles) {
    // Every triangle sent costs the vertex stage: none may be a collapsed one.
    const float r = 0.6f, depth = 0.3f;
    const MeshData m = Mesh::cylinder(r, depth, 48);
    ASSERT_EQ(m.validate(), "");
    float front = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                        c = m.positions[m.indices[t + 2]];
        const float area = 0.5f * glm::length(glm::cross(b - a, c - a));
        // Three neighbouring rim points, the thinnest triangle a cap could use, enclose about 4e-4
        // here, so the limit lets slivers through and catches only collapsed triangles.
        EXPECT_GT(area, 1e-4f) << "triangle " << t / 3;
        // The front cap lies wholly at negative z. Side triangles reach from one end to the other,
        // so they have a corner at positive z and stay out of the sum.
        if (a.z < 0 && b.z < 0 && c.z < 0) front += area;
    }
    // A 48-sided polygon's area, within a hair of the circle's.
    EXPECT_NEAR(front, 24 * r * r * std::sin(2 * float(M_PI) / 48), 1e-4f);
}

// The renderer culls back faces of closed meshes only, so a shape wrongly called closed would lose
// faces that can be seen.
TEST(MeshShapes, ClosedShapesAreKnownFromOpenOnesAndFromShapesWoundInsideOut) {
    auto reversed = [](MeshData m) {  // every face wound the other way round
        for (size_t t = 0; t < m.indices.size(); t += 3) std::swap(m.indices[t + 1], m.indices[t + 2]);
        return m;
    };
    // Swaps two corners of the first triangle only, so it disagrees with its neighbours while
    // every edge is still in place.
    auto oneFaceFlipped = [](MeshData m) {
        std::swap(m.indices[1], m.indices[2]);
        return m;
    };
    // Drops the last three indices, one triangle, which leaves a hole.
    auto withoutLastFace = [](MeshData m) {
        m.indices.resize(m.indices.size() - 3);
        return m;
    };
    MeshData shifted = Mesh::box();
    for (glm::vec3& p : shifted.positions) p += glm::vec3(5, -3, 2);  // closedness is not about the origin
    MeshData broken = Mesh::box();
    broken.positions[0].x = std::numeric_limits<float>::quiet_NaN();
    // Being watertight is not enough: the inside-out box has no gap, yet its faces point inwards.
    // A flat shape encloses nothing, so it is open, while the whole ring from 0 to 360 degrees is
    // closed although its two ends meet at the same place.
    const struct {
        const char* what;
        MeshData data;
        bool closed;
    } cases[] = {
        {"box", Mesh::box(), true},
        {"box away from the origin", shifted, true},
        {"cylinder", Mesh::cylinder(0.6f, 0.3f, 48), true},
        {"cylinder of few sides", Mesh::cylinder(1, 2, 3), true},
        {"ring sector with depth", Mesh::ringSector(0.7f, 1, 10, 32.5f, 6, 0.2f), true},
        {"whole ring with depth", Mesh::ringSector(0.5f, 1, 0, 360, 32, 0.2f), true},
        {"wheel part", Mesh::wheelPart(3, 16, 0.7f, 1, 0.2f), true},
        {"quad", Mesh::quad(), false},
        {"disc", Mesh::disc(1), false},
        {"flat ring sector", Mesh::ringSector(0.5f, 1, 0, 90, 8), false},
        {"box inside out", reversed(Mesh::box()), false},
        {"box with one face wound backwards", oneFaceFlipped(Mesh::box()), false},
        {"box missing a face", withoutLastFace(Mesh::box()), false},
        {"box with a corner not a number", broken, false},
        {"nothing", MeshData{}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(Mesh(c.data).closed(), c.closed) << c.what;
}

}  // namespace
}  // namespace pw
