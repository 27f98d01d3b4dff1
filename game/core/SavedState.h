#pragma once
// Reads and writes of the saved keys (Keys.h) on the stores of the running
// game. Every read goes to the store at the moment of use and returns the
// key's absent default when the key is missing. Without an open store (a
// tool or test that installed none) reads return the absent default and
// writes are dropped, each with one log line, never a crash.

#include "game/core/Keys.h"

#include <cstdint>
#include <string>

namespace SavedState {

int32_t get(const IntKey& key);
void set(const IntKey& key, int32_t value);
std::string get(const TextKey& key);
void set(const TextKey& key, const std::string& value);
/// The stored text of a date-time key (see Keys.h); parsing is up to the caller.
std::string get(const DateTimeKey& key);
void set(const DateTimeKey& key, const std::string& value);
int32_t get(const EncryptedIntKey& key);
void set(const EncryptedIntKey& key, int32_t value);

}  // namespace SavedState
