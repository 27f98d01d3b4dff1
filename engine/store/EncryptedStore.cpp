#include "engine/store/EncryptedStore.h"

#include "engine/platform/base/Log.h"
#include "engine/store/SaveNotices.h"
#include "engine/store/Sqlite.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <map>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

namespace pw {

namespace {

// What the player is told, once, of a missing or wrong key file (the log
// says which).
constexpr const char* kLostKeyNotice =
    "Some progress is locked: its key file is missing or wrong. It was kept, and the game goes on with a new key.";

constexpr size_t kKeySize = 32;
using Key = std::array<unsigned char, kKeySize>;
static_assert(crypto_kdf_KEYBYTES == kKeySize);
static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == kKeySize);

constexpr size_t kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kPlainSize = sizeof(int32_t);
constexpr size_t kBoxSize = kPlainSize + crypto_aead_xchacha20poly1305_ietf_ABYTES;

// Subkeys of the secret, one per use, so that a name hash never doubles as
// anything an attacker could use against the values.
constexpr uint64_t kNameSubkey = 1;
constexpr uint64_t kSealSubkey = 2;
constexpr char kKdfContext[crypto_kdf_CONTEXTBYTES + 1] = "pwstore_";

// The sealed row that tells a store written under this key from one
// written under another (its name cannot clash with a game key).
constexpr std::string_view kMarker{"\0key check", 10};

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS sealed(name_hash TEXT PRIMARY KEY NOT NULL, nonce BLOB NOT NULL, "
    "box BLOB NOT NULL) WITHOUT ROWID";

bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Keys already reported as unreadable or unwritable, by database and name,
// so a value read every frame is logged once per run.
bool firstReport(const std::string& database, std::string_view key) {
    static std::set<std::pair<std::string, std::string>> reported;
    return reported.emplace(database, std::string(key)).second;
}

std::string errnoText() {
    return std::strerror(errno);
}

struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

enum class KeyFile { Read, Missing, Unusable };

KeyFile readKey(const std::string& path, Key& key, std::string* problem) {
    // Non-blocking, so a FIFO planted at the name cannot hang the start.
    Fd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.fd < 0) {
        if (errno == ENOENT) return KeyFile::Missing;
        *problem = "cannot be read: " + errnoText();
        return KeyFile::Unusable;
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        *problem = "is not a regular file";
        return KeyFile::Unusable;
    }
    if (info.st_size != off_t(kKeySize)) {
        *problem = "holds " + std::to_string(info.st_size) + " bytes, not " + std::to_string(kKeySize);
        return KeyFile::Unusable;
    }
    size_t got = 0;
    while (got < kKeySize) {
        ssize_t n = ::read(file.fd, key.data() + got, kKeySize - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *problem = "could not be read in full";
            return KeyFile::Unusable;
        }
        got += size_t(n);
    }
    if (info.st_mode & 077)
        log::warn("key file {} can be read by other users (mode {:o}); it should be 600", path,
                  info.st_mode & 0777);
    return KeyFile::Read;
}

bool writeAll(int fd, const unsigned char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Writes a new random key to a private temporary file and links it into
// place, so the key file is either absent or whole, and a key that appeared
// meanwhile (another copy of the game) is never overwritten.
KeyFile createKey(const std::string& path, Key& key, std::string* problem) {
    std::error_code ec;
    auto folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);

    std::string temp = path + ".new-" + std::to_string(::getpid());
    ::unlink(temp.c_str());  // left over by an earlier run that died here
    {
        Fd file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (file.fd < 0) {
            *problem = "cannot be created: " + errnoText();
            return KeyFile::Unusable;
        }
        crypto_kdf_keygen(key.data());
        if (::fchmod(file.fd, 0600) != 0 || !writeAll(file.fd, key.data(), key.size()) ||
            ::fsync(file.fd) != 0) {
            *problem = "cannot be written: " + errnoText();
            ::unlink(temp.c_str());
            return KeyFile::Unusable;
        }
    }
    int linked = ::link(temp.c_str(), path.c_str());
    int linkError = errno;
    if (linked != 0 && (linkError == EPERM || linkError == EMLINK || linkError == ENOSYS)) {
        // A file system without hard links (a web page's, FAT): the key is
        // renamed into place unless one is there already.
        struct stat there {};
        if (::lstat(path.c_str(), &there) == 0) {
            linkError = EEXIST;
        } else {
            linked = ::rename(temp.c_str(), path.c_str());
            linkError = errno;
        }
    }
    ::unlink(temp.c_str());
    if (linked != 0) {
        if (linkError == EEXIST) return readKey(path, key, problem);
        *problem = std::string("cannot be created: ") + std::strerror(linkError);
        return KeyFile::Unusable;
    }
    Fd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd >= 0) ::fsync(dir.fd);
    return KeyFile::Read;
}

}  // namespace

