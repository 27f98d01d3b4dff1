/*
 * Builds a JSON picture of a World and writes it to disk. makeSnapshot gathers the scene, the
 * clock and the stores, then calls describeObject on each root, which recurses through the
 * children. Encrypted values appear only for keys registered beforehand, held in one list for the
 * whole process.
 */
#include "engine/platform/Snapshot.h"

#include "engine/object/World.h"
#include "engine/platform/base/DataFile.h"
#include "engine/store/EncryptedStore.h"
#include "engine/store/PrefStore.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace pw {
namespace fs = std::filesystem;

namespace {
// Built on first use, so a key can be registered even from another file's static initializer.
std::vector<std::string>& keys() {
    static std::vector<std::string> k;
    return k;
}
}  // namespace

void registerEncryptedSnapshotKey(std::string key) {
    auto& k = keys();
    // Registering a key twice keeps one entry, in the order of first registration.
    if (std::find(k.begin(), k.end(), key) == k.end()) k.push_back(std::move(key));
}

const std::vector<std::string>& encryptedSnapshotKeys() {
    return keys();
}

nlohmann::json describeObject(const GameObject& object) {
    nlohmann::json o = nlohmann::json::object();
    o["name"] = object.name();
    o["tag"] = object.tag();
    o["active"] = object.activeSelf();
    const glm::vec3 p = object.transform().localPosition();
    o["position"] = {p.x, p.y, p.z};
    nlohmann::json components = nlohmann::json::array();
    for (const auto& c : object.components()) components.push_back(std::string(c->typeName()));
    o["components"] = std::move(components);
    nlohmann::json children = nlohmann::json::array();
    for (const Transform* child : object.transform().children()) {
        // An object on its way out is left out together with its whole subtree.
        if (child->gameObject().isBeingDestroyed()) continue;
        children.push_back(describeObject(child->gameObject()));
    }
    o["children"] = std::move(children);
    // Runs last, so each component adds its fields to an object that already has the common ones
    // and its children.
    for (const auto& c : object.components()) c->describe(o);
    return o;
}

nlohmann::json makeSnapshot(const World& world) {
    nlohmann::json s = nlohmann::json::object();
    s["scene"] = world.activeSceneName();
    s["frame"] = world.clock().frameCount;
    s["time"] = world.clock().time;

    nlohmann::json prefs = nlohmann::json::object();
    nlohmann::json encrypted = nlohmann::json::object();
    const Stores& stores = Stores::current();
    if (stores.prefs)
        for (const auto& [key, value] : stores.prefs->all())
            std::visit([&, &key = key](const auto& v) { prefs[key] = v; }, value);
    // A store that is not set leaves its section as an empty object, so both keys are still
    // present.
    if (stores.encrypted)
        for (const std::string& key : keys()) encrypted[key] = stores.encrypted->getInt(key);
    s["prefs"] = std::move(prefs);
    s["encrypted"] = std::move(encrypted);

    nlohmann::json objects = nlohmann::json::array();
    for (const GameObject* root : world.rootObjects()) objects.push_back(describeObject(*root));
    s["objects"] = std::move(objects);
    return s;
}

void writeSnapshot(const World& world, const std::string& path) {
    // dump throws on text that is not valid UTF-8; this happens before the disk is touched, so an
    // earlier snapshot stays as it was.
    const std::string text = makeSnapshot(world).dump(2) + "\n";
    std::error_code ec;
    const fs::path target(path);
    // The error code is not examined here: if the folder is missing, the write below fails and
    // reports it.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // Written beside the target and renamed over it, so a reader never sees
    // half a snapshot.
    std::string problem;
    if (!replaceDataFile(path, text, &problem))
        throw std::runtime_error(fmt::format("cannot write the snapshot {}: {}", path, problem));
}

}  // namespace pw
