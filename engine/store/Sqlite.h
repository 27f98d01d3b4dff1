#pragma once
// Internal to engine/store: thin RAII over the sqlite3 C API, and the one way
// both stores open their shared database file (WAL, a commit per write,
// corrupt files moved aside and replaced).

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace pw::sqlite {

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

/// A prepared statement, prepared once and reused for every call.
class Statement {
  public:
    Statement() = default;
    /// Prepares `sql`; on failure the statement is empty and `error` says why.
    Statement(sqlite3* db, std::string_view sql, std::string* error);
    ~Statement();
    Statement(Statement&& other) noexcept : stmt_(std::exchange(other.stmt_, nullptr)) {}
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

/// One run of a cached statement: binds, steps, and resets the statement and
/// its bindings when it goes out of scope (so no read stays open between
/// calls and no bound text outlives its caller).
class Run {
  public:
    explicit Run(const Statement& statement) : stmt_(statement.get()) {}
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    /// Binds without copying: the text must live until the run ends.
    Run& bind(int index, std::string_view text);
    Run& bind(int index, int64_t value);
    Run& bindBlob(int index, const void* data, size_t size);
    /// SQLITE_ROW, SQLITE_DONE or an error code.
    int step();

    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_;
};

/// Runs SQL without results; false with `error` set on failure.
bool exec(sqlite3* db, const char* sql, std::string* error);

/// Makes the store's table and prepares its statements on an open database;
/// false with `error` set when that database cannot serve the store.
using Setup = std::function<bool(sqlite3* db, std::string* error)>;

/// Opens (creating it and its folder if needed) the database at `path` in WAL
/// mode with synchronous=NORMAL: every write is its own transaction, durable
/// as soon as it returns against the process dying. A file that is not a
/// sound database — or that `setup` cannot use — is renamed to
/// "<path>.corrupt-<time>" (with its WAL), logged, and a fresh one created.
/// A file that cannot be opened at all (no permission, a folder, ...) is left
/// alone and an in-memory database serves this run, with an error logged.
/// Never returns null.
Db open(const std::string& path, const Setup& setup);

/// Checkpoints the WAL into the database file and syncs it. False (logged)
/// when the checkpoint could not complete.
bool checkpoint(sqlite3* db, const std::string& path);

}  // namespace pw::sqlite
