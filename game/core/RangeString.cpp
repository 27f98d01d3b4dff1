/*
 * Splits text into pieces and reads each as a number, keeping failures apart.
 */
#include "game/core/RangeString.h"

#include <charconv>
#include <cmath>

std::optional<float> parseRangeNumber(std::string_view piece) {
    if (piece.empty()) return std::nullopt;
    float value = 0;
    const char* end = piece.data() + piece.size();
    const auto [ptr, ec] = std::from_chars(piece.data(), end, value, std::chars_format::fixed);
    // "1e3" fails because fixed format stops at the "e", and "inf" parses but is not finite.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

RangeParse parseRangeString(std::string_view values, char split) {
    RangeParse out;
    size_t start = 0;
    while (start <= values.size()) {
        size_t stop = values.find(split, start);
        if (stop == std::string_view::npos) stop = values.size();
        const std::string_view piece = values.substr(start, stop - start);
        if (!piece.empty()) {
            if (auto v = parseRangeNumber(piece))
                out.values.push_back(*v);
            else
                out.badPieces.emplace_back(piece);
        }
        // Steps past the separator; after the last piece start exceeds the size and ends the loop.
        // "2-4" goes 0, 2, 4.
        start = stop + 1;
    }
    return out;
}
