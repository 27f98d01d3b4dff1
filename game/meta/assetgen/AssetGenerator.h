#pragma once
// The game's procedural art and sound: every texture, image, mesh and clip
// the game loads by path, generated from code so the build needs no art
// files (an artist's file dropped at the same path replaces one). The
// output is a pure function of this code: the same bytes on every run.
//
// Paths are the ones the game loads ("WheelTextures/parts/WheelPart5") plus
// the file's extension (".png", ".wav", ".mesh").

#include "engine/render/Mesh.h"
#include "game/meta/assetgen/Pixmap.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace art {

struct Asset {
    std::string path;  // relative to the assets folder, with its extension
    std::vector<uint8_t> bytes;
    std::optional<pw::MeshData> mesh;  // a mesh, written in the engine's mesh file format
};

/// Collects generated files in memory.
class AssetSink {
  public:
    void png(const std::string& pathWithoutExtension, const Pixmap& image);
    void wav(const std::string& pathWithoutExtension, const std::vector<int16_t>& samples, int sampleRate);
    void mesh(const std::string& pathWithoutExtension, pw::MeshData data);
    void file(const std::string& pathWithExtension, std::vector<uint8_t> bytes);
    /// Every asset added, in order, with its image files encoded (several at
    /// once: the smallest PNG takes zlib a while).
    std::vector<Asset> take();

  private:
    std::vector<Asset> assets_;
    std::vector<std::pair<size_t, pw::Image>> images_;  // asset index, pixels to encode
};

// The families of generated assets, each adding its files to the sink.
void addWheelArt(AssetSink& sink);
void addBodyArt(AssetSink& sink);
void addPinArt(AssetSink& sink);
void addPinMeshes(AssetSink& sink);
void addPaintingArt(AssetSink& sink);
void addInterfaceArt(AssetSink& sink);
void addRewardArt(AssetSink& sink);
void addShapeArt(AssetSink& sink);
void addSounds(AssetSink& sink);

/// The sizes the game's icon is drawn at for the desktop's icon theme
/// ("Icon/hicolor/<n>x<n>/apps/pinwheel.png", the theme's own layout).
inline constexpr int kDesktopIconSizes[] = {16, 22, 24, 32, 48, 64, 96, 128, 256, 512};

/// Every generated asset, in a fixed order.
std::vector<Asset> buildAssets();

/// The manifest's file name, in the assets folder: one generated path a line.
inline constexpr const char* kManifestName = "manifest.txt";

struct GenerateResult {
    bool ok = false;
    std::string error;               // why not, naming the file
    std::vector<std::string> paths;  // the files written, as in the manifest
};

/// Writes every asset under `outDir` (folders created as needed) and the
/// manifest listing them.
GenerateResult generateAssets(const std::string& outDir);

// Images shared by the shop buttons and the looks' contact sheet.
/// A wheel seen from the front: the centre texture on the hub and `parts`
/// copies of the part texture around it; transparent outside.
Pixmap renderWheelPreview(const Pixmap& centre, const Pixmap& part, int size, int parts = 8);
/// A pin standing upright: the tail image with the head image on top.
Pixmap renderPinPreview(const Pixmap& head, const Pixmap& tail, int width, int height);
/// A ball lit from the top left, transparent round it (64 pixels).
Pixmap shadedBall(Col colour);

// The individual looks, for tests and the contact sheet.
Pixmap wheelCentreTexture(int id);
Pixmap wheelPartTexture(int id);
Pixmap pinHeadImage(int headId);
Pixmap pinTailImage(int tailId);
pw::MeshData pinHeadMesh(int headId);
pw::MeshData pinTailMesh(int tailId);

}  // namespace art
