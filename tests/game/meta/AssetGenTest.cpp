// The generated art and sound: the same bytes on every run, every file in
// the manifest present and readable, every path the catalogue loads
// generated, clean sound clips, and looks that each draw something and
// differ from one another.

#include "MetaFixtures.h"
#include "engine/render/Assets.h"
#include "engine/render/Image.h"
#include "game/meta/Catalogue.h"
#include "game/meta/ContactSheet.h"
#include "game/meta/assetgen/PngEncoder.h"
#include "game/meta/PinLooks.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;

// Reads to end of file through stream iterators. A file that cannot be opened gives an empty
// vector, just as an empty file does.
std::vector<uint8_t> readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns one path per line, in file order and relative to the folder. A missing manifest gives an
// empty list, so a test that loops over the result should first check that it isn't empty.
std::vector<std::string> manifest(const std::string& dir) {
    std::ifstream in(fs::path(dir) / art::kManifestName);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The header fields the tests check, and the samples in stored order. With one channel, the number
// of samples divided by the rate is the length in seconds.
struct Wav {
    int channels = 0, bits = 0, rate = 0;
    std::vector<int16_t> samples;
};

// Accepts just the plain layout: a 44-byte header with the data chunk at offset 36, then samples
// up to the end of the file. Anything else, including a file that can't be opened, gives nullopt.
std::optional<Wav> readWav(const fs::path& file) {
    const std::vector<uint8_t> b = readBytes(file);
    // Builds little-endian numbers byte by byte, so the host's byte order doesn't matter. Neither
    // this nor u16 checks bounds; both rely on the size test below having passed.
    auto u32 = [&](size_t at) {
        return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
               uint32_t(b[at + 3]) << 24;
    };
    auto u16 = [&](size_t at) { return uint16_t(b[at] | b[at + 1] << 8); };
    // The size test must stay first: || stops there for a short file, before the comparisons touch
    // its bytes. memcmp gives non-zero on a difference, so each call reads as "does not match".
    // The last test ties the stored data size to the file: 2000 bytes of samples need a file of
    // exactly 2044.
    if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVEfmt ", 8) ||
        std::memcmp(b.data() + 36, "data", 4) || u32(40) + 44 != b.size())
        return std::nullopt;
    // Offsets 22, 24 and 34 of the header hold the channel count, the sample rate and the bits per
    // sample. The bit depth is kept but not enforced here; the sound test checks that it is 16.
    Wav w{u16(22), u16(34), int(u32(24)), {}};
    // Steps by two bytes and stops before an odd last byte. The cast to int16_t restores the sign:
    // 0xFFFF becomes -1.
    for (size_t at = 44; at + 1 < b.size(); at += 2) w.samples.push_back(int16_t(u16(at)));
    return w;
}

TEST(AssetGen, WritesTheSameBytesEveryRun) {
    // Two separate folders, so the second run can't pick up anything the first one wrote.
    metatest::TempFolder one, two;
    for (const metatest::TempFolder* dir : {&one, &two}) {
        const art::GenerateResult r = art::generateAssets(dir->path());
        ASSERT_TRUE(r.ok) << r.error;
        // Vectors compare in order, so the returned paths must match the manifest's sequence as
        // well as its contents.
        EXPECT_EQ(r.paths, manifest(dir->path()));
    }
    EXPECT_EQ(manifest(one.path()), manifest(two.path()));
    for (const std::string& path : manifest(one.path()))
        ASSERT_EQ(readBytes(fs::path(one.path()) / path), readBytes(fs::path(two.path()) / path)) << path;
}

TEST(AssetGen, EveryFileInTheManifestExistsAndReads) {
    const std::string& dir = metatest::generatedAssets();
    const std::vector<std::string> paths = manifest(dir);
    ASSERT_FALSE(paths.empty());
    // The set drops repeats, so the two sizes agree just when no path occurs twice.
    EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()).size(), paths.size())
        << "a path is written twice";
    for (const std::string& path : paths) {
        const fs::path file = fs::path(dir) / path;
        ASSERT_TRUE(fs::exists(file)) << path;
        std::string why;
        // The extension picks the reader. An extension other than these three fails at the ".wav"
        // assertion, so a new kind of asset needs its own branch here.
        if (file.extension() == ".png") {
            const auto img = pw::decodePng(file.string(), &why);
            ASSERT_TRUE(img) << path << ": " << why;
            // The smaller side has the lower limit and the larger side the upper one, so both
            // sides lie between 16 and 512 pixels.
            EXPECT_GE(std::min(img->width, img->height), 16) << path;
            EXPECT_LE(std::max(img->width, img->height), 512) << path;
        } else if (file.extension() == ".mesh") {
            const auto mesh = pw::readMeshFile(file.string(), &why);
            ASSERT_TRUE(mesh) << why;
            // validate() reports problems as text; an empty string means it found none.
            EXPECT_EQ(mesh->validate(), "") << path;
            EXPECT_GE(mesh->indices.size(), 12u) << path;
        } else {
            ASSERT_EQ(file.extension(), ".wav") << path;
            EXPECT_TRUE(readWav(file)) << path;
        }
    }
}

