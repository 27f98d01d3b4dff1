/*
 * Wraps the POSIX calls for reading, appending to and replacing whole files, and reports a failure
 * as text in `problem`. Reading and appending go the same way: open without blocking, fstat the
 * open descriptor, refuse what is not a regular file, then restore blocking mode. Checking the
 * descriptor rather than the path means the file examined is the file used. Replacing writes a
 * temporary file and renames it only once its content is on disk.
 */
#include "engine/platform/base/DataFile.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace pw {

namespace {

std::string errnoText(int error) {
    return std::strerror(error);
}

std::string sizeText(size_t bytes) {
    // Exact multiples of 1 MiB alone are shown in MiB: 4194304 gives "4 MiB", 65536 gives "65536
    // bytes".
    if (bytes >= (size_t(1) << 20) && bytes % (size_t(1) << 20) == 0)
        return fmt::format("{} MiB", bytes >> 20);
    return fmt::format("{} bytes", bytes);
}

// Why a file of this type cannot be a data file, or "" when it can.
std::string notRegular(mode_t mode) {
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is a pipe (FIFO), not a file";
    if (S_ISSOCK(mode)) return "is a socket, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
    return "is not a regular file";
}

// Owns one descriptor, so every early return closes it. Copying is deleted because two owners
// would close the same number twice.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Gives the descriptor up to the caller; with -1 left behind, the destructor closes nothing.
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

// write() may take fewer bytes than offered, so the part taken is dropped and the rest offered
// again. Empty text succeeds without a write.
bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(size_t(n));
    }
    return true;
}

// Clears O_NONBLOCK once the file is known to be a regular file, so reads
// and writes behave as usual.
void makeBlocking(int fd) {
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

}  // namespace

std::optional<std::string> readDataFile(const std::string& path, std::string* problem, size_t maxBytes) {
    Fd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        // Copied first, because building the message may change errno.
        const int error = errno;
        *problem = error == ENOENT ? "does not exist" : "cannot be read: " + errnoText(error);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        *problem = "cannot be read: " + errnoText(errno);
        return std::nullopt;
    }
    if (std::string why = notRegular(info.st_mode); !why.empty()) {
        *problem = why;
        return std::nullopt;
    }
    // Refuses by the reported size before reading; a file of exactly maxBytes passes.
    if (size_t(info.st_size) > maxBytes) {
        *problem = fmt::format("is larger than {} ({} bytes)", sizeText(maxBytes), info.st_size);
        return std::nullopt;
    }
    makeBlocking(file.get());
    std::string text;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(file.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *problem = "cannot be read: " + errnoText(errno);
            return std::nullopt;
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (text.size() + size_t(n) > maxBytes) {
            *problem = fmt::format("is larger than {}", sizeText(maxBytes));
            return std::nullopt;
        }
        text.append(buffer, size_t(n));
    }
    return text;
}

int openDataFileForAppend(const std::string& path, std::string* problem) {
    // Mode 0600 counts only when this call creates the file. O_APPEND puts each write at the end,
    // wherever that is by then.
    Fd file(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600));
    if (file.get() < 0) {
        // Opening a FIFO for writing without a reader fails with ENXIO here
        // rather than waiting for one.
        *problem = errno == ENXIO    ? "is a pipe (FIFO), not a file"
                   : errno == EISDIR ? "is a folder, not a file"
                                     : "cannot be opened: " + errnoText(errno);
        return -1;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        *problem = "cannot be opened: " + errnoText(errno);
        return -1;
    }
    if (std::string why = notRegular(info.st_mode); !why.empty()) {
        *problem = why;
        return -1;
    }
    makeBlocking(file.get());
    return file.release();
}

bool replaceDataFile(const std::string& path, std::string_view text, std::string* problem) {
    // mkostemp overwrites the six X in place, so this string then holds the real name for rename
    // and unlink. Being beside `path` keeps the rename inside one folder.
    std::string temporary = path + ".tmp-XXXXXX";
    // mkostemp creates the name exclusively: whatever already stands there,
    // a planted symlink included, makes it choose another.
    Fd file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (file.get() < 0) {
        *problem = errnoText(errno);
        return false;
    }
    // The data must reach the disk before the rename; otherwise a crash could leave `path` naming
    // a file without its content.
    if (!writeAll(file.get(), text) || ::fsync(file.get()) != 0) {
        *problem = errnoText(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        *problem = errnoText(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool makePrivateFolders(const std::string& dir, std::string* problem) {
    namespace fs = std::filesystem;
    // Grows by one part a turn: "/a/b" tries "/", "/a", then "/a/b".
    fs::path so_far;
    for (const fs::path& part : fs::path(dir)) {
        so_far /= part;
        // EEXIST also comes back for a plain file of that name; the check after the loop catches
        // that for the last part.
        if (::mkdir(so_far.c_str(), 0700) == 0 || errno == EEXIST) continue;
        // Some systems answer another error for a folder that is there
        // (a web page's file system, for "/").
        const int error = errno;
        struct stat existing {};
        if (::stat(so_far.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) continue;
        // stat() may have changed errno, and the message must give mkdir's reason.
        errno = error;
        *problem = fmt::format("cannot make the folder {}: {}", so_far.string(), errnoText(errno));
        return false;
    }
    struct stat info {};
    if (::stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        *problem = fmt::format("{} is not a folder", dir);
        return false;
    }
    return true;
}

}  // namespace pw
