#pragma once
// The one place assets are loaded by path. An asset path such as
// "WheelTextures/parts/WheelPart5" names a file under the assets root: a
// texture is "<root>/<path>.png", a mesh "<root>/<path>.mesh". Loaded assets
// are cached by path; a missing or broken asset gives nullptr and one log
// line naming the path (once, however often it is asked for).
//
// The root is set by the app (Settings::assetsDir); by default it is
// $PINWHEEL_ASSETS, else "<folder of the program>/../assets".
//
// Mesh files come in two forms. writeMeshFile (the art tool) writes the
// compact one: the 8 bytes "pwmesh1\n", four little-endian uint32 counts
// (positions, normals, uvs, indices), then the positions and normals as
// 3 floats each, the uvs as 2 floats, the indices as uint32, nothing after.
// A hand-written mesh may be JSON instead: {"positions": [x, y, z, ...],
// "normals": [...], "uvs": [u, v, ...], "indices": [...]}, flat arrays of
// numbers. In both, normals and uvs may be left out (count 0).

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <memory>
#include <optional>
#include <string>

namespace pw {

class Assets {
public:
    static void setRoot(std::string root);
    static const std::string& root();
    /// The file an asset path names with `extension` (".png"); a path that
    /// already ends in that extension is kept.
    static std::string fileFor(const std::string& assetPath, const std::string& extension);

    static std::shared_ptr<Texture> texture(const std::string& assetPath);
    static std::shared_ptr<Mesh> mesh(const std::string& assetPath);
    /// Forgets the cache and which failures were reported.
    static void clear();
};

/// Reads a mesh file; nullopt with `error` naming what is wrong.
std::optional<MeshData> readMeshFile(const std::string& file, std::string* error = nullptr);
/// Writes a mesh file atomically (via "file.tmp"). False with `error` when it cannot.
bool writeMeshFile(const std::string& file, const MeshData& mesh, std::string* error = nullptr);

}  // namespace pw
