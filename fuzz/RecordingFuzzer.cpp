// The replay reader (--replay FILE) on any text: it reads a recording or
// refuses it with a ReplayError naming the line, nothing else.

#include "engine/platform/Replay.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const pw::Replay replay = pw::parseReplay(text, "fuzz.replay", "1.0");
        (void)replay.events.size();
    } catch (const pw::ReplayError&) {
    }
    return 0;
}
