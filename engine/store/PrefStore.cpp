/*
 * Serves preference reads and writes over one table of a shared SQLite connection. The constructor
 * fetches the shared database, has the table and statements prepared, and registers its Impl as a
 * writer; the destructor takes it out again. A write opens a transaction, tries the row, and hands
 * the value to `unsaved`, which hears from the database how the transaction ended. The getters
 * look in `unsaved` before the table, so a value the disk has not taken yet still reads back.
 */
#include "engine/store/PrefStore.h"

#include "engine/platform/base/Log.h"
#include "engine/store/Sqlite.h"

#include <limits>

namespace pw {

namespace {

// One row per key. The value column has no declared type, so SQLite keeps
// each value as written (integer or text) and a read can tell them apart.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// The type is tested first because SQLite would convert text to a number on request. A stored
// 2147483648 is refused here rather than wrapped to a negative number.
bool isInt32(sqlite3_stmt* stmt, int column) {
    if (sqlite3_column_type(stmt, column) != SQLITE_INTEGER) return false;
    int64_t v = sqlite3_column_int64(stmt, column);
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// The length comes from SQLite, so text with a zero byte inside is kept whole; an SQL NULL gives
// an empty string.
std::string columnText(sqlite3_stmt* stmt, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, size_t(sqlite3_column_bytes(stmt, column))) : std::string();
}

}  // namespace

// The database holds a raw pointer to this object while it is registered. `db` is declared before
// the statements so that they are finalized before the connection is let go.
struct PrefStore::Impl : sqlite::Database::Writer {
    std::shared_ptr<sqlite::Database> db;
    sqlite::Statement get, set, has, all;
    sqlite::Unsaved<Value> unsaved;

    // May run twice, the second time after prepareTable has renamed an unusable table. CREATE
    // TABLE IF NOT EXISTS also succeeds over a table with other columns; it is the statements
    // naming `key` and `value` that then fail. The members change only when all four compile.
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

    void failed(std::string_view what, std::string_view key) const {
        log::error("preference database {}: {} '{}' failed: {}", db->path(), what, key,
                   sqlite3_errmsg(db->get()));
    }

    // Key and value are bound without a copy, so both must outlive `run`. A failure is reported to
    // the database, which marks the whole transaction as failed.
    bool save(const std::string& key, const Value& value) {
        sqlite::Run run(set);
        run.bind(1, key);
        if (auto* i = std::get_if<int32_t>(&value))
            run.bind(2, int64_t(*i));
        else
            run.bind(2, std::get<std::string>(value));
        int rc = run.step();
        if (rc == SQLITE_DONE) return true;
        db->writeFailed(rc, "writing '" + key + "'");
        return false;
    }

    // The transaction is declared first and so ends last: `unsaved` already has the value when the
    // commit result arrives. The result of save is not needed here, since a failure is already
    // recorded in the database.
    void write(std::string_view key, Value value) {
        sqlite::Transaction transaction(db);
        std::string name(key);
        save(name, value);
        unsaved.wrote(name, std::move(value));
    }

