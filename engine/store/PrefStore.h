#pragma once
// The preference store: integer and text values by key, kept in an SQLite
// database (WAL). Every write is committed in place at once, so nothing
// written is lost when the process dies; writes that belong together are
// held in one Transaction. An absent integer reads 0 and an absent text "".
// A damaged database file is salvaged (what can be read is kept, the file
// itself set aside, the player told once) — never a crash. A write the disk
// has no room for is kept, still read back, and saved when it can be.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pw {

namespace sqlite {
class Transaction;
}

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
    /// The stored integer as it is, even beyond 32 bits; nullopt when the
    /// key is absent or holds something else (text, a fraction).
    std::optional<int64_t> getWholeNumber(std::string_view key) const;
    /// Forces everything written to stable storage (a WAL checkpoint).
    void flush();
    /// Counts the stores opened and the writes begun and ended in this
    /// process, in any store: a value read stays current while this stays
    /// the same, so a value read every frame can be kept until it changes.
    static std::uint64_t changes();

    using Value = std::variant<int32_t, std::string>;
    /// Every key with its value, sorted by key.
    std::vector<std::pair<std::string, Value>> all() const;

    const std::string& path() const { return path_; }

    /// While one lives, every write to this store and to the encrypted
    /// store on the same file is saved together with the others, or (a
    /// failure) none is and all are kept to be saved later. Nests.
    class Transaction {
      public:
        explicit Transaction(PrefStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

      private:
        std::unique_ptr<sqlite::Transaction> held_;
    };

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
};

}  // namespace pw
