/*
 * Hands each line to stderr, then to the open file, then to the sink, all held in one process-wide
 * state that the setters change between lines.
 */
#include "engine/platform/Log.h"

#include <cstdio>
#include <memory>

namespace pw::log {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

struct State {
    std::unique_ptr<std::FILE, FileCloser> file;
    Level consoleLevel = Level::Info;
    Sink sink;
};

State& state() {
    static State s;
    return s;
}

const char* tag(Level level) {
    switch (level) {
        case Level::Info: return "info";
        case Level::Warn: return "warn";
        case Level::Error: return "error";
    }
    return "?";
}

}  // namespace

void write(Level level, std::string_view message) {
    State& s = state();
    if (level >= s.consoleLevel) std::fprintf(stderr, "[%s] %.*s\n", tag(level), int(message.size()), message.data());
    if (s.file) {
        std::fprintf(s.file.get(), "[%s] %.*s\n", tag(level), int(message.size()), message.data());
        // Flushed line by line, so what was logged before a crash has already left the program's
        // own buffer.
        std::fflush(s.file.get());
    }
    if (s.sink) s.sink(level, message);
}

void openFile(const std::string& path) {
    State& s = state();
    s.file.reset(path.empty() ? nullptr : std::fopen(path.c_str(), "a"));
    // The old file is closed by now and the new one is null, so this warning can reach only stderr
    // and the sink.
    if (!path.empty() && !s.file) warn("cannot open the log file {}", path);
}

void setConsoleLevel(Level level) { state().consoleLevel = level; }

void setSink(Sink sink) { state().sink = std::move(sink); }

}  // namespace pw::log
