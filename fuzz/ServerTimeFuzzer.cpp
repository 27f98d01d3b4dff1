// The server-time answer on any body: the rewrite, the date-time reader and
// the stored-value reader; whatever is read formats and reads back the same.

#include "game/meta/ServerTime.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    if (const auto t = servertime::parseDateTime(servertime::rewriteAnswer(body))) {
        const std::string again = servertime::formatAnswer(*t);
        if (servertime::parseDateTime(servertime::rewriteAnswer(again)) != t) std::abort();
    }
    if (const auto stored = servertime::parseStored(body))
        if (servertime::parseStored(servertime::toStored(*stored)) != stored) std::abort();
    return 0;
}
