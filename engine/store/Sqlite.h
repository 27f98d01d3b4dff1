#pragma once
// Internal to engine/store: thin RAII over the sqlite3 C API, and the one
// open database file that both stores share.
//
// Why one connection: writes that belong together (the level-progress
// counters in the encrypted store and the plain keys beside them) commit in
// one transaction, and a damaged file is judged, salvaged and replaced in one
// place for both stores.

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

/// Makes a store's table and prepares its statements on an open database;
/// false with `error` set when the table in the file cannot serve the store.
using Setup = std::function<bool(sqlite3* db, std::string* error)>;

/// The database file of the saved game, opened once per path and shared by
/// the stores on it.
///
/// Opening: WAL with synchronous=NORMAL (see docs/reliability.md). The file
/// is judged damaged only when SQLite says it is not a database or is
/// corrupt; then every row that can still be read is copied, table by
/// table, into a new file that takes its place, the damaged file is kept
/// beside it as "<path>.corrupt-<time>", and the player is told once. A file
/// that cannot be reached at all (no permission, a folder, ...) is left
/// alone and an in-memory database serves the run, with an error logged.
///
/// Writing: every write runs inside a transaction (its own, or the one a
/// caller holds open with Transaction), so writes that belong together are
/// all saved or none. A write that cannot be saved (a full disk) is kept by
/// its store and tried again with the next transaction; saving that fails
/// is reported once, and once more when it works again.
class Database {
  public:
    /// The database open at `path`, opening it if no store has yet.
    static std::shared_ptr<Database> shared(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    sqlite3* get() const { return db_.get(); }
    const std::string& path() const { return path_; }

    /// Runs `setup` for the store whose table is `table`. When the table in
    /// the file has another shape, it is renamed aside (kept in the file,
    /// reported) and `setup` runs again on a new one. False when even that
    /// fails.
    bool prepareTable(const std::string& table, const Setup& setup);

    /// A store that keeps the values it could not save yet.
    class Writer {
      public:
        virtual ~Writer() = default;
        /// Writes every value kept unsaved, inside the open transaction;
        /// false when one of them failed.
        virtual bool writePending() = 0;
        /// The outermost transaction committed (its writes are saved) or
        /// was rolled back (they are kept for the next try).
        virtual void transactionEnded(bool committed) = 0;
        virtual bool hasPending() const = 0;
    };
    void addWriter(Writer* writer);
    void removeWriter(Writer* writer);

    /// Transactions nest; only the outermost one commits. Beginning the
    /// outermost one first writes whatever was kept unsaved.
    void begin();
    /// Ends a transaction; for the outermost, commits (true) or, when any
    /// write in it failed, rolls back (false).
    bool commit();
    bool inTransaction() const { return depth_ > 0; }
    /// A write inside the open transaction failed with `rc`.
    void writeFailed(int rc, std::string_view what);

    /// Saves what was kept unsaved, then checkpoints the WAL into the file
    /// and syncs it. False (reported once) when either could not complete.
    bool flush();

    /// Runs after every outermost transaction that committed, with the
    /// database's path: where the file system itself is not lasting (a web
    /// page's), this is the moment to copy the saved game to storage that is.
    static void setCommitHook(std::function<void(const std::string& path)> hook);

    /// Counts, over every database of this process, each one opened and each
    /// transaction begun or ended: while it stays the same, a value read from
    /// any store is still what that store holds (no other process writes
    /// the file).
    static std::uint64_t changes() { return changes_; }

  private:
    Database(std::string path, Db db);
    static Db openFile(const std::string& path);
    void endTransaction(bool committed);
    void reportSaving(bool works, std::string_view reason);

    std::string path_;
    Db db_;
    Statement begin_, commit_, rollback_;
    std::vector<Writer*> writers_;
    int depth_ = 0;
    bool failed_ = false;       // a write of the open transaction failed
    bool savingFails_ = false;  // reported; cleared (and reported) when a commit works again
    std::string firstFailure_;
    static inline std::uint64_t changes_ = 0;
};

/// Holds one transaction open on the stores' database: every write made
/// meanwhile, to either store, is saved together with the others or not at
/// all. Ends (commits) when it goes out of scope.
class Transaction {
  public:
    explicit Transaction(std::shared_ptr<Database> db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

  private:
    std::shared_ptr<Database> db_;
};

/// The values a store wrote but could not save yet, by key, in the order of
/// precedence a read needs: this transaction's writes, then older ones.
template <class Value>
class Unsaved {
  public:
    /// A value written in the open transaction.
    void wrote(const std::string& key, Value value) { current_[key] = std::move(value); }
    const Value* find(const std::string& key) const {
        if (auto it = current_.find(key); it != current_.end()) return &it->second;
        if (auto it = pending_.find(key); it != pending_.end()) return &it->second;
        return nullptr;
    }
    /// Writes each value kept from earlier transactions with `save`, noting
    /// it as written in this one.
    bool writePending(const std::function<bool(const std::string&, const Value&)>& save) {
        bool all = true;
        for (const auto& [key, value] : pending_) {
            if (current_.count(key)) continue;
            all = save(key, value) && all;
            current_[key] = value;
        }
        return all;
    }
    void transactionEnded(bool committed) {
        if (committed) {
            for (const auto& entry : current_) pending_.erase(entry.first);
        } else {
            for (auto& [key, value] : current_) pending_[key] = std::move(value);
        }
        current_.clear();
    }
    bool hasPending() const { return !pending_.empty(); }
    /// Every value not yet saved (tests, listings).
    std::map<std::string, Value> all() const {
        std::map<std::string, Value> out = pending_;
        for (const auto& [key, value] : current_) out[key] = value;
        return out;
    }

  private:
    std::map<std::string, Value> current_, pending_;
};

}  // namespace pw::sqlite
