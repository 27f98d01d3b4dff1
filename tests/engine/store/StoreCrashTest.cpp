/*
 * Checks that a write survives the sudden death of its process once the setter has returned. A
 * forked child writes through both stores and sends finished indexes down a pipe; the parent kills
 * it after 300 and reopens the files.
 */
#include "StoreFixtures.h"
#include "engine/store/EncryptedStore.h"
#include "engine/store/PrefStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pw {
namespace {

// A child writes keys as fast as it can and reports each write once the store
// has returned from it; the parent kills it mid-burst and expects every
// reported write back.
TEST(StoreCrash, KilledWriterLosesNoWriteThatReturned) {
    testing::TempFolder dir;
    const std::string db = dir.file("prefs.db"), key = dir.file("store.key");
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    // Forks before a store is opened, because an SQLite connection must not be carried across a
    // fork.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        PrefStore prefs(db);
        EncryptedStore sealed(db, key);
        for (int32_t i = 0; i < 10'000'000; ++i) {
            std::string n = std::to_string(i);
            prefs.setInt("k" + n, i * 3 - 7);
            prefs.setString("t" + n, "text " + n);
            sealed.setInt("e" + n, -i);
            // Sent only after all three setters have returned, so an index in the pipe vouches for
            // three values.
            if (::write(pipeFds[1], &i, sizeof i) != sizeof i) ::_exit(1);
        }
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::vector<int32_t> reported;
    int32_t index = 0;
    while (reported.size() < 300 && ::read(pipeFds[0], &index, sizeof index) == sizeof index)
        reported.push_back(index);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(pipeFds[0]);
    // SIGKILL runs no destructors, so nothing can be saved on the way out. A child that exited by
    // itself would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own";
    ASSERT_EQ(reported.size(), 300u);

    PrefStore prefs(db);
    EncryptedStore sealed(db, key);
    for (size_t i = 0; i < reported.size(); ++i) {
        ASSERT_EQ(reported[i], int32_t(i));
        std::string n = std::to_string(i);
        ASSERT_EQ(prefs.getInt("k" + n), int32_t(i) * 3 - 7) << n;
        ASSERT_EQ(prefs.getString("t" + n), "text " + n) << n;
        ASSERT_EQ(sealed.getInt("e" + n), -int32_t(i)) << n;
    }
}

}  // namespace
}  // namespace pw
