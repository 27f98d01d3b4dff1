#include "engine/store/Sqlite.h"

#include "engine/platform/Log.h"

#include <ctime>
#include <filesystem>
#include <system_error>

namespace pw::sqlite {

Statement::Statement(sqlite3* db, std::string_view sql, std::string* error) {
    if (sqlite3_prepare_v3(db, sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) !=
        SQLITE_OK) {
        if (error) *error = sqlite3_errmsg(db);
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
}

Run::~Run() {
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

Run& Run::bind(int index, std::string_view text) {
    if (stmt_) sqlite3_bind_text(stmt_, index, text.data(), int(text.size()), SQLITE_STATIC);
    return *this;
}

Run& Run::bind(int index, int64_t value) {
    if (stmt_) sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

Run& Run::bindBlob(int index, const void* data, size_t size) {
    if (stmt_) sqlite3_bind_blob(stmt_, index, data, int(size), SQLITE_STATIC);
    return *this;
}

int Run::step() {
    return stmt_ ? sqlite3_step(stmt_) : SQLITE_MISUSE;
}

bool exec(sqlite3* db, const char* sql, std::string* error) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK && error) *error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

namespace {

enum class Outcome { Ok, Corrupt, Unopenable };

struct Attempt {
    Db db;
    Outcome outcome = Outcome::Ok;
    std::string reason;
};

// Content errors mean the file is not a database this game can use; anything
// else (permissions, locks, I/O) is about reaching the file, not its bytes.
Outcome classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_ERROR:
        case SQLITE_SCHEMA:
        case SQLITE_FORMAT:
            return Outcome::Corrupt;
        default:
            return Outcome::Unopenable;
    }
}

Attempt fail(sqlite3* db, int rc, std::string reason) {
    if (db) rc = sqlite3_extended_errcode(db);
    return {nullptr, classify(rc), std::move(reason)};
}

// Reads every page of the file once; "ok" is the only sound answer.
Attempt check(Db db) {
    std::string error;
    Statement quickCheck(db.get(), "PRAGMA quick_check", &error);
    if (!quickCheck) return fail(db.get(), 0, error);
    Run run(quickCheck);
    int rc = run.step();
    if (rc != SQLITE_ROW) return fail(db.get(), rc, sqlite3_errmsg(db.get()));
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(run.get(), 0));
    std::string first = text ? text : "";
    if (first != "ok") return {nullptr, Outcome::Corrupt, "integrity check: " + first};
    return {std::move(db), Outcome::Ok, {}};
}

Attempt tryOpen(const std::string& path, const Setup& setup) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) return fail(nullptr, rc, db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(db.get(), 1);
    // Another connection (the other store, or a second copy of the game)
    // may hold the write lock for a moment.
    sqlite3_busy_timeout(db.get(), 2000);
    std::string error;
    if (!exec(db.get(), "PRAGMA journal_mode=WAL", &error) ||
        !exec(db.get(), "PRAGMA synchronous=NORMAL", &error))
        return fail(db.get(), 0, error);
    Attempt checked = check(std::move(db));
    if (checked.outcome != Outcome::Ok) return checked;
    if (!setup(checked.db.get(), &error)) return fail(checked.db.get(), 0, error);
    return checked;
}

std::string corruptName(const std::string& path) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = path + ".corrupt-" + stamp;
    std::string name = base;
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(name, ec) || std::filesystem::exists(name + "-wal", ec); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

// Keeps the bad file (and its journals, which would otherwise be replayed
// into the new database) under a new name for whoever wants to look at it.
bool moveAside(const std::string& path, const std::string& target, std::string* error) {
    std::error_code ec;
    std::filesystem::rename(path, target, ec);
    if (ec) {
        *error = ec.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-journal"}) {
        if (std::filesystem::exists(path + suffix, ec))
            std::filesystem::rename(path + suffix, target + suffix, ec);
    }
    std::filesystem::remove(path + "-shm", ec);
    return true;
}

Db inMemory(const std::string& path, const Setup& setup) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Db db(raw);
    std::string error;
    if (!setup(db.get(), &error)) log::error("cannot set up the in-memory store for {}: {}", path, error);
    return db;
}

}  // namespace

Db open(const std::string& path, const Setup& setup) {
    std::error_code ec;
    auto folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);

    Attempt first = tryOpen(path, setup);
    if (first.outcome == Outcome::Ok) return std::move(first.db);
    if (first.outcome == Outcome::Corrupt) {
        std::string target = corruptName(path);
        std::string error;
        if (moveAside(path, target, &error)) {
            log::warn(
                "preference database {} is damaged or not a preference database ({}); moved it to {} and "
                "started a new one",
                path, first.reason, target);
            Attempt fresh = tryOpen(path, setup);
            if (fresh.outcome == Outcome::Ok) return std::move(fresh.db);
            first = std::move(fresh);
        } else {
            first.reason += "; could not move it aside: " + error;
        }
    }
    log::error(
        "cannot open preference database {} ({}); nothing is saved this run and the file is left as it is",
        path, first.reason);
    return inMemory(path, setup);
}

bool checkpoint(sqlite3* db, const std::string& path) {
    int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    log::warn("flushing preference database {} did not complete: {}", path, sqlite3_errmsg(db));
    return false;
}

}  // namespace pw::sqlite