TEST(AssetGen, EveryPathTheCatalogueLoadsIsGenerated) {
    const std::string& dir = metatest::generatedAssets();
    std::vector<std::string> wanted;
    // n is a pin number, counted from 1, while the look-up takes an entry index counted from 0;
    // hence n - 1.
    for (int n = 1; n <= kPinLookCount; ++n) {
        const auto ids = Catalogue::LookUpMeshIds(defaultPinHeadTailCombinations(), n - 1);
        ASSERT_TRUE(ids);
        const float tail = (*ids)[0], head = (*ids)[1];
        // The catalogue's paths carry no extension but the manifest's do, so each one is completed
        // before the comparison.
        wanted.push_back(Catalogue::PinTailMeshPath(tail) + ".mesh");
        wanted.push_back(Catalogue::PinHeadMeshPath(head) + ".mesh");
        for (const std::string& p :
             {Catalogue::PinHeadImagePath(head), Catalogue::PinHeadGreyImagePath(head),
              Catalogue::PinTailBlueImagePath(tail), Catalogue::PinTailGreyImagePath(tail)})
            wanted.push_back(p + ".png");
    }
    // Starts at 0 because the grey look counts as a look too, which makes kWheelLookCount + 1
    // passes.
    for (int id = 0; id <= kWheelLookCount; ++id)
        for (const char* scene : {"MainMenuScene", "InfiniteMode"}) {
            // With no level loaded, the two scenes still choose different part images: the menu
            // takes the ordinary ones and InfiniteMode the WheelPartsType2 ones. Going through
            // both covers the two families.
            const Catalogue::WheelTextures t = Catalogue::ChooseWheelTextures(id, scene, nullptr);
            // An empty path means that this look leaves that material alone, so there is no file
            // to ask for.
            for (const std::string& p : {t.centre, t.part, t.skullNormal, t.skullDisabled})
                if (!p.empty()) wanted.push_back(p + ".png");
            // Look 0 is asked for as not owned, which gives the shared "Wheels/Grey"; looks from 1
            // up give their own picture, such as "Wheels/Wheel5".
            wanted.push_back(Catalogue::ChooseShopWheelImage(id, id != 0) + ".png");
        }
    // Six paintings of nine parts make 54 files.
    for (int f = 1; f <= 6; ++f)
        for (int p = 1; p <= 9; ++p)
            wanted.push_back(fmt::format("PaintingFrames/Painting{}Part{}.png", f, p));
    for (const char* p :
         {"Sounds/Clip1.wav", "Sounds/Clip2.wav", "WheelTextures/parts/GreyPart.png",
          "PaintingFrames/Locked.png", "PaintingFrames/Hidden.png", "UI/Coin.png", "UI/Diamond.png",
          "UI/TreasureBox.png", "UI/Heart.png", "Effects/Firework.png", "Icon/pinwheel.png"})
        wanted.push_back(p);
    const std::vector<std::string> listed = manifest(dir);
    const std::set<std::string> have(listed.begin(), listed.end());
    // A path that several looks share may occur more than once in wanted, which does no harm.
    // EXPECT rather than ASSERT lets one run name all the absent files.
    for (const std::string& p : wanted) EXPECT_TRUE(have.count(p)) << p << " is not generated";
}

TEST(AssetGen, PaintingPartsJoinIntoOnePicture) {
    // Neighbouring parts continue each other: the seam between two parts of
    // one painting differs less than the same edge set against another painting.
    const std::string& dir = metatest::generatedAssets();
    auto load = [&](int f, int p) {
        return *pw::decodePng(fmt::format("{}/PaintingFrames/Painting{}Part{}.png", dir, f, p));
    };
    // Adds up the red, green and blue differences between the third column from the right of one
    // image and the third from the left of the other, so the two outermost columns on each side
    // don't count. Alpha is ignored. The rows come from the left image, so both images need the
    // same height.
    auto seam = [](const pw::Image& left, const pw::Image& right) {
        double d = 0;
        for (int y = 0; y < left.height; ++y)
            for (int k = 0; k < 3; ++k)
                d += std::abs(int(left.pixel(left.width - 3, y)[k]) - int(right.pixel(2, y)[k]));
        return d;
    };
    for (int f = 1; f <= 6; ++f) {
        // f % 6 + 1 is the next painting, wrapping round: 1 is compared with 2, and 6 with 1. Both
        // right-hand images are part 5, so the position in the picture is the same and just the
        // painting differs.
        const pw::Image a = load(f, 4), b = load(f, 5), other = load(f % 6 + 1, 5);
        EXPECT_LT(seam(a, b), seam(a, other)) << "painting " << f;
    }
}

