#pragma once
// The one way the game opens the files it reads and writes beside its code:
// definitions, settings, scripts, the log, snapshots. A data file must be a
// regular file; it is opened non-blocking, so a FIFO or a device planted at
// its path is refused at once instead of hanging the game, and its size is
// bounded before it is read. New files are made exclusively (a symlink or a
// file planted at a temporary name is never followed or written through).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pw {

/// Largest data file read whole unless the caller says otherwise.
inline constexpr size_t kDataFileLimit = size_t(4) << 20;

/// The whole file, or nullopt with `problem` saying in plain words why not
/// ("does not exist", "is a folder, not a file", "is larger than 4 MiB", ...).
std::optional<std::string> readDataFile(const std::string& path, std::string* problem,
                                        size_t maxBytes = kDataFileLimit);

/// Opens `path` for appending, creating it with mode 600; a descriptor, or
/// -1 with `problem` set when it is not a regular file or cannot be opened.
int openDataFileForAppend(const std::string& path, std::string* problem);

/// Writes `text` to a new temporary file beside `path` (made exclusively,
/// mode 600) and renames it over `path`, so a reader never sees half a file.
/// False with `problem` (the system's reason) set on failure; the
/// temporary file is removed.
bool replaceDataFile(const std::string& path, std::string_view text, std::string* problem);

/// Makes `dir` and any missing parents with mode 700 (folders that already
/// exist keep their mode). False with `problem` set on failure.
bool makePrivateFolders(const std::string& dir, std::string* problem);

}  // namespace pw
