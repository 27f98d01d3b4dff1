#pragma once
// The preference store: integer and text values by key, kept in an SQLite
// database (WAL). Every write is committed in place at once, so nothing
// written is lost when the process dies. An absent integer reads 0 and an
// absent text "". A corrupt database file is moved aside (logged) and a new
// one started — never a crash.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pw {

class PrefStore {
public:
    /// Opens (or creates) the database at `path`.
    explicit PrefStore(const std::string& path);
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    int32_t getInt(std::string_view key) const;
    std::string getString(std::string_view key) const;
    void setInt(std::string_view key, int32_t value);
    void setString(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key) const;
    /// Forces everything written to stable storage (a WAL checkpoint).
    void flush();

    using Value = std::variant<int32_t, std::string>;
    /// Every key with its value, sorted by key.
    std::vector<std::pair<std::string, Value>> all() const;

    const std::string& path() const { return path_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
};

}  // namespace pw