// Each image is stored in the narrowest form that keeps its pixels: a
// palette, grey, grey with alpha, colour, colour with alpha. Decoded, every
// form gives back exactly the pixels that went in.
TEST(AssetGen, PngsKeepEveryPixelInTheNarrowestForm) {
    // Fills a row-major RGBA buffer, four bytes per pixel, by calling pixelAt(x, y) for each
    // position.
    auto image = [](int w, int h, auto pixelAt) {
        pw::Image img{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4)};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::array<uint8_t, 4> p = pixelAt(x, y);
                std::memcpy(&img.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4], p.data(), 4);
            }
        return img;
    };
    // Channel k of a noisy pixel; the channels vary independently, so colour
    // noise has far more than 256 colours.
    auto noise = [](int x, int y, int k) {
        // The factors depend on k, so the channels don't move together. At (1, 1) the sums are
        // 231, 301, 371 and 441, which modulo 251 give 231, 50, 120 and 190. Without a random
        // generator the images are the same on each run.
        return uint8_t((x * (73 + 40 * k) + y * (151 + 29 * k) + x * y * (7 + k)) % 251);
    };
    // The values are PNG's own colour type codes, so the byte read from the header can be cast
    // straight to Form.
    enum Form : uint8_t { Grey = 0, Colour = 2, Palette = 3, GreyAlpha = 4, ColourAlpha = 6 };
    const struct {
        const char* name;
        pw::Image img;
        std::set<Form> forms;  // up to 256 colours: a palette, or a direct form if smaller
    } cases[] = {
        {"three colours, one clear, one half clear",
         image(40, 30, [](int x, int y) -> std::array<uint8_t, 4> {
             return x < 10 ? std::array<uint8_t, 4>{0, 0, 0, 0}
                    : y < 15 ? std::array<uint8_t, 4>{200, 40, 10, 128}
                             : std::array<uint8_t, 4>{10, 90, 250, 255};
         }),
         {Palette, ColourAlpha}},
        {"grey noise", image(64, 64, [&](int x, int y) { const uint8_t g = noise(x, y, 0);
             return std::array<uint8_t, 4>{g, g, g, 255}; }), {Grey, Palette}},
        {"grey with noisy alpha", image(64, 64, [&](int x, int y) { const uint8_t g = noise(x, y, 0);
             return std::array<uint8_t, 4>{g, g, g, noise(x, y, 1)}; }), {GreyAlpha}},
        {"opaque colour noise", image(64, 48, [&](int x, int y) {
             return std::array<uint8_t, 4>{noise(x, y, 0), noise(x, y, 1), noise(x, y, 2), 255}; }), {Colour}},
        {"colour and alpha noise", image(33, 17, [&](int x, int y) {
             return std::array<uint8_t, 4>{noise(x, y, 0), noise(x, y, 1), noise(x, y, 2), noise(x, y, 3)}; }),
         {ColourAlpha}},
        {"one pixel", image(1, 1, [](int, int) { return std::array<uint8_t, 4>{1, 2, 3, 4}; }), {Palette, ColourAlpha}},
    };
    metatest::TempFolder dir;
    for (const auto& c : cases) {
        const std::vector<uint8_t> png = art::encodePngSmall(c.img);
        // 33 bytes are the 8-byte signature plus the whole 25-byte IHDR chunk. The check comes
        // first because the next line reads inside that chunk.
        ASSERT_GT(png.size(), 33u) << c.name;
        // Byte 25 is the colour type: 8 bytes of signature, 8 of chunk length and name, then 4 of
        // width, 4 of height and 1 of bit depth come before it.
        EXPECT_TRUE(c.forms.count(Form(png[25]))) << c.name << ": colour type " << int(png[25]);
        const std::string file = dir.file("case.png");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before decodePng opens the file. trunc matters because the cases share one file name,
        // and a shorter image must not keep the tail of a longer one.
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        std::string why;
        const auto back = pw::decodePng(file, &why);
        ASSERT_TRUE(back) << c.name << ": " << why;
        EXPECT_EQ(back->width, c.img.width) << c.name;
        EXPECT_EQ(back->height, c.img.height) << c.name;
        // Compares the whole buffer, including the colour stored under fully clear pixels.
        // EXPECT_TRUE keeps a failure from printing thousands of bytes.
        EXPECT_TRUE(back->rgba == c.img.rgba) << c.name << ": the pixels changed";
    }
    // An image without pixels encodes to no bytes at all.
    EXPECT_TRUE(art::encodePngSmall(pw::Image{}).empty());
}

