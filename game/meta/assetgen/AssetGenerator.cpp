/*
 * Builds the game's art and sounds in memory, then writes them to a folder with a manifest of
 * their paths. The add functions put assets into an AssetSink in a fixed order; images wait as
 * pixels until take encodes them in parallel, while sounds and meshes are stored ready.
 * generateAssets writes one asset after another and stops at the first failure it reports.
 */
#include "game/meta/assetgen/AssetGenerator.h"

#include "engine/render/Assets.h"
#include "game/meta/assetgen/PngEncoder.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace art {

void AssetSink::png(const std::string& pathWithoutExtension, const Pixmap& image) {
    // The index is taken before the push below, so it names the entry about to be added. That
    // entry stays without bytes until take fills it.
    images_.emplace_back(assets_.size(), image.toImage());
    assets_.push_back({pathWithoutExtension + ".png", {}, std::nullopt});
}

std::vector<Asset> AssetSink::take() {
    std::atomic<size_t> next{0};
    auto encode = [&] {
        // The atomic counter gives each image to one thread, which writes only that image's entry.
        // assets_ doesn't grow meanwhile, so no lock is needed.
        for (size_t k; (k = next++) < images_.size();)
            assets_[images_[k].first].bytes = encodePngSmall(images_[k].second);
    };
    // The calling thread encodes too: 8 cores give 7 helpers, and a core count reported as 0 gives
    // none.
    const unsigned helpers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u) - 1;
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < helpers; ++t) threads.emplace_back(encode);
    encode();
    for (std::thread& t : threads) t.join();
    images_.clear();
    return std::move(assets_);
}

void AssetSink::wav(const std::string& pathWithoutExtension, const std::vector<int16_t>& samples,
                    int sampleRate) {
    std::vector<uint8_t> b;
    auto u32 = [&b](uint32_t v) {
        // Low byte first, as WAV requires, whatever the host's byte order.
        for (int k = 0; k < 4; ++k) b.push_back(uint8_t(v >> (8 * k)));
    };
    auto u16 = [&b](uint16_t v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    };
    auto tag = [&b](const char* t) {
        for (int k = 0; k < 4; ++k) b.push_back(uint8_t(t[k]));
    };
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    tag("RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk, 8 for
    // the data header, then the samples. 100 samples give 36 + 200 = 236 in a file of 244 bytes.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(uint32_t(sampleRate));
    u32(uint32_t(sampleRate) * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    for (int16_t s : samples) u16(uint16_t(s));
    file(pathWithoutExtension + ".wav", std::move(b));
}

void AssetSink::mesh(const std::string& pathWithoutExtension, pw::MeshData data) {
    assets_.push_back({pathWithoutExtension + ".mesh", {}, std::move(data)});
}

void AssetSink::file(const std::string& pathWithExtension, std::vector<uint8_t> bytes) {
    assets_.push_back({pathWithExtension, std::move(bytes), std::nullopt});
}

std::vector<Asset> buildAssets() {
    AssetSink sink;
    addWheelArt(sink);
    addBodyArt(sink);
    addPinArt(sink);
    addPinMeshes(sink);
    addPaintingArt(sink);
    addInterfaceArt(sink);
    addRewardArt(sink);
    addShapeArt(sink);
    addSounds(sink);
    return sink.take();
}

GenerateResult generateAssets(const std::string& outDir) {
    namespace fs = std::filesystem;
    GenerateResult result;
    const std::vector<Asset> assets = buildAssets();
    std::string manifest;
    for (const Asset& asset : assets) {
        const fs::path target = fs::path(outDir) / asset.path;
        std::error_code ec;
        // The error code isn't read; a folder that couldn't be made shows up as a failed write
        // below.
        fs::create_directories(target.parent_path(), ec);
        if (asset.mesh) {
            std::string why;
            if (!pw::writeMeshFile(target.string(), *asset.mesh, &why)) {
                result.error = "cannot write " + why;
                return result;
            }
        } else {
            if (asset.bytes.empty()) {
                result.error = "nothing was generated for " + asset.path;
                return result;
            }
            std::ofstream f(target, std::ios::binary | std::ios::trunc);
            f.write(reinterpret_cast<const char*>(asset.bytes.data()), std::streamsize(asset.bytes.size()));
            if (!f) {
                result.error = "cannot write " + target.string() + ": " + std::strerror(errno);
                return result;
            }
        }
        result.paths.push_back(asset.path);
        manifest += asset.path + "\n";
    }
    // Written last, so an early return above leaves the folder without a new manifest.
    std::ofstream m(fs::path(outDir) / kManifestName, std::ios::binary | std::ios::trunc);
    m << manifest;
    if (!m) {
        result.error = "cannot write " + (fs::path(outDir) / kManifestName).string();
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace art
