/*
 * Converts date-times between text, calendar fields and 100 ns ticks. A server answer passes
 * through rewriteAnswer and then parseDateTime, which checks every field before fromCivil does the
 * arithmetic; formatAnswer goes the other way. The device clock yields ticks through the same
 * fromCivil, so both sources can be compared directly.
 */
#include "game/meta/ServerTime.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace servertime {
namespace {

// Days from 0001-01-01 to the civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, so a leap day falls at the end of its year and January and
    // February belong to the year before. For 0001-01-01 this gives y = 0, doy = 306 and a result
    // of 306 - 306 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 306;  // 306 days before 0000-03-01 is day 0
}

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : kDays[m - 1];
}

/// Reads 1 to `maxDigits` digits at `pos`; advances `pos`.
std::optional<int> number(std::string_view s, size_t& pos, size_t maxDigits) {
    size_t end = pos;
    while (end < s.size() && end - pos < maxDigits && s[end] >= '0' && s[end] <= '9') ++end;
    if (end == pos) return std::nullopt;
    int value = 0;
    // The result code can be ignored: the range holds only digits, and callers ask for at most
    // four, so the value fits an int.
    std::from_chars(s.data() + pos, s.data() + end, value);
    pos = end;
    return value;
}

bool expect(std::string_view s, size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

std::function<Ticks()>& deviceClock() {
    static std::function<Ticks()> clock;
    return clock;
}

}  // namespace

std::string rewriteAnswer(std::string_view body) {
    std::string text(body);
    for (char& c : text)
        if (c == '/') c = ' ';
    // This pass has to come second. Done first, it would turn the date's dashes into slashes that
    // the other pass then blanks, and parseDateTime would refuse the text.
    for (char& c : text)
        if (c == '-') c = '/';
    return text;
}

Ticks fromCivil(int year, int month, int day, int hour, int minute, int second) {
    const int64_t days = daysFromCivil(year, month, day) - daysFromCivil(1, 1, 1);
    return ((days * 24 + hour) * 60 + minute) * 60 * kTicksPerSecond + Ticks(second) * kTicksPerSecond;
}

std::optional<Ticks> parseDateTime(std::string_view text) {
    if (text.size() > kMaxAnswer) return std::nullopt;
    size_t begin = 0, end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\n' ||
                           text[end - 1] == '\r'))
        --end;
    const std::string_view s = text.substr(begin, end - begin);
    size_t pos = 0;
    const auto year = number(s, pos, 4);
    if (!year || !expect(s, pos, '/')) return std::nullopt;
    const auto month = number(s, pos, 2);
    if (!month || !expect(s, pos, '/')) return std::nullopt;
    const auto day = number(s, pos, 2);
    if (!day) return std::nullopt;
    int hour = 0, minute = 0, second = 0;
    if (pos < s.size()) {
        if (!expect(s, pos, ' ')) return std::nullopt;
        while (pos < s.size() && s[pos] == ' ') ++pos;
        const auto h = number(s, pos, 2);
        if (!h || !expect(s, pos, ':')) return std::nullopt;
        const auto m = number(s, pos, 2);
        if (!m) return std::nullopt;
        std::optional<int> sec = 0;
        // Seconds may be left out, so "13:05" reads as 13:05:00, but a trailing colon with no
        // digits after it is refused.
        if (pos < s.size()) {
            if (!expect(s, pos, ':')) return std::nullopt;
            sec = number(s, pos, 2);
            if (!sec) return std::nullopt;
        }
        if (pos != s.size()) return std::nullopt;
        hour = *h;
        minute = *m;
        second = *sec;
    }
    // The month is checked before the day because daysInMonth uses it as an array index.
    if (*year < 1 || *month < 1 || *month > 12 || *day < 1 || *day > daysInMonth(*year, *month)) return std::nullopt;
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return fromCivil(*year, *month, *day, hour, minute, second);
}

std::string formatAnswer(Ticks t) {
    const int64_t totalSeconds = t / kTicksPerSecond;
    const int64_t days = totalSeconds / 86400;  // since 0001-01-01
    // Back to a civil date from days since 0001-01-01 (inverse of daysFromCivil).
    const int64_t z = days + daysFromCivil(1, 1, 1) + 306;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The corrections take out leap days so that the division gives a year from 0 to 399. On an
    // era's last day, 146096, it is (146096 - 100 + 4 - 1) / 365 = 399; without the final term it
    // would reach 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    const int64_t y = yoe + era * 400 + (m <= 2);
    const int64_t secs = totalSeconds % 86400;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04lld-%02d-%02d/%02lld:%02lld:%02lld", static_cast<long long>(y), m, d,
                  static_cast<long long>(secs / 3600), static_cast<long long>(secs / 60 % 60),
                  static_cast<long long>(secs % 60));
    return buf;
}

std::optional<Ticks> parseStored(const std::string& text) {
    if (text.empty() || text.size() > 20) return std::nullopt;
    Ticks value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "12x" is refused, as are negative and overflowing
    // numbers.
    if (ec != std::errc{} || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

std::string toStored(Ticks t) { return std::to_string(t); }

Ticks deviceNow() {
    if (deviceClock()) return deviceClock()();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return fromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                     local.tm_sec);
}

void setDeviceClock(std::function<Ticks()> clock) { deviceClock() = std::move(clock); }

}  // namespace servertime
