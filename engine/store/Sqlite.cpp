/*
 * Opens the saved game's SQLite file, rebuilds it when damaged, and runs the transactions its
 * writers share. Database::shared gives one connection per path; openFile checks the file,
 * salvages a damaged one into a new file, and falls back on an in-memory database when the file
 * cannot be used. Writes run between begin and commit, which nest by a depth count. The outermost
 * begin first lets the writers retry what is pending, and the outermost commit tells each writer
 * whether the data was saved, so that they can keep what was not.
 */
#include "engine/store/Sqlite.h"

#include "engine/platform/base/Log.h"
#include "engine/store/SaveNotices.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace pw::sqlite {

// The size is passed along, so `sql` need not end in a zero byte. After a failure stmt_ is null
// and the reason is in `error`, if one was given.
Statement::Statement(sqlite3* db, std::string_view sql, std::string* error) {
    if (sqlite3_prepare_v3(db, sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) !=
        SQLITE_OK) {
        if (error) *error = sqlite3_errmsg(db);
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

// Finalizing null does nothing, so a failed or moved-from statement needs no test.
Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

// The statement held so far is finalized first, and `other` is left null so that the handle has
// one owner.
Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
}

// Without the reset a SELECT stopped at its first row would keep its read transaction open and
// hold back the checkpoint in flush. Clearing the bindings drops pointers into the caller's
// memory.
Run::~Run() {
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

// SQLITE_STATIC makes SQLite keep the pointer instead of a copy, so the text must stay alive and
// unchanged until this Run ends.
Run& Run::bind(int index, std::string_view text) {
    if (stmt_) sqlite3_bind_text(stmt_, index, text.data(), int(text.size()), SQLITE_STATIC);
    return *this;
}

Run& Run::bind(int index, int64_t value) {
    if (stmt_) sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

// The bytes are not copied either and must outlive this Run.
Run& Run::bindBlob(int index, const void* data, size_t size) {
    if (stmt_) sqlite3_bind_blob(stmt_, index, data, int(size), SQLITE_STATIC);
    return *this;
}

// An empty statement answers SQLITE_MISUSE, which is neither a row nor done, so callers handle it
// as a failure.
int Run::step() {
    return stmt_ ? sqlite3_step(stmt_) : SQLITE_MISUSE;
}

bool exec(sqlite3* db, const char* sql, std::string* error) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK && error) *error = message ? message : sqlite3_errstr(rc);
    // SQLite allocates the message, so it must be freed with sqlite3_free, which accepts null.
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

namespace {

// Damaged leads to a salvage; Unopenable leaves the file where it is.
enum class Outcome { Ok, Damaged, Unopenable };

struct Attempt {
    Db db;
    Outcome outcome = Outcome::Ok;
    std::string reason;
};

// The one judgement of damage: only SQLite's own "not a database" and
// "corrupt" answers. Anything else (permissions, locks, I/O, a full disk)
// is about reaching the file, and a file is never set aside for it.
bool isDamage(int rc) {
    // The low byte of an extended code is its primary code: SQLITE_CORRUPT_INDEX is 779, and 779 &
    // 0xff is 11, SQLITE_CORRUPT.
    return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT;
}

// With a connection, its last error code replaces `rc`, which is why callers may pass 0. Call it
// before anything else runs on that connection, or the code is overwritten.
Attempt fail(sqlite3* db, int rc, std::string reason) {
    if (db) rc = sqlite3_extended_errcode(db);
    return {nullptr, isDamage(rc) ? Outcome::Damaged : Outcome::Unopenable, std::move(reason)};
}

// Reads every page of the file once; "ok" is the only sound answer. A
// failed check keeps the connection: a damaged file is salvaged through it.
Attempt check(Db db) {
    // The error code is read through `db` before the connection moves into the result.
    auto failed = [&](int rc, std::string reason) {
        Attempt a = fail(db.get(), rc, std::move(reason));
        a.db = std::move(db);
        return a;
    };
    std::string error;
    Statement quickCheck(db.get(), "PRAGMA quick_check", &error);
    if (!quickCheck) return failed(0, error);
    Run run(quickCheck);
    int rc = run.step();
    if (rc != SQLITE_ROW) return failed(rc, sqlite3_errmsg(db.get()));
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(run.get(), 0));
    std::string first = text ? text : "";
    // quick_check reports damage as rows of text while the step itself succeeds, so the text has
    // to be compared. The first row is enough for the log.
    if (first != "ok") return {std::move(db), Outcome::Damaged, "integrity check: " + first};
    return {std::move(db), Outcome::Ok, {}};
}

Db openRaw(const std::string& path, int flags, std::string* error) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    // Wrapped before `rc` is tested, because SQLite usually hands out a handle even when opening
    // fails, and the message is read from it.
    Db db(raw);
    if (rc != SQLITE_OK) {
        if (error) *error = db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc);
        return nullptr;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    return db;
}

Attempt tryOpen(const std::string& path) {
    std::string error;
    Db db = openRaw(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &error);
    if (!db) return {nullptr, Outcome::Unopenable, error};
    // A second connection to the file (a test, an outside reader) may hold
    // the write lock for a moment.
    sqlite3_busy_timeout(db.get(), 2000);
    // Opening does not read the file yet. This is the first access, so a file that is no database
    // fails here and is classed as damaged. With WAL and NORMAL a commit survives the end of the
    // process, while a power cut may lose the latest ones until a checkpoint has synced them.
    if (!exec(db.get(), "PRAGMA journal_mode=WAL", &error) ||
        !exec(db.get(), "PRAGMA synchronous=NORMAL", &error))
        return fail(db.get(), 0, error);
    return check(std::move(db));
}

std::string timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &local);
    return stamp;
}