TEST(AssetGen, SoundClipsAreShortCleanAndBelowFullScale) {
    const std::string& dir = metatest::generatedAssets();
    for (const char* clip : {"Sounds/Clip1.wav", "Sounds/Clip2.wav"}) {
        const auto wav = readWav(fs::path(dir) / clip);
        ASSERT_TRUE(wav) << clip;
        EXPECT_EQ(wav->channels, 1);
        EXPECT_EQ(wav->bits, 16);
        // The cast avoids integer division, which would turn any clip under a second into 0. A
        // rate of 0 would give infinity and fail the upper limit.
        const double seconds = double(wav->samples.size()) / wav->rate;
        EXPECT_GT(seconds, 0.05) << clip;
        EXPECT_LT(seconds, 0.4) << clip;
        int peak = 0;
        for (int16_t s : wav->samples) peak = std::max(peak, std::abs(int(s)));
        // The two limits work out to 29490 and 16383, so the loudest sample must lie between 16384
        // and 29489.
        EXPECT_LT(peak, int(0.9 * 32767)) << clip;
        EXPECT_GT(peak, int(0.5 * 32767)) << clip;
        // Fades at both ends: no click on start or stop.
        EXPECT_LT(std::abs(int(wav->samples.front())), 300) << clip;
        EXPECT_LT(std::abs(int(wav->samples.back())), 300) << clip;
    }
}

TEST(ContactSheet, EveryLookDrawsSomethingAndNoTwoAlike) {
    const std::string& dir = metatest::generatedAssets();
    const std::vector<ContactSheet::LookCell> pins = ContactSheet::pinCells(dir),
                                              wheels = ContactSheet::wheelCells(dir);
    EXPECT_EQ(pins.size(), size_t(kPinLookCount));
    EXPECT_EQ(wheels.size(), size_t(kWheelLookCount + 1));  // with the grey look 0
    // Keyed by the pixels themselves, with the label as the value. Pins and wheels share the one
    // map, so a pin that looks like a wheel would be caught too.
    std::map<std::vector<uint8_t>, std::string> seen;
    for (const auto* cells : {&pins, &wheels})
        for (const ContactSheet::LookCell& cell : *cells) {
            EXPECT_TRUE(cell.complete) << cell.label;
            const pw::Image img = cell.image.toImage();
            int drawn = 0;
            // Byte 3 of each pixel is its alpha, so the loop counts pixels that are more than half
            // opaque.
            for (size_t i = 3; i < img.rgba.size(); i += 4) drawn += img.rgba[i] > 128;
            // A cell must cover more than one part in 32: at 128 by 128 pixels, more than 512 of
            // them.
            EXPECT_GT(drawn, img.width * img.height / 32) << cell.label << " draws almost nothing";
            // When the key is already there, emplace inserts nothing and returns the earlier
            // entry, which lets the message name both looks.
            const auto [it, fresh] = seen.emplace(img.rgba, cell.label);
            EXPECT_TRUE(fresh) << cell.label << " looks exactly like " << it->second;
        }
    // Put together and written as one labelled PNG.
    metatest::TempFolder out;
    const std::string sheet = out.path() + "/sheet.png";
    ASSERT_TRUE(pw::writePngAtomic(ContactSheet::compose(pins, wheels).toImage(), sheet));
    const auto img = pw::decodePng(sheet);
    ASSERT_TRUE(img);
    // Room for nine columns and six rows at 120 pixels each, plus something over for labels or
    // margins.
    EXPECT_GT(img->width, 9 * 120);
    EXPECT_GT(img->height, 6 * 120);
}

TEST(ContactSheet, MissingAssetsAreFlaggedAndNothingCrashes) {
    metatest::TempFolder empty, out;
    metatest::LogCapture log;
    // The result is 1 when assets are absent, yet the sheet is still written, as the next check
    // shows.
    EXPECT_EQ(ContactSheet::renderContactSheet(empty.path(), out.path() + "/sheet.png"), 1);
    EXPECT_TRUE(fs::exists(out.path() + "/sheet.png"));
    // The space after the path ends the number, so "Heads2D/1 " doesn't also match heads 10 to 19.
    EXPECT_EQ(log.count("Pins/Heads2D/1 "), 1);
    // At least one rather than exactly one, because several wheel looks share centre 17.
    EXPECT_GE(log.count("WheelTextures/Wheels/WheelCentre17 "), 1);
}

}  // namespace
