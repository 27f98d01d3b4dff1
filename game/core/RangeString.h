#pragma once
// Range strings: one number, or two numbers joined by a separator ("2-4",
// "0.5-3"). Pieces are split at every separator, empty pieces skipped, and
// each other piece read as a decimal number with "." as the decimal point,
// whatever the machine's locale.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct RangeParse {
    std::vector<float> values;
    /// Pieces that are not numbers, in order; empty when the text is sound.
    std::vector<std::string> badPieces;
    bool ok() const { return badPieces.empty(); }
};

/// Splits `values` at every `split`, keeping the numbers and noting the rest.
RangeParse parseRangeString(std::string_view values, char split = '-');

/// One piece as a finite decimal number, the whole piece consumed.
std::optional<float> parseRangeNumber(std::string_view piece);