    bool writePending() override {
        return unsaved.writePending([this](const std::string& k, const Value& v) { return save(k, v); });
    }
    void transactionEnded(bool committed) override { unsaved.transactionEnded(committed); }
    bool hasPending() const override { return unsaved.hasPending(); }
};

PrefStore::PrefStore(const std::string& path) : impl_(std::make_unique<Impl>()), path_(path) {
    impl_->db = sqlite::Database::shared(path);
    // Prepared before registering, because a registered writer can be asked for its pending
    // values.
    impl_->db->prepareTable("prefs", [this](sqlite3* db, std::string* error) { return impl_->prepare(db, error); });
    impl_->db->addWriter(impl_.get());
}

PrefStore::~PrefStore() {
    // One more try for what the disk had no room for.
    if (impl_->hasPending()) impl_->db->flush();
    // The database may live on in another store, so it must drop its pointer before the Impl is
    // freed.
    impl_->db->removeWriter(impl_.get());
}

// Text, a number beyond 32 bits and a failed read give 0 as well; only the failed read is logged.
int32_t PrefStore::getInt(std::string_view key) const {
    if (const Value* v = impl_->unsaved.find(std::string(key))) {
        auto* i = std::get_if<int32_t>(v);
        return i ? *i : 0;
    }
    sqlite::Run run(impl_->get);
    int rc = run.bind(1, key).step();
    if (rc == SQLITE_ROW) return isInt32(run.get(), 0) ? int32_t(sqlite3_column_int64(run.get(), 0)) : 0;
    if (rc != SQLITE_DONE) impl_->failed("reading", key);
    return 0;
}

// Integers are not converted: a stored 7 reads as empty text, not as 7.
std::string PrefStore::getString(std::string_view key) const {
    if (const Value* v = impl_->unsaved.find(std::string(key))) {
        auto* s = std::get_if<std::string>(v);
        return s ? *s : std::string();
    }
    sqlite::Run run(impl_->get);
    int rc = run.bind(1, key).step();
    if (rc == SQLITE_ROW)
        return sqlite3_column_type(run.get(), 0) == SQLITE_TEXT ? columnText(run.get(), 0) : std::string();
    if (rc != SQLITE_DONE) impl_->failed("reading", key);
    return {};
}

// Unsaved values fit 32 bits, so larger numbers come from the table alone. A failed read gives
// nullopt without a log entry.
std::optional<int64_t> PrefStore::getWholeNumber(std::string_view key) const {
    if (const Value* v = impl_->unsaved.find(std::string(key))) {
        auto* i = std::get_if<int32_t>(v);
        return i ? std::optional<int64_t>(*i) : std::nullopt;
    }
    sqlite::Run run(impl_->get);
    if (run.bind(1, key).step() != SQLITE_ROW || sqlite3_column_type(run.get(), 0) != SQLITE_INTEGER)
        return std::nullopt;
    return sqlite3_column_int64(run.get(), 0);
}

void PrefStore::setInt(std::string_view key, int32_t value) {
    impl_->write(key, value);
}

void PrefStore::setString(std::string_view key, std::string_view value) {
    impl_->write(key, std::string(value));
}

// True for a value of any kind, even one that getInt reads as 0.
bool PrefStore::hasKey(std::string_view key) const {
    if (impl_->unsaved.find(std::string(key))) return true;
    sqlite::Run run(impl_->has);
    int rc = run.bind(1, key).step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) impl_->failed("looking up", key);
    return rc == SQLITE_ROW;
}

void PrefStore::flush() {
    impl_->db->flush();
}

std::uint64_t PrefStore::changes() {
    return sqlite::Database::changes();
}

// Rows that are neither text nor a 32-bit integer are left out. If the listing fails partway, the
// rows read so far are still returned.
std::vector<std::pair<std::string, PrefStore::Value>> PrefStore::all() const {
    std::map<std::string, Value> out;
    sqlite::Run run(impl_->all);
    int rc;
    while ((rc = run.step()) == SQLITE_ROW) {
        sqlite3_stmt* row = run.get();
        if (isInt32(row, 1))
            out.emplace(columnText(row, 0), int32_t(sqlite3_column_int64(row, 1)));
        else if (sqlite3_column_type(row, 1) == SQLITE_TEXT)
            out.emplace(columnText(row, 0), columnText(row, 1));
    }
    if (rc != SQLITE_DONE) impl_->failed("listing", "*");
    // Unsaved values are newer than the rows, so they replace them.
    for (auto& [key, value] : impl_->unsaved.all()) out[key] = std::move(value);
    return {out.begin(), out.end()};
}

PrefStore::Transaction::Transaction(PrefStore& store) : held_(std::make_unique<sqlite::Transaction>(store.impl_->db)) {}

// Defined here because the header only declares sqlite::Transaction, and deleting it needs the
// full type.
PrefStore::Transaction::~Transaction() = default;

}  // namespace pw