// Two damaged files within one second get the suffixes -1, -2 and so on. The -wal name is tested
// too, because moveAside may put a journal there.
std::string corruptName(const std::string& path) {
    std::string base = path + ".corrupt-" + timeStamp();
    std::string name = base;
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(name, ec) || std::filesystem::exists(name + "-wal", ec); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

// fsync also works on a read-only descriptor and on a folder, which syncFolderOf relies on.
void syncFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A rename is certain to survive a power cut only once the folder is synced. A bare file name has
// no parent, so "." is used.
void syncFolderOf(const std::string& path) {
    auto folder = std::filesystem::path(path).parent_path();
    syncFile(folder.empty() ? "." : folder.string());
}

// Keeps the bad file (and its journals, which would otherwise be replayed
// into the new database) under a new name for whoever wants to look at it.
bool moveAside(const std::string& path, const std::string& target, std::string* error) {
    std::error_code ec;
    // The main file goes first: if it cannot be moved, the journals are still in their place and
    // nothing has changed.
    std::filesystem::rename(path, target, ec);
    if (ec) {
        *error = ec.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-journal"}) {
        if (!std::filesystem::exists(path + suffix, ec)) continue;
        // An empty journal holds nothing of the damaged save.
        if (std::filesystem::file_size(path + suffix, ec) == 0)
            std::filesystem::remove(path + suffix, ec);
        else
            std::filesystem::rename(path + suffix, target + suffix, ec);
    }
    // The -shm file is only an index into the WAL, which SQLite rebuilds, so it is not kept.
    std::filesystem::remove(path + "-shm", ec);
    return true;
}

// Doubles inner quotes, so a table named a"b becomes "a""b" and stays one identifier.
std::string quoted(const std::string& name) {
    std::string out = "\"";
    for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// `rows` counts rows that were really inserted, so one skipped as a duplicate in a later pass is
// not counted again.
struct TableRescue {
    std::string name;
    int rows = 0;
    bool whole = true;  // every row read
};

// Copies the rows of one table that can still be read: forwards until the
// damage, then backwards from the other end, so that damage in the middle
// of a table loses only the rows stored there.
TableRescue rescueTable(sqlite3* from, sqlite3* to, const std::string& name, const std::string& createSql) {
    TableRescue rescue{name};
    std::string error;
    if (!exec(to, createSql.c_str(), &error)) {
        rescue.whole = false;
        return rescue;
    }
    // Prepared but not run; it only supplies the column count.
    Statement columns(from, "SELECT * FROM " + quoted(name) + " LIMIT 0", &error);
    const int count = columns ? sqlite3_column_count(columns.get()) : 0;
    if (count == 0) {
        rescue.whole = false;
        return rescue;
    }
    // OR IGNORE lets a later pass meet rows whose key was already copied. Two columns give
    // VALUES(?,?).
    std::string insertSql = "INSERT OR IGNORE INTO " + quoted(name) + " VALUES(";
    for (int i = 0; i < count; ++i) insertSql += i ? ",?" : "?";
    insertSql += ")";
    Statement insert(to, insertSql, &error);
    if (!insert) {
        rescue.whole = false;
        return rescue;
    }
    // True only when the query reached its end; rows copied before an error stay copied.
    auto copy = [&](const std::string& sql) {
        Statement select(from, sql, &error);
        if (!select) return false;
        Run run(select);
        int rc;
        while ((rc = run.step()) == SQLITE_ROW) {
            Run put(insert);
            // Passes each value on with its SQLite type, so integers stay integers and text stays
            // text.
            for (int i = 0; i < count; ++i)
                sqlite3_bind_value(insert.get(), i + 1, sqlite3_column_value(select.get(), i));
            if (put.step() == SQLITE_DONE && sqlite3_changes(to) > 0) ++rescue.rows;
        }
        return rc == SQLITE_DONE;
    };
    const std::string all = "SELECT * FROM " + quoted(name);
    // With 100 rows and damage in 41 to 50, this pass copies 1 to 40 and the descending one 100
    // down to 51, which makes 90 rows.
    if (copy(all)) return rescue;
    rescue.whole = false;
    // Rowid tables end at their last rowid; tables without one at their key.
    if (!copy(all + " ORDER BY rowid DESC")) copy(all + " ORDER BY 1 DESC");
    return rescue;
}

// Builds "<path>.salvage" from what `damaged` still holds; the tables and
// how much of each came through, or an error when nothing could be read.
bool salvageInto(sqlite3* damaged, const std::string& salvage, std::vector<TableRescue>* tables,
                 std::string* error) {
    std::error_code ec;
    // Remains of an interrupted salvage would otherwise mix with the new rows.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(salvage + suffix, ec);
    Db to = openRaw(salvage, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (!to) return false;
    std::vector<std::pair<std::string, std::string>> schema;
    {
        Statement list(damaged,
                       "SELECT name, sql FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%'",
                       error);
        if (!list) return false;
        Run run(list);
        // An error ends the list early; the tables found by then are still copied. They are
        // gathered first so that this statement is closed before copying begins.
        while (run.step() == SQLITE_ROW) {
            auto* name = reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 0));
            auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 1));
            if (name && sql) schema.emplace_back(name, sql);
        }
    }
    // One transaction holds all the tables, so a failed COMMIT leaves no half-filled result in
    // use.
    if (!exec(to.get(), "BEGIN", error)) return false;
    for (const auto& [name, sql] : schema) tables->push_back(rescueTable(damaged, to.get(), name, sql));
    if (!exec(to.get(), "COMMIT", error)) return false;
    // This connection does not switch to WAL, so once closed the single file holds everything and
    // can be synced and renamed on its own.
    to.reset();
    syncFile(salvage);
    return true;
}

