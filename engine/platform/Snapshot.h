#pragma once
// The automation snapshot: the state of a running game as one JSON object,
// for tests, the bot and anyone checking the game. Its shape is kept stable
// (README.md, "Snapshot"):
//
//   { "scene": "Sample", "frame": 120, "time": 2.0,
//     "prefs": { "Coins": 12, "Name": "text" },
//     "encrypted": { "unlocked_level": 3 },
//     "objects": [ { "name": "...", "tag": "Untagged", "active": true,
//                    "position": [x, y, z], "components": ["Image", ...],
//                    "children": [ ... ], ...fields the components add } ] }
//
// "objects" lists the scene's roots and the objects surviving scene loads,
// in order, templates left out. Each component adds its own fields through
// Component::describe (a text control "text", a button "interactable", an
// image "color").

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace pw {

class World;
class GameObject;

nlohmann::json makeSnapshot(const World& world);
/// One object and its subtree, as in "objects".
nlohmann::json describeObject(const GameObject& object);
/// Writes the snapshot to `path` (replacing it whole, creating its folder).
/// Throws std::runtime_error naming the path when it cannot be written.
void writeSnapshot(const World& world, const std::string& path);

/// The encrypted store hashes its key names, so it cannot list them: the game
/// registers each key it uses to have it shown under "encrypted".
void registerEncryptedSnapshotKey(std::string key);
const std::vector<std::string>& encryptedSnapshotKeys();

}  // namespace pw
