#pragma once
// A disk that fails on cue, for the save tests: SQLite's own file system
// wrapped so that writes can be refused as a full disk would refuse them,
// or the process killed at its Nth write or sync. Installed as SQLite's
// default for the databases opened while it lives; the game's code is not
// touched.

#include <sqlite3.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace pwtest {

class FaultyDisk {
  public:
    /// Writes fail with SQLITE_FULL while this is set.
    static inline std::atomic<bool> full{false};
    /// The process kills itself (SIGKILL) just before this write or sync;
    /// 0: never. Counted from the installation.
    static inline long killAt = 0;
    static inline long operations = 0;

    FaultyDisk() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "faulty-disk";
        vfs_.szOsFile = int(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = real_;
        vfs_.xOpen = open;
        sqlite3_vfs_register(&vfs_, 1);
        full = false;
        killAt = 0;
        operations = 0;
    }
    ~FaultyDisk() {
        sqlite3_vfs_unregister(&vfs_);
        full = false;
    }
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

  private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };

    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static void step() {
        ++operations;
        if (killAt > 0 && operations >= killAt) ::kill(::getpid(), SIGKILL);
    }

    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* realVfs = static_cast<sqlite3_vfs*>(vfs->pAppData);
        auto* wrapped = reinterpret_cast<File*>(file);
        wrapped->real = reinterpret_cast<sqlite3_file*>(wrapped + 1);
        int rc = realVfs->xOpen(realVfs, name, wrapped->real, flags, outFlags);
        wrapped->base.pMethods = rc == SQLITE_OK && wrapped->real->pMethods ? &methods() : nullptr;
        return rc;
    }

    // Each call goes on to the real file's own methods (files of one
    // database may have different ones).
    static const sqlite3_io_methods* of(sqlite3_file* f) { return real(f)->pMethods; }

    static const sqlite3_io_methods& methods() {
        static const sqlite3_io_methods m = [] {
            sqlite3_io_methods m{};
            m.iVersion = 3;
            m.xClose = [](sqlite3_file* f) { return of(f)->xClose(real(f)); };
            m.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return of(f)->xRead(real(f), p, n, o); };
            m.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
                if (full) return SQLITE_FULL;
                step();
                return of(f)->xWrite(real(f), p, n, o);
            };
            m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) { return of(f)->xTruncate(real(f), size); };
            m.xSync = [](sqlite3_file* f, int flags) {
                step();
                return of(f)->xSync(real(f), flags);
            };
            m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return of(f)->xFileSize(real(f), size); };
            m.xLock = [](sqlite3_file* f, int l) { return of(f)->xLock(real(f), l); };
            m.xUnlock = [](sqlite3_file* f, int l) { return of(f)->xUnlock(real(f), l); };
            m.xCheckReservedLock = [](sqlite3_file* f, int* out) { return of(f)->xCheckReservedLock(real(f), out); };
            m.xFileControl = [](sqlite3_file* f, int op, void* arg) { return of(f)->xFileControl(real(f), op, arg); };
            m.xSectorSize = [](sqlite3_file* f) { return of(f)->xSectorSize(real(f)); };
            m.xDeviceCharacteristics = [](sqlite3_file* f) { return of(f)->xDeviceCharacteristics(real(f)); };
            m.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
                return of(f)->iVersion >= 2 ? of(f)->xShmMap(real(f), page, size, extend, out) : SQLITE_IOERR;
            };
            m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
                return of(f)->iVersion >= 2 ? of(f)->xShmLock(real(f), offset, n, flags) : SQLITE_IOERR;
            };
            m.xShmBarrier = [](sqlite3_file* f) {
                if (of(f)->iVersion >= 2) of(f)->xShmBarrier(real(f));
            };
            m.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
                return of(f)->iVersion >= 2 ? of(f)->xShmUnmap(real(f), deleteFlag) : SQLITE_OK;
            };
            m.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
                if (of(f)->iVersion >= 3) return of(f)->xFetch(real(f), o, n, p);
                *p = nullptr;
                return SQLITE_OK;
            };
            m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
                return of(f)->iVersion >= 3 ? of(f)->xUnfetch(real(f), o, p) : SQLITE_OK;
            };
            return m;
        }();
        return m;
    }

    sqlite3_vfs* real_;
    sqlite3_vfs vfs_;
};

}  // namespace pwtest
