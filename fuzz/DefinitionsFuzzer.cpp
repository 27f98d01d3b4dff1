// The level and endless definition loader, and the checker behind it, on
// any text a definition file could hold.

#include "game/core/DefinitionFiles.h"
#include "game/core/LevelCheck.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Loaded<LevelData> level = parseLevelData(text, "Level1.json");
    for (const DefinitionError& e : level.errors) (void)e.message();
    if (level.ok()) (void)checkLevel(level.value, "Level1.json");
    const Loaded<InfinteModeData> endless = parseInfinteModeData(text, "InfiniteModeData.json");
    if (endless.ok()) (void)checkEndless(endless.value, "InfiniteModeData.json");
    return 0;
}
