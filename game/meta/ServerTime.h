#pragma once
// Date-times of the daily gift: the server's answer, the device clock and the
// stored window keys. A date-time is a count of 100 ns ticks since
// 0001-01-01 00:00:00 with no time zone, the packed 64-bit value the window
// keys hold as decimal text.
//
// The server answers a GET with "2026-12-24/13:05:09" (year-month-day, "/",
// hours:minutes:seconds). The game rewrites it ("/" → " ", then "-" → "/")
// and reads the result as a date and time; anything else is refused.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace servertime {

using Ticks = int64_t;
inline constexpr Ticks kTicksPerSecond = 10'000'000;
inline constexpr Ticks kTicksPerMillisecond = 10'000;
/// Longest answer worth reading; a date-time is about twenty characters.
inline constexpr size_t kMaxAnswer = 64;

/// The answer with every "/" turned into " " and then every "-" into "/".
std::string rewriteAnswer(std::string_view body);
/// Reads a rewritten answer, "Y/M/D H:M:S" (a missing time is midnight),
/// with surrounding spaces allowed; nullopt when it is not a real date-time.
std::optional<Ticks> parseDateTime(std::string_view text);

/// The ticks of a calendar date-time (fields assumed valid).
Ticks fromCivil(int year, int month, int day, int hour, int minute, int second);
/// "YYYY-MM-DD/hh:mm:ss", the server's form of a date-time.
std::string formatAnswer(Ticks t);

/// A stored key's text: the decimal ticks, or nullopt when absent or not a
/// sound date-time.
std::optional<Ticks> parseStored(const std::string& text);
std::string toStored(Ticks t);

/// The device clock (local time). Tests may replace it.
Ticks deviceNow();
void setDeviceClock(std::function<Ticks()> clock);  // empty restores the real one

}  // namespace servertime