std::string rescueSummary(const std::vector<TableRescue>& tables) {
    std::string out;
    for (const TableRescue& t : tables) {
        if (!out.empty()) out += ", ";
        out += t.whole ? fmt::format("all {} rows of {}", t.rows, t.name)
                       : fmt::format("{} readable rows of {}", t.rows, t.name);
    }
    return out.empty() ? "nothing could be read" : out;
}

// A damaged file: what it still holds goes into a new file that takes its
// name; the damaged one is kept beside it. Each step leaves a file a later
// start can use, should the game be stopped in between.
Db replaceDamaged(const std::string& path, Attempt damaged) {
    const std::string salvage = path + ".salvage";
    std::vector<TableRescue> tables;
    std::string error;
    Db source = std::move(damaged.db);
    if (!source) source = openRaw(path, SQLITE_OPEN_READONLY, &error);
    const bool salvaged = source && salvageInto(source.get(), salvage, &tables, &error);
    // Closed before the file is renamed, so that SQLite no longer works on it under the old name.
    source.reset();
    const std::string target = corruptName(path);
    std::string moveError;
    if (!moveAside(path, target, &moveError)) {
        log::error("the saved game {} is damaged ({}) and cannot be moved aside ({}); nothing is saved this run",
                   path, damaged.reason, moveError);
        return nullptr;
    }
    std::error_code ec;
    // If the game stops just before this rename, `path` is missing but the salvage exists, and
    // openFile completes the step at the next start.
    if (salvaged) std::filesystem::rename(salvage, path, ec);
    syncFolderOf(path);
    if (salvaged && !ec) {
        addSaveNotice("Your saved game was damaged. All that could be read was kept.");
        log::warn(
            "Your saved game was damaged. Everything that could still be read was kept ({}); the damaged "
            "file is kept as {}. (file {}: {})",
            rescueSummary(tables), target, path, damaged.reason);
    } else {
        addSaveNotice("Your saved game was damaged and could not be read, so a new game was started.");
        log::warn(
            "Your saved game was damaged and nothing in it could be read, so a new one was started; the "
            "damaged file is kept as {}. (file {}: {})",
            target, path, damaged.reason);
    }
    // Checks the salvaged file like any other, or creates a new one when nothing was salvaged.
    Attempt fresh = tryOpen(path);
    if (fresh.outcome == Outcome::Ok) return std::move(fresh.db);
    log::error("cannot open the saved game {} ({}); nothing is saved this run", path, fresh.reason);
    return nullptr;
}