struct EncryptedStore::Impl : sqlite::Database::Writer {
    std::string path;
    bool hasKey = false;
    Key nameKey{};
    Key sealKey{};
    std::shared_ptr<sqlite::Database> db;
    sqlite::Statement get, set, any;
    sqlite::Unsaved<int32_t> unsaved;
    // Without a usable key nothing is sealed: values written meanwhile are
    // kept for this run only, so the run itself stays consistent.
    std::map<std::string, int32_t> unsealed;

    ~Impl() override {
        sodium_memzero(nameKey.data(), nameKey.size());
        sodium_memzero(sealKey.data(), sealKey.size());
    }

    bool prepare(sqlite3* handle, std::string* error) {
        if (!sqlite::exec(handle, kSchema, error)) return false;
        sqlite::Statement g(handle, "SELECT nonce, box FROM sealed WHERE name_hash = ?1", error);
        sqlite::Statement s(handle, "INSERT OR REPLACE INTO sealed(name_hash, nonce, box) VALUES(?1, ?2, ?3)",
                            error);
        sqlite::Statement a(handle, "SELECT count(*) FROM sealed", error);
        if (!g || !s || !a) return false;
        get = std::move(g), set = std::move(s), any = std::move(a);
        return true;
    }

    int sealedRows() const {
        sqlite::Run run(any);
        return run.step() == SQLITE_ROW ? sqlite3_column_int(run.get(), 0) : 0;
    }

    void useKey(const Key& master) {
        crypto_kdf_derive_from_key(nameKey.data(), nameKey.size(), kNameSubkey, kKdfContext, master.data());
        crypto_kdf_derive_from_key(sealKey.data(), sealKey.size(), kSealSubkey, kKdfContext, master.data());
        hasKey = true;
    }

    // Values sealed with a lost key are kept as they are, in case it comes
    // back: under another key their hashed names are simply not found, so
    // the rows of both keys live side by side, each key seeing its own.
    void loadKey(const std::string& keyFilePath) {
        if (!sodiumReady()) {
            log::error("libsodium failed to start; encrypted values read as 0 and are not saved");
            return;
        }
        Key master{};
        std::string problem;
        KeyFile state = readKey(keyFilePath, master, &problem);
        if (state == KeyFile::Missing) {
            if (int rows = sealedRows(); rows > 0) {
                addSaveNotice(kLostKeyNotice);
                log::error(
                    "The key file {} is missing, but {} holds {} values sealed with it. They are kept as they "
                    "are (put the key file back to have them again); the game goes on with a new key, from the "
                    "progress the plain save shows.",
                    keyFilePath, path, rows);
            }
            state = createKey(keyFilePath, master, &problem);
        } else if (state == KeyFile::Read) {
            useKey(master);
            sodium_memzero(master.data(), master.size());
            checkKey(keyFilePath);
            return;
        }
        if (state == KeyFile::Read) {
            useKey(master);
            write(kMarker, 0);
        } else {
            log::error(
                "key file {} {}; it is left as it is, and encrypted values read as 0 and are not saved",
                keyFilePath, problem);
        }
        sodium_memzero(master.data(), master.size());
    }

    // Names are hashed with the key, so under another key (the key file was
    // swapped) the old rows are simply not found. A sealed marker row tells
    // that case apart from a store never written.
    void checkKey(const std::string& keyFilePath) {
        int32_t value = 0;
        Fetch marker = fetch(nameHash(kMarker), &value, "key check");
        if (marker == Fetch::Opened) return;
        if (marker == Fetch::Unreadable || sealedRows() > 0) {
            addSaveNotice(kLostKeyNotice);
            log::warn(
                "The key file {} is not the key the values in {} were sealed with. They are kept as they are "
                "(put the right key file back to have them again); the game goes on with this key, from the "
                "progress the plain save shows.",
                keyFilePath, path);
        }
        // Marks the store as this key's, so the next start finds it so.
        write(kMarker, 0);
    }

