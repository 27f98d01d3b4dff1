/*
 * Passes each message to stderr if its level is high enough, to the log file if one is open, and
 * to the sink if one is set. All calls share one State. openFile sets path and limit, and write()
 * calls openCurrent again when the byte count reaches the limit.
 */
#include "engine/platform/base/Log.h"

#include "engine/platform/base/DataFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace pw::log {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

struct State {
    std::unique_ptr<std::FILE, FileCloser> file;
    std::string path;
    size_t limit = kLogFileLimit;
    size_t written = 0;  // bytes in the current file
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

// Opens the log at s.path, first moving a full one to "<path>.1" (replacing
// the one before), so the log never takes more than twice its limit.
bool openCurrent(State& s, std::string* problem) {
    // Closed before the rename. If opening then fails, `file` stays empty and write() skips it.
    s.file.reset();
    struct stat info {};
    if (::stat(s.path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && size_t(info.st_size) >= s.limit)
        std::rename(s.path.c_str(), (s.path + ".1").c_str());
    const int fd = openDataFileForAppend(s.path, problem);
    if (fd < 0) return false;
    // On success the FILE owns the descriptor; after a failure it must still be closed here.
    s.file.reset(::fdopen(fd, "a"));
    if (!s.file) {
        ::close(fd);
        *problem = "cannot be opened";
        return false;
    }
    // Appending continues an existing file, so the count starts at its size.
    s.written = ::fstat(fd, &info) == 0 ? size_t(info.st_size) : 0;
    return true;
}

}  // namespace

void write(Level level, std::string_view message) {
    State& s = state();
    // The length is passed along because a string_view need not end in a null character.
    if (level >= s.consoleLevel) std::fprintf(stderr, "[%s] %.*s\n", tag(level), int(message.size()), message.data());
    if (s.file) {
        const int n = std::fprintf(s.file.get(), "[%s] %.*s\n", tag(level), int(message.size()), message.data());
        // Flushed per line, so lines already written survive a crash of the program.
        std::fflush(s.file.get());
        if (n > 0) s.written += size_t(n);
        std::string problem;
        if (s.written >= s.limit && !openCurrent(s, &problem))
            std::fprintf(stderr, "[warn] the log file %s %s\n", s.path.c_str(), problem.c_str());
    }
    if (s.sink) s.sink(level, message);
}

void openFile(const std::string& path, size_t limit) {
    State& s = state();
    s.file.reset();
    s.path = path;
    // A limit of 0 means the default.
    s.limit = limit > 0 ? limit : kLogFileLimit;
    if (path.empty()) return;
    std::string problem;
    if (!openCurrent(s, &problem)) warn("the log file {} {}; the log goes to the console only", path, problem);
}

void setConsoleLevel(Level level) { state().consoleLevel = level; }

void setSink(Sink sink) { state().sink = std::move(sink); }

}  // namespace pw::log