// Stands in for an unusable file: the stores work as usual, but the contents end with the
// connection.
Db inMemory() {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    return Db(raw);
}

// Weak pointers let a database close when its last user goes; the map does not keep it open.
std::map<std::string, std::weak_ptr<Database>>& openDatabases() {
    static std::map<std::string, std::weak_ptr<Database>> open;
    return open;
}

std::function<void(const std::string&)>& commitHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

}  // namespace

Db Database::openFile(const std::string& path) {
    std::error_code ec;
    auto folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);

    // A salvage that was stopped after the damaged file was moved aside.
    if (!std::filesystem::exists(path, ec) && std::filesystem::exists(path + ".salvage", ec))
        std::filesystem::rename(path + ".salvage", path, ec);

    // lstat examines a link itself, so links pass this test and SQLite follows them. A folder or a
    // device, for example, ends in the in-memory database.
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
            log::error("cannot open the saved game {}: it is not a regular file; nothing is saved this run "
                       "and it is left as it is",
                       path);
            return inMemory();
        }
        // SQLite accepts an empty file as a new database, so this only logs. With a -wal file
        // beside it there may still be data, hence no warning.
        if (S_ISREG(info.st_mode) && info.st_size == 0 && !std::filesystem::exists(path + "-wal", ec))
            log::warn("the saved game {} is empty (0 bytes), so the game starts from a new one", path);
    }
    Attempt first = tryOpen(path);
    if (first.outcome == Outcome::Ok) return std::move(first.db);
    // A null result has already been logged by replaceDamaged and falls through to the in-memory
    // database. `outcome` is a plain enum and keeps its value after the move, so the next test
    // still holds.
    if (first.outcome == Outcome::Damaged)
        if (Db db = replaceDamaged(path, std::move(first))) return db;
    if (first.outcome == Outcome::Unopenable)
        log::error("cannot open the saved game {} ({}); nothing is saved this run and the file is left as it is",
                   path, first.reason);
    return inMemory();
}

// The path is compared as text, so two spellings of one file give two connections. An entry whose
// database has closed is replaced.
std::shared_ptr<Database> Database::shared(const std::string& path) {
    auto& open = openDatabases();
    if (auto it = open.find(path); it != open.end())
        if (auto db = it->second.lock()) return db;
    std::shared_ptr<Database> db(new Database(path, openFile(path)));
    open[path] = db;
    return db;
}

Database::Database(std::string path, Db db) : path_(std::move(path)), db_(std::move(db)) {
    ++changes_;
    std::string error;
    // IMMEDIATE takes the write lock at the start, so a file locked elsewhere shows up here and
    // not halfway through the writes.
    begin_ = Statement(db_.get(), "BEGIN IMMEDIATE", &error);
    commit_ = Statement(db_.get(), "COMMIT", &error);
    rollback_ = Statement(db_.get(), "ROLLBACK", &error);
}

Database::~Database() {
    auto& open = openDatabases();
    // The entry for this object has expired by now. One still alive belongs to a newer database
    // under the same path and must stay.
    if (auto it = open.find(path_); it != open.end() && it->second.expired()) open.erase(it);
}

// `setup` runs again after the old table is renamed, so it must be repeatable. False means the
// table could not be prepared and the caller goes on without it.
bool Database::prepareTable(const std::string& table, const Setup& setup) {
    std::string error;
    if (setup(db_.get(), &error)) return true;
    const std::string aside = table + "_unusable_" + timeStamp();
    std::string renameError;
    const std::string sql = "ALTER TABLE " + quoted(table) + " RENAME TO " + quoted(aside);
    if (!exec(db_.get(), sql.c_str(), &renameError)) {
        log::error("the table {} in the saved game {} cannot be used ({}) or set aside ({})", table, path_, error,
                   renameError);
        return false;
    }
    log::warn(
        "the table {} in the saved game {} has another shape ({}); it is kept in the file as {} and a new one "
        "started, the rest of the saved game is untouched",
        table, path_, error, aside);
    if (setup(db_.get(), &error)) return true;
    log::error("the table {} in the saved game {} cannot be made: {}", table, path_, error);
    return false;
}

