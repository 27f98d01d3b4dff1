#include "game/core/SavedState.h"

#include "engine/platform/Log.h"
#include "engine/store/EncryptedStore.h"
#include "engine/store/PrefStore.h"

namespace SavedState {
namespace {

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

}  // namespace

int32_t get(const IntKey& key) {
    pw::PrefStore* store = prefs(key.name, Use::Read);
    if (!store || !store->hasKey(key.name)) return key.absent;
    return store->getInt(key.name);
}

void set(const IntKey& key, int32_t value) {
    if (pw::PrefStore* store = prefs(key.name, Use::Write)) store->setInt(key.name, value);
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
    return store->getInt(key.name);
}

void set(const EncryptedIntKey& key, int32_t value) {
    if (pw::EncryptedStore* store = encrypted(key.name, Use::Write)) store->setInt(key.name, value);
}

}  // namespace SavedState
