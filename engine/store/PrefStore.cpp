#include "engine/store/PrefStore.h"

#include "engine/platform/Log.h"
#include "engine/store/Sqlite.h"

#include <limits>

namespace pw {

namespace {

// One row per key. The value column has no declared type, so SQLite keeps
// each value as written (integer or text) and a read can tell them apart.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

bool isInt32(sqlite3_stmt* stmt, int column) {
    if (sqlite3_column_type(stmt, column) != SQLITE_INTEGER) return false;
    int64_t v = sqlite3_column_int64(stmt, column);
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, size_t(sqlite3_column_bytes(stmt, column))) : std::string();
}

}  // namespace

struct PrefStore::Impl {
    sqlite::Db db;
    sqlite::Statement get, set, has, all;

    bool prepare(sqlite3* handle, std::string* error) {
        if (!sqlite::exec(handle, kSchema, error)) return false;
        sqlite::Statement g(handle, "SELECT value FROM prefs WHERE key = ?1", error);
        sqlite::Statement s(handle, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", error);
        sqlite::Statement h(handle, "SELECT 1 FROM prefs WHERE key = ?1", error);
        sqlite::Statement a(handle, "SELECT key, value FROM prefs ORDER BY key", error);
        if (!g || !s || !h || !a) return false;
        get = std::move(g), set = std::move(s), has = std::move(h), all = std::move(a);
        return true;
    }

    void failed(const std::string& path, std::string_view what, std::string_view key) const {
        log::error("preference database {}: {} '{}' failed: {}", path, what, key, sqlite3_errmsg(db.get()));
    }
};

PrefStore::PrefStore(const std::string& path) : impl_(std::make_unique<Impl>()), path_(path) {
    impl_->db =
        sqlite::open(path, [this](sqlite3* db, std::string* error) { return impl_->prepare(db, error); });
}

PrefStore::~PrefStore() = default;

int32_t PrefStore::getInt(std::string_view key) const {
    sqlite::Run run(impl_->get);
    int rc = run.bind(1, key).step();
    if (rc == SQLITE_ROW) return isInt32(run.get(), 0) ? int32_t(sqlite3_column_int64(run.get(), 0)) : 0;
    if (rc != SQLITE_DONE) impl_->failed(path_, "reading", key);
    return 0;
}

std::string PrefStore::getString(std::string_view key) const {
    sqlite::Run run(impl_->get);
    int rc = run.bind(1, key).step();
    if (rc == SQLITE_ROW)
        return sqlite3_column_type(run.get(), 0) == SQLITE_TEXT ? columnText(run.get(), 0) : std::string();
    if (rc != SQLITE_DONE) impl_->failed(path_, "reading", key);
    return {};
}

void PrefStore::setInt(std::string_view key, int32_t value) {
    sqlite::Run run(impl_->set);
    if (run.bind(1, key).bind(2, int64_t(value)).step() != SQLITE_DONE) impl_->failed(path_, "writing", key);
}

void PrefStore::setString(std::string_view key, std::string_view value) {
    sqlite::Run run(impl_->set);
    if (run.bind(1, key).bind(2, value).step() != SQLITE_DONE) impl_->failed(path_, "writing", key);
}

bool PrefStore::hasKey(std::string_view key) const {
    sqlite::Run run(impl_->has);
    int rc = run.bind(1, key).step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) impl_->failed(path_, "looking up", key);
    return rc == SQLITE_ROW;
}

void PrefStore::flush() {
    sqlite::checkpoint(impl_->db.get(), path_);
}

std::vector<std::pair<std::string, PrefStore::Value>> PrefStore::all() const {
    std::vector<std::pair<std::string, Value>> out;
    sqlite::Run run(impl_->all);
    int rc;
    while ((rc = run.step()) == SQLITE_ROW) {
        sqlite3_stmt* row = run.get();
        if (isInt32(row, 1))
            out.emplace_back(columnText(row, 0), int32_t(sqlite3_column_int64(row, 1)));
        else if (sqlite3_column_type(row, 1) == SQLITE_TEXT)
            out.emplace_back(columnText(row, 0), columnText(row, 1));
    }
    if (rc != SQLITE_DONE) impl_->failed(path_, "listing", "*");
    return out;
}

}  // namespace pw
