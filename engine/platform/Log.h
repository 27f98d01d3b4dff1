#pragma once
// The game's log: every line goes to stderr and, once a data folder is known,
// to "pinwheel.log" in it. Tests can capture lines to check what was logged.

#include <fmt/format.h>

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

/// Sends every later line also to the file at `path` (appending). An empty
/// path closes the file.
void openFile(const std::string& path);

/// Lines below this level are dropped from stderr (the file gets them all).
void setConsoleLevel(Level level);

/// Installs a hook that sees every line (tests use it); pass {} to remove.
using Sink = std::function<void(Level, std::string_view)>;
void setSink(Sink sink);

}  // namespace pw::log
