#pragma once
// The game's log: every line goes to stderr and, once a data folder is known,
// to "pinwheel.log" in it (capped, the older half kept as "pinwheel.log.1").
// Tests can capture lines to check what was logged.

#include <fmt/format.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace pw::log {

enum class Level { Info, Warn, Error };

void write(Level level, std::string_view message);

template <class... Args>
void info(fmt::format_string<Args...> f, Args&&... args) {
    write(Level::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void warn(fmt::format_string<Args...> f, Args&&... args) {
    write(Level::Warn, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void error(fmt::format_string<Args...> f, Args&&... args) {
    write(Level::Error, fmt::format(f, std::forward<Args>(args)...));
}

/// Size at which the log file is rotated.
inline constexpr size_t kLogFileLimit = size_t(1) << 20;

/// Sends every later line also to the file at `path` (appending; it must be
/// a regular file). Once it holds `limit` bytes it becomes "<path>.1" and a
/// new file starts. An empty path closes the file.
void openFile(const std::string& path, size_t limit = kLogFileLimit);

/// Lines below this level are dropped from stderr (the file gets them all).
void setConsoleLevel(Level level);

/// Installs a hook that sees every line (tests use it); pass {} to remove.
using Sink = std::function<void(Level, std::string_view)>;
void setSink(Sink sink);

}  // namespace pw::log
