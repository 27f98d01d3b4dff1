/*
 * Turns asset paths into shared textures and meshes, answering repeated requests from one
 * process-wide cache. A request goes from the cache to a file name under the root and then to a
 * loader, and the result is stored even when it is null, so a failed load is not retried until the
 * cache is cleared. The cache has no lock, so calls into it must not overlap between threads. The
 * mesh file reader and writer take plain file paths and do not touch the cache; both formats they
 * handle end in the same MeshData checks.
 */
#include "engine/render/Assets.h"

#include "engine/platform/base/Log.h"

#include <nlohmann/json.hpp>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <set>

namespace pw {
namespace fs = std::filesystem;
namespace {

// A null pointer in either map records a load that failed, which differs from a path not asked for
// yet.
struct Cache {
    std::string root;
    bool rootSet = false;
    std::map<std::string, std::shared_ptr<Texture>> textures;
    std::map<std::string, std::shared_ptr<Mesh>> meshes;
    std::set<std::string> reported;
};

Cache& cache() {
    static Cache c;
    return c;
}

// insert() says whether the key is new, so only the first report of a pair such as "mesh:Box/Lid"
// is logged.
void reportMissing(const std::string& what, const std::string& path, const std::string& why) {
    if (cache().reported.insert(what + ":" + path).second) log::warn("missing {} \"{}\": {}", what, path, why);
}

// An empty variable counts as unset. A program at /opt/game/bin/app gives /opt/game/assets; where
// the link cannot be read, the root is relative to the working directory.
std::string defaultRoot() {
    if (const char* env = std::getenv("PINWHEEL_ASSETS"); env && *env) return env;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "assets";
    return (exe.parent_path() / ".." / "assets").lexically_normal().string();
}

// Fills `out` from a flat JSON array, `width` numbers to an element: six numbers at width 3 make
// two vec3s. After a failure `out` may be partly filled, so the caller must drop it.
template <class T>
bool readArray(const nlohmann::json& j, const char* key, size_t width, std::vector<T>& out, std::string& error,
               bool required) {
    if (!j.contains(key)) {
        if (required) error = std::string("no \"") + key + "\" array";
        return !required;
    }
    const nlohmann::json& a = j[key];
    if (!a.is_array() || a.size() % width != 0) {
        error = std::string("\"") + key + "\" is not an array of " + std::to_string(width) + "-number groups";
        return false;
    }
    out.resize(a.size() / width);
    for (size_t i = 0; i < a.size(); ++i) {
        if (!a[i].is_number()) {
            error = std::string("\"") + key + "\" item " + std::to_string(i) + " is not a number";
            return false;
        }
        // Range first: a value a uint32_t or a float cannot hold has no
        // defined conversion to one.
        const double v = a[i].get<double>();
        if constexpr (std::is_same_v<T, uint32_t>) {
            // Written as a negated range so that NaN fails too. The bound is 2^32, the first value
            // past uint32_t; 2.5 is in range but fails the floor test.
            if (!(v >= 0 && v < 4294967296.0) || v != std::floor(v)) {
                error = std::string("\"") + key + "\" item " + std::to_string(i) + " is not a whole index";
                return false;
            }
            out[i] = uint32_t(v);
        } else {
            if (!(std::abs(v) <= double(std::numeric_limits<float>::max()))) {
                error =
                    std::string("\"") + key + "\" item " + std::to_string(i) + " is too large for a float";
                return false;
            }
            // At width 3, item 7 lands in element 2, component 1.
            out[i / width][glm::length_t(i % width)] = float(v);
        }
    }
    return true;
}

}  // namespace

// Cached entries are keyed by asset path without the root, so they must go when the root changes,
// or old files would answer for new ones.
void Assets::setRoot(std::string root) {
    cache().root = std::move(root);
    cache().rootSet = true;
    clear();
}

const std::string& Assets::root() {
    Cache& c = cache();
    if (!c.rootSet) {
        c.root = defaultRoot();
        c.rootSet = true;
    }
    return c.root;
}

std::string Assets::fileFor(const std::string& assetPath, const std::string& extension) {
    fs::path p(assetPath);
    // Appends instead of replacing, so "part.v2" becomes "part.v2.png" and keeps its own dot.
    if (p.extension() != extension) p += extension;
    if (p.is_absolute()) return p.string();
    return (fs::path(root()) / p).string();
}

std::shared_ptr<Texture> Assets::texture(const std::string& assetPath) {
    Cache& c = cache();
    auto it = c.textures.find(assetPath);
    // A remembered failure is returned as null; a texture that does not match the current context
    // falls through and is loaded again.
    if (it != c.textures.end() && (!it->second || it->second->matchesContext())) return it->second;
    const std::string file = fileFor(assetPath, ".png");
    std::error_code ec;
    std::shared_ptr<Texture> t;
    // Texture::loadPng reports a file it cannot decode itself, once.
    if (!fs::exists(file, ec)) reportMissing("texture", assetPath, "no file " + file);
    else t = Texture::loadPng(file);
    c.textures[assetPath] = t;
    return t;
}

// The key is the path as given: "Box" and "Box.mesh" name one file but get separate entries.
std::shared_ptr<Mesh> Assets::mesh(const std::string& assetPath) {
    Cache& c = cache();
    if (auto it = c.meshes.find(assetPath); it != c.meshes.end()) return it->second;
    const std::string file = fileFor(assetPath, ".mesh");
    std::string error;
    std::shared_ptr<Mesh> m;
    if (std::optional<MeshData> data = readMeshFile(file, &error)) m = Mesh::create(std::move(*data), assetPath);
    else reportMissing("mesh", assetPath, error);
    c.meshes[assetPath] = m;
    return m;
}

// Drops only the cache's share of each asset; pointers held by callers stay valid. The root is
// kept.
void Assets::clear() {
    cache().textures.clear();
    cache().meshes.clear();
    cache().reported.clear();
}

namespace {

// The compact form: the tag, four little-endian uint32 counts (positions,
// normals, uvs, indices), then the floats of each array and the indices.
constexpr char kMeshTag[8] = {'p', 'w', 'm', 'e', 's', 'h', '1', '\n'};
constexpr size_t kMeshHeader = sizeof(kMeshTag) + 4 * sizeof(uint32_t);
static_assert(std::endian::native == std::endian::little, "mesh files are little-endian");

template <class T>
void appendBytes(std::string& out, const std::vector<T>& items) {
    out.append(reinterpret_cast<const char*>(items.data()), items.size() * sizeof(T));
}

// Does no bounds check: the caller must have compared the counts with the size of `in` first. `at`
// moves past the array, so calls must follow the file's order.
template <class T>
void takeBytes(const std::string& in, size_t& at, size_t count, std::vector<T>& out) {
    out.resize(count);
    if (count > 0) std::memcpy(out.data(), in.data() + at, count * sizeof(T));
    at += count * sizeof(T);
}

std::string encodeMesh(const MeshData& m) {
    std::string out(kMeshTag, sizeof(kMeshTag));
    for (size_t n : {m.positions.size(), m.normals.size(), m.uvs.size(), m.indices.size()}) {
        const auto count = uint32_t(n);
        out.append(reinterpret_cast<const char*>(&count), sizeof(count));
    }
    appendBytes(out, m.positions);
    appendBytes(out, m.normals);
    appendBytes(out, m.uvs);
    appendBytes(out, m.indices);
    return out;
}

// Reads the compact form; "" or what is wrong.
std::string decodeMesh(const std::string& in, MeshData& m) {
    if (in.size() < kMeshHeader) return "cut short in its header";
    uint32_t counts[4];
    std::memcpy(counts, in.data() + sizeof(kMeshTag), sizeof(counts));
    // Summed in 64 bits because 400 million positions already need 4.8 billion bytes, past 32
    // bits. Three positions and three indices alone need 24 + 36 + 12 = 72.
    const uint64_t expected = kMeshHeader + uint64_t(counts[0]) * sizeof(glm::vec3) +
                              uint64_t(counts[1]) * sizeof(glm::vec3) + uint64_t(counts[2]) * sizeof(glm::vec2) +
                              uint64_t(counts[3]) * sizeof(uint32_t);
    // Checked before anything is resized, so damaged counts cannot cause a huge allocation or a
    // read past the end.
    if (expected != in.size())
        return "holds " + std::to_string(in.size()) + " bytes where its counts need " + std::to_string(expected);
    size_t at = kMeshHeader;
    takeBytes(in, at, counts[0], m.positions);
    takeBytes(in, at, counts[1], m.normals);
    takeBytes(in, at, counts[2], m.uvs);
    takeBytes(in, at, counts[3], m.indices);
    // Raw float bytes can spell NaN or infinity, which the JSON path stops by its range check.
    // Here length() is a vector's number of components.
    auto finite = [](const auto& items) {
        for (const auto& v : items)
            for (glm::length_t k = 0; k < v.length(); ++k)
                if (!std::isfinite(v[k])) return false;
        return true;
    };
    if (!finite(m.positions) || !finite(m.normals) || !finite(m.uvs)) return "has a number that is not finite";
    return "";
}

}  // namespace

std::optional<MeshData> readMeshFile(const std::string& file, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<MeshData> {
        if (error) *error = file + ": " + why;
        return std::nullopt;
    };
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("no such file");
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file shorter than the tag compares unequal and is tried as JSON.
    if (bytes.compare(0, sizeof(kMeshTag), kMeshTag, sizeof(kMeshTag)) == 0) {
        MeshData m;
        if (std::string why = decodeMesh(bytes, m); !why.empty()) return fail(why);
        if (std::string bad = m.validate(); !bad.empty()) return fail(bad);
        return m;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value.
    nlohmann::json j = nlohmann::json::parse(bytes, nullptr, false);
    if (j.is_discarded()) return fail("not valid JSON");
    if (!j.is_object()) return fail("not a JSON object");
    MeshData m;
    std::string why;
    if (!readArray(j, "positions", 3, m.positions, why, true) || !readArray(j, "normals", 3, m.normals, why, false) ||
        !readArray(j, "uvs", 2, m.uvs, why, false) || !readArray(j, "indices", 1, m.indices, why, true))
        return fail(why);
    if (std::string bad = m.validate(); !bad.empty()) return fail(bad);
    return m;
}

// Validates before touching the disk, then writes a temporary file beside the target and renames
// it, so a failed write leaves an existing mesh as it was.
bool writeMeshFile(const std::string& file, const MeshData& mesh, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = file + ": " + why;
        return false;
    };
    if (std::string bad = mesh.validate(); !bad.empty()) return fail(bad);
    std::error_code ec;
    const fs::path target(file);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    const std::string tmp = file + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << encodeMesh(mesh);
        // Pushes buffered bytes out now, so that a full disk shows in the stream's state before
        // the rename.
        out.flush();
        if (!out) {
            fs::remove(tmp, ec);
            return fail("cannot write " + tmp);
        }
    }
    // The stream's scope has ended, so the file is closed before it is moved over the target.
    fs::rename(tmp, target, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return fail(ec.message());
    }
    return true;
}

}  // namespace pw
