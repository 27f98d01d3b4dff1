// The range-string parser ("2-4", "0.5-3") on any text, with every separator.

#include "engine/platform/base/Log.h"
#include "game/core/DataManager.h"
#include "game/core/RangeString.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (pw::log::setConsoleLevel(pw::log::Level::Error), true);
    (void)quiet;
    if (size == 0) return 0;
    // The first byte picks the separator; the game always passes "-".
    const char split = data[0] % 2 ? '-' : char(data[0]);
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const RangeParse parsed = parseRangeString(text, split);
    (void)parsed.ok();
    (void)parseRangeNumber(text);
    (void)DataManager::BuildListFromString(text, '-');
    return 0;
}