    // The stored name: a keyed hash, so the file does not show which values
    // it holds, in hex.
    std::string nameHash(std::string_view key) const {
        unsigned char hash[32];
        crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(key.data()), key.size(),
                           nameKey.data(), nameKey.size());
        char hex[sizeof hash * 2 + 1];
        sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
        return hex;
    }

    enum class Fetch { Absent, Opened, Unreadable };

    Fetch fetch(const std::string& name, int32_t* value, std::string_view key) const {
        sqlite::Run run(get);
        int rc = run.bind(1, name).step();
        if (rc == SQLITE_DONE) return Fetch::Absent;
        if (rc != SQLITE_ROW) {
            log::error("encrypted store {}: reading '{}' failed: {}", path, key, sqlite3_errmsg(db->get()));
            return Fetch::Absent;
        }
        const void* nonce = sqlite3_column_blob(run.get(), 0);
        size_t nonceSize = size_t(sqlite3_column_bytes(run.get(), 0));
        const void* box = sqlite3_column_blob(run.get(), 1);
        size_t boxSize = size_t(sqlite3_column_bytes(run.get(), 1));
        unsigned char plain[kPlainSize];
        unsigned long long plainSize = 0;
        // The row's own name is bound in as additional data, so a box moved
        // to another row fails like a box altered in place.
        bool opened = nonce && box && nonceSize == kNonceSize && boxSize == kBoxSize &&
                      crypto_aead_xchacha20poly1305_ietf_decrypt(
                          plain, &plainSize, nullptr, static_cast<const unsigned char*>(box), boxSize,
                          reinterpret_cast<const unsigned char*>(name.data()), name.size(),
                          static_cast<const unsigned char*>(nonce), sealKey.data()) == 0 &&
                      plainSize == kPlainSize;
        if (!opened) return Fetch::Unreadable;
        uint32_t bits = uint32_t(plain[0]) | uint32_t(plain[1]) << 8 | uint32_t(plain[2]) << 16 |
                        uint32_t(plain[3]) << 24;
        *value = int32_t(bits);
        return Fetch::Opened;
    }

    std::optional<int32_t> read(std::string_view key) const {
        const std::string name(key);
        if (const int32_t* v = unsaved.find(name)) return *v;
        if (!hasKey) {
            if (auto it = unsealed.find(name); it != unsealed.end()) return it->second;
            return std::nullopt;
        }
        int32_t value = 0;
        switch (fetch(nameHash(key), &value, key)) {
            case Fetch::Opened:
                return value;
            case Fetch::Absent:
                return std::nullopt;
            case Fetch::Unreadable:
                break;
        }
        if (firstReport(path, key))
            log::warn(
                "encrypted value '{}' in {} does not decrypt (altered, or sealed with another key); "
                "it reads as 0",
                key, path);
        return std::nullopt;
    }

    bool save(const std::string& key, int32_t value) {
        std::string name = nameHash(key);
        auto bits = uint32_t(value);
        unsigned char plain[kPlainSize] = {
            static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
            static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
        unsigned char nonce[kNonceSize];
        randombytes_buf(nonce, sizeof nonce);
        unsigned char box[kBoxSize];
        unsigned long long boxSize = 0;
        crypto_aead_xchacha20poly1305_ietf_encrypt(box, &boxSize, plain, sizeof plain,
                                                   reinterpret_cast<const unsigned char*>(name.data()),
                                                   name.size(), nullptr, nonce, sealKey.data());
        sqlite::Run run(set);
        int rc = run.bind(1, name).bindBlob(2, nonce, sizeof nonce).bindBlob(3, box, size_t(boxSize)).step();
        if (rc == SQLITE_DONE) return true;
        db->writeFailed(rc, fmt::format("writing encrypted value '{}'", key == kMarker ? "key check" : key));
        return false;
    }

    void write(std::string_view key, int32_t value) {
        const std::string name(key);
        if (!hasKey) {
            unsealed[name] = value;
            if (firstReport(path, key))
                log::error("encrypted value '{}' is not saved: there is no usable key", key);
            return;
        }
        sqlite::Transaction transaction(db);
        save(name, value);
        unsaved.wrote(name, value);
    }

    bool writePending() override {
        return unsaved.writePending([this](const std::string& k, int32_t v) { return save(k, v); });
    }
    void transactionEnded(bool committed) override { unsaved.transactionEnded(committed); }
    bool hasPending() const override { return unsaved.hasPending(); }
};

EncryptedStore::EncryptedStore(const std::string& databasePath, const std::string& keyFilePath)
    : impl_(std::make_unique<Impl>()) {
    impl_->path = databasePath;
    impl_->db = sqlite::Database::shared(databasePath);
    impl_->db->prepareTable("sealed",
                            [this](sqlite3* db, std::string* error) { return impl_->prepare(db, error); });
    impl_->db->addWriter(impl_.get());
    impl_->loadKey(keyFilePath);
}

EncryptedStore::~EncryptedStore() {
    if (impl_->hasPending()) impl_->db->flush();
    impl_->db->removeWriter(impl_.get());
}

int32_t EncryptedStore::getInt(std::string_view key) const {
    return impl_->read(key).value_or(0);
}

void EncryptedStore::setInt(std::string_view key, int32_t value) {
    impl_->write(key, value);
}

bool EncryptedStore::hasKey(std::string_view key) const {
    return impl_->read(key).has_value();
}

bool EncryptedStore::sealing() const {
    return impl_->hasKey;
}

void EncryptedStore::flush() {
    impl_->db->flush();
}

}  // namespace pw
