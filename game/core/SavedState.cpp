/*
 * Gives typed access to the preference store and the encrypted store, with each key carrying its
 * name, its default and, for numbers, its range. Every call looks up the current store again, so
 * nothing here keeps a store pointer between calls. Reads without an open store return the key's
 * default, and writes are dropped; both are logged. Numbers out of range are corrected when read,
 * not when set.
 */
#include "game/core/SavedState.h"

#include "engine/platform/base/Log.h"
#include "engine/store/EncryptedStore.h"
#include "engine/store/PrefStore.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace SavedState {
namespace {

// Only selects the wording of the log line.
enum class Use { Read, Write };

void reportMissing(std::string_view store, const std::string& key, Use use) {
    if (use == Use::Read)
        pw::log::error("no {} is open; key \"{}\" reads as absent", store, key);
    else
        pw::log::error("no {} is open; key \"{}\" is not saved", store, key);
}

pw::PrefStore* prefs(const std::string& key, Use use) {
    pw::PrefStore* store = pw::Stores::current().prefs;
    if (!store) reportMissing("preference store", key, use);
    return store;
}

pw::EncryptedStore* encrypted(const std::string& key, Use use) {
    pw::EncryptedStore* store = pw::Stores::current().encrypted;
    if (!store) reportMissing("encrypted store", key, use);
    return store;
}

// A stored value outside its key's range is put back to the nearest sound
// value, said once, and written back so the save is sound again.
template <class SetFn>
int32_t repaired(const std::string& name, int64_t value, int32_t min, int32_t max, SetFn&& set) {
    if (value >= min && value <= max) return int32_t(value);
    // Clamped while still 64 bits wide: narrowing 3000000000 first would wrap to a negative number
    // and pick the wrong end of the range.
    const int32_t sound = int32_t(std::clamp<int64_t>(value, min, max));
    pw::log::warn("saved value \"{}\" was {}, outside {} to {}; it is repaired to {}", name, value, min, max,
                  sound);
    set(sound);
    return sound;
}

}  // namespace

int32_t get(const IntKey& key) {
    pw::PrefStore* store = prefs(key.name, Use::Read);
    if (!store) return key.absent;
    const std::optional<int64_t> value = store->getWholeNumber(key.name);
    if (!value) return key.absent;  // absent, or not a whole number
    return repaired(key.name, *value, key.min, key.max, [&](int32_t v) { store->setInt(key.name, v); });
}

// get returns the default both for an absent key and for one holding something else than a whole
// number; this tells the second case apart. It is false when no store is open.
bool isUnreadable(const IntKey& key) {
    pw::PrefStore* store = prefs(key.name, Use::Read);
    return store && store->hasKey(key.name) && !store->getWholeNumber(key.name);
}

void set(const IntKey& key, int32_t value) {
    if (pw::PrefStore* store = prefs(key.name, Use::Write)) store->setInt(key.name, value);
}

int32_t add(const IntKey& key, int32_t amount) {
    // Summed in 64 bits so that a large value plus the amount cannot overflow before the clamp.
    // With a maximum of 100, 95 plus 10 is saved as 100.
    const int64_t sum = int64_t(get(key)) + amount;
    const int32_t value = int32_t(std::clamp<int64_t>(sum, key.min, key.max));
    set(key, value);
    // The clamped sum is returned even when no store was open to save it.
    return value;
}

std::string get(const TextKey& key) {
    pw::PrefStore* store = prefs(key.name, Use::Read);
    if (!store || !store->hasKey(key.name)) return key.absent;
    return store->getString(key.name);
}

void set(const TextKey& key, const std::string& value) {
    if (pw::PrefStore* store = prefs(key.name, Use::Write)) store->setString(key.name, value);
}

std::string get(const DateTimeKey& key) {
    pw::PrefStore* store = prefs(key.name, Use::Read);
    if (!store || !store->hasKey(key.name)) return key.absent;
    return store->getString(key.name);
}

void set(const DateTimeKey& key, const std::string& value) {
    if (pw::PrefStore* store = prefs(key.name, Use::Write)) store->setString(key.name, value);
}

int32_t get(const EncryptedIntKey& key) {
    pw::EncryptedStore* store = encrypted(key.name, Use::Read);
    if (!store || !store->hasKey(key.name)) return key.absent;
    return repaired(key.name, store->getInt(key.name), key.min, key.max,
                    [&](int32_t v) { store->setInt(key.name, v); });
}

bool isPresent(const EncryptedIntKey& key) {
    pw::EncryptedStore* store = encrypted(key.name, Use::Read);
    return store && store->hasKey(key.name);
}

void set(const EncryptedIntKey& key, int32_t value) {
    if (pw::EncryptedStore* store = encrypted(key.name, Use::Write)) store->setInt(key.name, value);
}

int highestPrefixNumber(const IntKey& prefix) {
    // Taken directly and not through prefs(), so a closed store gives 0 without a log line.
    pw::PrefStore* store = pw::Stores::current().prefs;
    if (!store) return 0;
    int highest = 0;
    for (const auto& [name, value] : store->all()) {
        // The name must be longer than the prefix, which also guarantees a character for *first
        // below.
        if (name.size() <= prefix.name.size() || name.compare(0, prefix.name.size(), prefix.name) != 0) continue;
        const auto* i = std::get_if<int32_t>(&value);
        // Only entries holding the integer 1 count; any other number or type is passed over.
        if (!i || *i != 1) continue;
        const char* first = name.data() + prefix.name.size();
        const char* last = name.data() + name.size();
        int n = 0;
        const auto [ptr, ec] = std::from_chars(first, last, n);
        // The whole rest of the name must be a number without a leading zero: "UnLockLevel12"
        // gives 12, while "UnLockLevel07" and "UnLockLevel12a" are ignored. A number too large for
        // int sets ec and is ignored too.
        if (ec == std::errc() && ptr == last && *first != '0') highest = std::max(highest, n);
    }
    return highest;
}

Together::Together() {
    // With no preference store open, held_ is not filled and the object has no effect.
    if (pw::PrefStore* store = pw::Stores::current().prefs) held_.emplace(*store);
}

Together::~Together() = default;

void flush() {
    // Covers the preference store only; the encrypted store is not touched.
    if (pw::PrefStore* store = pw::Stores::current().prefs) store->flush();
}

}  // namespace SavedState
