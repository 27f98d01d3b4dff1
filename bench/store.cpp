// Cost of one preference read or write, as the game pays it on its frame
// thread: every write is its own committed transaction in the WAL.

#include "engine/store/EncryptedStore.h"
#include "engine/store/PrefStore.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

// A temporary folder for one run of a benchmark function. Declare it before the store that uses
// it: locals are destroyed in reverse order, so the store is gone before its files are deleted.
class Folder {
  public:
    Folder() {
        // mkdtemp replaces the X characters in place, so the pattern must be a writable string and
        // afterwards holds the real path.
        std::string pattern = std::filesystem::temp_directory_path().string() + "/pw-bench-store-XXXXXX";
        path_ = mkdtemp(pattern.data()) ? pattern : std::string(".");
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const char* name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

void setInt(benchmark::State& state) {
    Folder dir;
    pw::PrefStore store(dir.file("prefs.db"));
    int32_t value = 0;
    // The value rises on each pass, so no write repeats what is already stored.
    for (auto _ : state) store.setInt("TotalCoins", ++value);
}
BENCHMARK(setInt);

void getInt(benchmark::State& state) {
    Folder dir;
    pw::PrefStore store(dir.file("prefs.db"));
    // Fills the store with 200 keys before timing starts, so the lookup picks one entry among
    // many.
    for (int i = 0; i < 200; ++i) store.setInt("UnlockedPin" + std::to_string(i), i);
    // DoNotOptimize makes the result count as used; otherwise the compiler might drop work whose
    // value nobody reads.
    for (auto _ : state) benchmark::DoNotOptimize(store.getInt("UnlockedPin12"));
}
BENCHMARK(getInt);

void getString(benchmark::State& state) {
    Folder dir;
    pw::PrefStore store(dir.file("prefs.db"));
    store.setString("ServereventStartTime", "5249407386918751232");
    for (auto _ : state) benchmark::DoNotOptimize(store.getString("ServereventStartTime"));
}
BENCHMARK(getString);

void encryptedSetInt(benchmark::State& state) {
    Folder dir;
    // Data and key files both live in the new folder, so each run starts with neither present.
    pw::EncryptedStore store(dir.file("prefs.db"), dir.file("store.key"));
    int32_t value = 0;
    for (auto _ : state) store.setInt("played_level", ++value);
}
BENCHMARK(encryptedSetInt);

void encryptedGetInt(benchmark::State& state) {
    Folder dir;
    pw::EncryptedStore store(dir.file("prefs.db"), dir.file("store.key"));
    store.setInt("unlocked_level", 181);
    for (auto _ : state) benchmark::DoNotOptimize(store.getInt("unlocked_level"));
}
BENCHMARK(encryptedGetInt);

void flush(benchmark::State& state) {
    Folder dir;
    pw::PrefStore store(dir.file("prefs.db"));
    int32_t value = 0;
    // Each flush follows a new write so that it has something to handle. The reported time
    // therefore covers both calls; compare it with setInt to estimate the flush alone.
    for (auto _ : state) {
        store.setInt("TotalCoins", ++value);
        store.flush();
    }
}
BENCHMARK(flush);

}  // namespace

BENCHMARK_MAIN();
