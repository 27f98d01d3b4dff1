#pragma once
// The encrypted preference store: integers under hashed key names, each
// value sealed with authenticated encryption (libsodium). The key comes from
// a key file created on first run with owner-only permissions, never from
// the binary. A value that fails to decrypt (tampered, or another key)
// reads as absent (0) and is logged. Rows live in their own table of the
// preference store's database file, on the same connection, so a
// PrefStore::Transaction covers writes to both.
//
// When the key file is lost or replaced while sealed values exist, they are
// kept untouched (the right key put back brings them back), the player is
// told once, and the game goes on with the new key (a lost one is made
// afresh), falling back on the plain store's progress for what it cannot
// read.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace pw {

class PrefStore;

class EncryptedStore {
public:
    /// `databasePath` holds the rows; `keyFilePath` the secret key.
    EncryptedStore(const std::string& databasePath, const std::string& keyFilePath);
    ~EncryptedStore();
    EncryptedStore(const EncryptedStore&) = delete;
    EncryptedStore& operator=(const EncryptedStore&) = delete;

    int32_t getInt(std::string_view key) const;
    void setInt(std::string_view key, int32_t value);
    bool hasKey(std::string_view key) const;
    /// False when values are not being sealed this run: the key file cannot
    /// be used (nor made). Values written meanwhile are read back for the
    /// rest of the run only.
    bool sealing() const;
    void flush();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// The stores of the running game, opened by the app in its data folder.
/// Game code reaches them here; tests install their own.
struct Stores {
    PrefStore* prefs = nullptr;
    EncryptedStore* encrypted = nullptr;
    static Stores& current();
};

}  // namespace pw
