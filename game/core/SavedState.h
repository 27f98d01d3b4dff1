#pragma once
// Reads and writes of the saved keys (Keys.h) on the stores of the running
// game. Every read goes to the store at the moment of use and returns the
// key's absent default when the key is missing. Without an open store (a
// tool or test that installed none) reads return the absent default and
// writes are dropped, each with one log line, never a crash.
//
// A stored integer outside its key's range (Keys.h) is repaired to the
// nearest sound value, logged and written back; balances saturate instead of
// wrapping. A value that is not a whole number at all still reads as the
// absent default, as saved files rely on.

#include "engine/store/PrefStore.h"
#include "game/core/Keys.h"

#include <cstdint>
#include <optional>
#include <string>

namespace SavedState {

int32_t get(const IntKey& key);
void set(const IntKey& key, int32_t value);
/// Adds `amount`, staying within the key's range (a balance at its top
/// stays there); returns the new value.
int32_t add(const IntKey& key, int32_t amount);
/// True when the key holds something that is not a whole number.
bool isUnreadable(const IntKey& key);
std::string get(const TextKey& key);
void set(const TextKey& key, const std::string& value);
/// The stored text of a date-time key (see Keys.h); parsing is up to the caller.
std::string get(const DateTimeKey& key);
void set(const DateTimeKey& key, const std::string& value);
int32_t get(const EncryptedIntKey& key);
void set(const EncryptedIntKey& key, int32_t value);
bool isPresent(const EncryptedIntKey& key);

/// The highest n whose key prefix + n holds 1 ("UnLockLevel" n), 0 if none.
int highestPrefixNumber(const IntKey& prefix);

/// While one lives, every write to either store is saved together with the
/// others or not at all (the level's progress keys, say). Nests.
class Together {
  public:
    Together();
    ~Together();
    Together(const Together&) = delete;
    Together& operator=(const Together&) = delete;

  private:
    std::optional<pw::PrefStore::Transaction> held_;
};

/// Makes every write so far durable in the preference store.
void flush();

}  // namespace SavedState
