// The automation script parser on any text: every line is either a step or
// a ScriptError naming its line, nothing else.

#include "engine/platform/Script.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const pw::Script script =
            pw::parseScript(text, "fuzz.txt", [](const std::string& scene) { return scene == "GamePlayScene"; });
        (void)script.steps.size();
    } catch (const pw::ScriptError&) {
    }
    return 0;
}