// Writers are not owned: each must be removed before it is destroyed. They are called in the order
// they were added.
void Database::addWriter(Writer* writer) {
    writers_.push_back(writer);
}

void Database::removeWriter(Writer* writer) {
    writers_.erase(std::remove(writers_.begin(), writers_.end(), writer), writers_.end());
}

void Database::begin() {
    ++changes_;
    // Only the outermost begin starts a transaction; nested ones just raise the count.
    if (depth_++ > 0) return;
    failed_ = false;
    Run run(begin_);
    int rc = run.step();
    if (rc != SQLITE_DONE) writeFailed(rc, "starting a save");
    // Pending values go in before the new writes, so a newer value for the same key ends up last.
    for (Writer* w : writers_)
        if (w->hasPending() && !w->writePending()) failed_ = true;
}

bool Database::commit() {
    ++changes_;
    // After two begins the first commit lowers the depth from 2 to 1 and returns true with nothing
    // saved yet; the second does the work. A call without a begin also returns true.
    if (depth_ == 0 || --depth_ > 0) return true;
    bool committed = false;
    if (!failed_) {
        Run run(commit_);
        int rc = run.step();
        committed = rc == SQLITE_DONE;
        if (!committed) writeFailed(rc, "saving");
    }
    // After some errors, such as a full disk, SQLite may have rolled back by itself. Autocommit is
    // off only while a transaction is open, and only then can ROLLBACK succeed.
    if (!committed && !sqlite3_get_autocommit(db_.get())) {
        Run run(rollback_);
        run.step();
    }
    endTransaction(committed);
    // Runs after the writers know the result, and only for an outermost commit that succeeded.
    if (committed && commitHook()) commitHook()(path_);
    return committed;
}

// One hook serves all databases; a new one replaces the old, and an empty one turns it off.
void Database::setCommitHook(std::function<void(const std::string& path)> hook) {
    commitHook() = std::move(hook);
}

void Database::endTransaction(bool committed) {
    // All writers are told first, since the result can change what hasPending answers in the next
    // loop.
    for (Writer* w : writers_) w->transactionEnded(committed);
    bool pending = false;
    for (Writer* w : writers_) pending = pending || w->hasPending();
    if (committed && !pending && savingFails_) reportSaving(true, {});
}

// One failed write makes the outermost commit roll back the whole group. Only the first failure is
// logged until saving works again.
void Database::writeFailed(int rc, std::string_view what) {
    failed_ = true;
    if (!savingFails_) reportSaving(false, fmt::format("{}: {}", what, sqlite3_errstr(rc)));
}

void Database::reportSaving(bool works, std::string_view reason) {
    savingFails_ = !works;
    if (works)
        log::info("saving to {} works again; everything kept meanwhile is saved", path_);
    else
        log::error(
            "cannot save to {} ({}); the game keeps what it could not save and saves it as soon as it can",
            path_, reason);
}

bool Database::flush() {
    bool ok = true;
    bool pending = false;
    for (Writer* w : writers_) pending = pending || w->hasPending();
    if (pending) {
        // begin itself writes the pending values, so this pair needs nothing in between.
        begin();
        ok = commit();
    }
    // TRUNCATE copies the whole WAL into the database file, syncs it and cuts the WAL to zero
    // bytes. Other connections still using the file can make it fail after the busy timeout.
    int rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        if (!savingFails_) log::warn("flushing the saved game {} did not complete: {}", path_, sqlite3_errmsg(db_.get()));
        return false;
    }
    return ok;
}

// Holding the shared pointer keeps the database open until the commit, even if the store goes
// first. A null database makes this a no-op.
Transaction::Transaction(std::shared_ptr<Database> db) : db_(std::move(db)) {
    if (db_) db_->begin();
}

// The result is dropped here; writers learn of a failure through transactionEnded.
Transaction::~Transaction() {
    if (db_) db_->commit();
}

}  // namespace pw::sqlite
