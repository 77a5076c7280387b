#include "engine/prefs/prefs_store.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <exception>
#include <ctime>
#include <system_error>
#include <utility>

#include "engine/core/engine_local.hpp"
#include "engine/core/log.hpp"
#include "engine/core/service_slot.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "prefs.db";
constexpr const char* kLockName = "prefs.lock";
/// Marks the file as ours, so that a database another program left under our name is told apart
/// from an empty one. "Plnk".
constexpr int kApplicationId = 0x506C6E6B;
constexpr int kSchemaVersion = 1;

// How an entry's kind is written in the `kind` column. Floats are kept as their 32-bit pattern in
// an integer column: SQLite would turn a NaN into NULL, and this way every float comes back bit for
// bit.
constexpr int kFileInt = 0;
constexpr int kFileFloat = 1;
constexpr int kFileString = 2;

// `value` has no declared type, so SQLite keeps each value in the storage class it was bound with.
constexpr const char* kCreateSchema =
    "CREATE TABLE prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value NOT NULL,"
    " CHECK ((kind IN (0, 1) AND typeof(value) = 'integer'"
    "         AND value BETWEEN -2147483648 AND 2147483647)"
    "        OR (kind = 2 AND typeof(value) = 'text'))"
    ") WITHOUT ROWID";

std::string Quoted(const fs::path& path) {
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on the operator+ chain at -O2.
    std::string quoted;
    quoted.reserve(path.native().size() + 2);
    quoted.append(1, '"').append(path.native()).append(1, '"');
    return quoted;
}

bool IsNotAStore(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

/// One statement, finalised when it goes out of scope. Only constant SQL is prepared here.
class Query {
  public:
    Query(sqlite3* db, const char* sql) {
        m_rc = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr);
    }
    ~Query() { sqlite3_finalize(m_stmt); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    /// SQLITE_ROW, SQLITE_DONE or the error, including one from preparing.
    int Step() {
        if (m_rc == SQLITE_OK || m_rc == SQLITE_ROW) m_rc = sqlite3_step(m_stmt);
        return m_rc;
    }
    sqlite3_stmt* Get() const { return m_stmt; }
    std::string_view Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        const int bytes = sqlite3_column_bytes(m_stmt, column);
        return text ? std::string_view(text, static_cast<std::size_t>(bytes)) : std::string_view();
    }

  private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_rc = SQLITE_OK;
};

/// Sorts a failed SQLite call into "this file is not a store" or "the file could not be used".
void Classify(sqlite3* db, int rc, const char* what, std::string& whyNotAStore,
              std::string& ioError) {
    std::string message = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    (IsNotAStore(rc) ? whyNotAStore : ioError) = std::move(message);
}

/// Creates `dir` and any missing parents with mode 0700: the save folder is the player's own.
bool MakeFolder(const fs::path& dir, std::string& error) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return true;
    const fs::path parent = dir.parent_path();
    if (!parent.empty() && parent != dir && !MakeFolder(parent, error)) return false;
    if (::mkdir(dir.c_str(), 0700) == 0) {
        // The umask may have taken bits away; the folder must still be usable by its owner.
        ::chmod(dir.c_str(), 0700);
        return true;
    }
    const int err = errno;
    if (err == EEXIST && fs::is_directory(dir, ec)) return true;
    error = "could not create the folder " + Quoted(dir) + ": " +
            (err == EEXIST ? std::string("a file of that name is in the way") : std::strerror(err));
    return false;
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

/// Empty when `path` is missing or a plain file (through links; a link to a missing file is
/// where SQLite will create it); otherwise what it is.
std::string NotAPlainFile(const fs::path& path) {
    struct stat own {};
    if (::lstat(path.c_str(), &own) != 0) return {};
    struct stat target {};
    if (::stat(path.c_str(), &target) != 0) return {};
    if (S_ISREG(target.st_mode)) return {};
    const char* kind = S_ISDIR(target.st_mode)   ? "a folder"
                       : S_ISCHR(target.st_mode) ? "a device"
                       : S_ISBLK(target.st_mode) ? "a device"
                       : S_ISFIFO(target.st_mode) ? "a pipe"
                       : S_ISSOCK(target.st_mode) ? "a socket"
                                                  : "something other than a file";
    return S_ISLNK(own.st_mode) ? std::string("a link to ") + kind : std::string(kind);
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

PrefsStore::PrefsStore() = default;

PrefsStore::~PrefsStore() {
    Close();
}

OpenResult PrefsStore::Open(const fs::path& dataDir) {
    assert(m_lockFd < 0 && !m_openFailed && "PrefsStore::Open is called once per store");
    m_entries.clear();
    m_dirty.clear();
    m_deleteAllPending = false;

    const auto failed = [this](const std::string& message) {
        Close();
        m_openFailed = true;
        m_openError = "prefs: " + message;
        LogError(m_openError);
        return OpenResult::Failed;
    };

    std::string error;
    if (!MakeFolder(dataDir, error)) return failed(error);
    // Said up front, naming the folder, rather than as whichever file inside it fails first.
    if (::access(dataDir.c_str(), W_OK | X_OK) != 0) {
        return failed("the save folder " + Quoted(dataDir) + " cannot be used: " +
                      std::strerror(errno));
    }

    bool heldByAnother = false;
    if (!TakeLock(dataDir, error, heldByAnother)) {
        if (!heldByAnother) return failed(error);
        m_openFailed = true;
        m_openError = "prefs: " + error;
        LogError(m_openError);
        return OpenResult::Locked;
    }
    m_dataDir = dataDir;
    m_filePath = dataDir / kFileName;
    // SQLite would open a folder or a device under the file's name and fail later, or worse,
    // take a device's endless zeros for an empty store; only a plain file can hold the save.
    if (const std::string what = NotAPlainFile(m_filePath); !what.empty()) {
        return failed("the save file " + Quoted(m_filePath) + " is " + what +
                      ", not a file; move it out of the save folder " + Quoted(dataDir));
    }

    std::string whyNotAStore;
    std::string ioError;
    if (OpenDatabase(whyNotAStore, ioError)) {
        RememberFileIdentity();
        return OpenResult::Ok;
    }
    if (!ioError.empty()) return failed("could not open " + Quoted(m_filePath) + ": " + ioError);

    std::string aside;
    if (!MoveAside(aside, error)) {
        return failed(Quoted(m_filePath) + " is not a readable store (" + whyNotAStore +
                      ") and could not be moved aside: " + error);
    }
    const std::string firstReason = whyNotAStore;
    whyNotAStore.clear();
    if (!OpenDatabase(whyNotAStore, ioError)) {
        return failed("could not start a new store at " + Quoted(m_filePath) + " after moving " +
                      "the unreadable one to " + Quoted(aside) + ": " + ioError + whyNotAStore);
    }
    LogError("prefs: " + Quoted(m_filePath) + " is not a readable store (" + firstReason +
             "); moved it to " + Quoted(aside) + " and started with no saved entries");
    RememberFileIdentity();
    return OpenResult::Ok;
}

bool PrefsStore::TakeLock(const fs::path& dataDir, std::string& error, bool& heldByAnother) {
    // flock belongs to the open file: the kernel drops it when the process ends however it ends,
    // so a lock file left behind by a killed run blocks nobody.
    heldByAnother = false;
    const fs::path lockPath = dataDir / kLockName;
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "could not open the lock file " + Quoted(lockPath) + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        heldByAnother = err == EWOULDBLOCK;
        error = heldByAnother ? "the save folder " + Quoted(dataDir) +
                                    " is in use by another running copy of the game (it holds " +
                                    Quoted(lockPath) +
                                    "); only one copy can use a save folder at a time"
                              : "could not lock " + Quoted(lockPath) + ": " + std::strerror(err);
        return false;
    }
    m_lockFd = fd;
    return true;
}

void PrefsStore::RememberFileIdentity() {
    struct stat st {};
    if (::stat(m_filePath.c_str(), &st) != 0) return;
    m_fileDevice = static_cast<std::uint64_t>(st.st_dev);
    m_fileInode = static_cast<std::uint64_t>(st.st_ino);
}

bool PrefsStore::FileInPlace() const {
    if (m_detached) return false;
    if (!m_db) return true;
    struct stat st {};
    return ::stat(m_filePath.c_str(), &st) == 0 &&
           static_cast<std::uint64_t>(st.st_dev) == m_fileDevice &&
           static_cast<std::uint64_t>(st.st_ino) == m_fileInode;
}

bool PrefsStore::Reattach(std::string& error) {
    // The old file is gone from every path: what it holds can only be written again from memory.
    CloseDatabase();
    if (m_lockFd >= 0) ::close(m_lockFd);
    m_lockFd = -1;
    m_detached = true;
    if (!MakeFolder(m_dataDir, error)) return false;
    if (::access(m_dataDir.c_str(), W_OK | X_OK) != 0) {
        error = "the save folder " + Quoted(m_dataDir) + " cannot be used: " + std::strerror(errno);
        return false;
    }
    bool heldByAnother = false;
    if (!TakeLock(m_dataDir, error, heldByAnother)) return false;
    if (const std::string what = NotAPlainFile(m_filePath); !what.empty()) {
        error = "the save file " + Quoted(m_filePath) + " is " + what + ", not a file";
        return false;
    }
    std::string whyNotAStore;
    std::string ioError;
    if (!OpenDatabase(whyNotAStore, ioError, /*loadEntries=*/false)) {
        error = "could not make " + Quoted(m_filePath) + " again: " + ioError + whyNotAStore;
        return false;
    }
    RememberFileIdentity();
    m_detached = false;
    // The new file holds nothing of ours yet: every entry goes into the next write.
    m_deleteAllPending = true;
    for (auto& slot : m_entries) MarkDirty(slot);
    LogWarning("prefs: the save file " + Quoted(m_filePath) +
               " went away while the game ran; made it again and wrote every entry to it");
    return true;
}

bool PrefsStore::OpenDatabase(std::string& whyNotAStore, std::string& ioError,
                              bool loadEntries) {
    const auto fail = [&](int rc, const char* what) {
        if (whyNotAStore.empty() && ioError.empty()) {
            Classify(m_db, rc, what, whyNotAStore, ioError);
        }
        if (m_db && !whyNotAStore.empty()) {
            // Closing the last connection would checkpoint the WAL into the damaged file; the
            // file moved aside should stay as it was found.
            sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        }
        CloseDatabase();
        return false;
    };

    int rc = sqlite3_open_v2(m_filePath.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) return fail(rc, "opening the file");
    sqlite3_extended_result_codes(m_db, 1);
    // SQLite falls back to reading a file it may not write; every flush would then fail.
    if (sqlite3_db_readonly(m_db, "main") == 1) {
        ioError = "the file is read-only";
        return fail(SQLITE_READONLY, "opening the file");
    }
    // Only this process writes the file; a short wait covers an outside reader checkpointing.
    sqlite3_busy_timeout(m_db, 2000);
    sqlite3_exec(m_db, "PRAGMA trusted_schema = OFF", nullptr, nullptr, nullptr);

    // Reading the header is where a file that is not a database shows itself.
    int applicationId = 0;
    int schemaVersion = 0;
    {
        Query query(m_db, "PRAGMA application_id");
        if ((rc = query.Step()) != SQLITE_ROW) return fail(rc, "reading the header");
        applicationId = sqlite3_column_int(query.Get(), 0);
    }
    {
        Query query(m_db, "PRAGMA user_version");
        if ((rc = query.Step()) != SQLITE_ROW) return fail(rc, "reading the header");
        schemaVersion = sqlite3_column_int(query.Get(), 0);
    }
    {
        Query query(m_db, "PRAGMA quick_check(1)");
        if ((rc = query.Step()) != SQLITE_ROW) return fail(rc, "checking the file");
        if (query.Text(0) != "ok") {
            whyNotAStore = "damaged: " + std::string(query.Text(0));
            return fail(SQLITE_CORRUPT, "checking the file");
        }
    }
    int objects = 0;
    bool onlyOurTable = true;
    {
        Query query(m_db, "SELECT type, name FROM sqlite_schema");
        while ((rc = query.Step()) == SQLITE_ROW) {
            ++objects;
            onlyOurTable = onlyOurTable && query.Text(0) == "table" && query.Text(1) == "prefs";
        }
        if (rc != SQLITE_DONE) return fail(rc, "reading the schema");
    }
    const bool fresh = objects == 0 && applicationId == 0 && schemaVersion == 0;
    if (!fresh) {
        std::string wrong;
        if (applicationId != kApplicationId) {
            wrong = "it belongs to another program";
        } else if (schemaVersion != kSchemaVersion) {
            wrong = "unknown schema version " + std::to_string(schemaVersion);
        } else if (objects != 1 || !onlyOurTable) {
            wrong = "unexpected tables";
        } else {
            Query query(m_db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid");
            std::string columns;
            while ((rc = query.Step()) == SQLITE_ROW) columns += std::string(query.Text(0)) + ",";
            if (rc != SQLITE_DONE) return fail(rc, "reading the schema");
            if (columns != "key,kind,value,") wrong = "unexpected columns";
        }
        if (!wrong.empty()) {
            whyNotAStore = "wrong schema: " + wrong;
            return fail(SQLITE_NOTADB, "reading the schema");
        }
    }

    // WAL with synchronous=FULL: a committed flush survives a power cut, and a kill in the middle
    // of one leaves the previous flush in place.
    {
        Query query(m_db, "PRAGMA journal_mode = WAL");
        if ((rc = query.Step()) != SQLITE_ROW) return fail(rc, "switching to the WAL journal");
        if (query.Text(0) != "wal") {
            ioError = "the file refused the WAL journal";
            return fail(SQLITE_ERROR, "switching to the WAL journal");
        }
    }
    rc = sqlite3_exec(m_db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "setting synchronous");

    std::string error;
    if (fresh && !InitialiseSchema(error)) {
        ioError = error;
        return fail(SQLITE_ERROR, "creating the table");
    }
    if (loadEntries && !LoadEntries(whyNotAStore, ioError))
        return fail(SQLITE_ERROR, "reading the entries");
    if (!PrepareStatements(error)) {
        ioError = error;
        return fail(SQLITE_ERROR, "preparing statements");
    }
    return true;
}

bool PrefsStore::InitialiseSchema(std::string& error) {
    const std::string sql = std::string("BEGIN IMMEDIATE; ") + kCreateSchema +
                            "; PRAGMA application_id = " + std::to_string(kApplicationId) +
                            "; PRAGMA user_version = " + std::to_string(kSchemaVersion) +
                            "; COMMIT;";
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = std::string("creating the table: ") + (message ? message : "unknown error");
    sqlite3_free(message);
    if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

bool PrefsStore::LoadEntries(std::string& whyNotAStore, std::string& ioError) {
    Query query(m_db, "SELECT key, kind, value FROM prefs");
    int rc;
    while ((rc = query.Step()) == SQLITE_ROW) {
        sqlite3_stmt* row = query.Get();
        const int kind = sqlite3_column_int(row, 1);
        const int type = sqlite3_column_type(row, 2);
        const sqlite3_int64 number = sqlite3_column_int64(row, 2);
        const bool fitsInt = type == SQLITE_INTEGER && number >= INT32_MIN && number <= INT32_MAX;
        Entry entry;
        if ((kind == kFileInt || kind == kFileFloat) && fitsInt) {
            entry.kind = kind == kFileInt ? Kind::Int : Kind::Float;
            entry.number = static_cast<int32_t>(number);
        } else if (kind == kFileString && type == SQLITE_TEXT) {
            entry.kind = Kind::String;
            entry.text = query.Text(2);
        } else {
            // The table's checks keep such rows out, and the quick check at open reports them;
            // this only guards against a file that slipped past both.
            m_entries.clear();
            whyNotAStore =
                "damaged: the entry \"" + std::string(query.Text(0)) + "\" is unreadable";
            return false;
        }
        m_entries.insert_or_assign(std::string(query.Text(0)), std::move(entry));
    }
    if (rc != SQLITE_DONE) {
        m_entries.clear();
        Classify(m_db, rc, "reading the entries", whyNotAStore, ioError);
        return false;
    }
    return true;
}

bool PrefsStore::PrepareStatements(std::string& error) {
    // Keys and values come from outside (scripts, remote configuration): they are only ever bound
    // as parameters, never spliced into SQL.
    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {"INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", &m_upsert},
        {"DELETE FROM prefs WHERE key = ?1", &m_delete},
        {"DELETE FROM prefs", &m_deleteAll},
    };
    for (const auto& [sql, stmt] : statements) {
        if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) !=
            SQLITE_OK) {
            error = sqlite3_errmsg(m_db);
            return false;
        }
    }
    return true;
}

bool PrefsStore::MoveAside(std::string& aside, std::string& error) {
    const std::string base = m_filePath.string() + ".corrupt-" + TimeStamp();
    aside.clear();
    for (int n = 1; n <= 1000 && aside.empty(); ++n) {
        std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
        if (!Exists(candidate) && !Exists(candidate + "-wal")) aside = std::move(candidate);
    }
    if (aside.empty()) {
        error = "too many files named " + Quoted(base) + "*";
        return false;
    }
    if (::rename(m_filePath.c_str(), aside.c_str()) != 0) {
        error = std::strerror(errno);
        return false;
    }
    // The journal goes with its file: left here, SQLite would replay it into the new store.
    const std::string wal = m_filePath.string() + "-wal";
    if (Exists(wal) && ::rename(wal.c_str(), (aside + "-wal").c_str()) != 0) {
        error = "moving " + Quoted(wal) + ": " + std::strerror(errno);
        return false;
    }
    // The shared-memory index is rebuilt from the journal; it holds nothing of its own.
    ::unlink((m_filePath.string() + "-shm").c_str());
    return true;
}

void PrefsStore::CloseDatabase() {
    for (sqlite3_stmt** stmt : {&m_upsert, &m_delete, &m_deleteAll}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void PrefsStore::Close() {
    CloseDatabase();
    m_detached = false;
    // The lock file itself stays: removing it would let a third process lock a new file while a
    // second still waits on the old one.
    if (m_lockFd >= 0) ::close(m_lockFd);
    m_lockFd = -1;
    m_filePath.clear();
}

const PrefsStore::Entry* PrefsStore::Find(std::string_view key, Kind kind) const {
    const auto it = m_entries.find(key);
    return it != m_entries.end() && it->second.kind == kind ? &it->second : nullptr;
}

PrefsStore::EntryMap::value_type& PrefsStore::Slot(std::string_view key) {
    auto it = m_entries.find(key);
    if (it == m_entries.end()) it = m_entries.emplace(std::string(key), Entry{}).first;
    return *it;
}

void PrefsStore::MarkDirty(EntryMap::value_type& slot) {
    if (slot.second.dirty) return;
    slot.second.dirty = true;
    m_dirty.push_back(&slot);
}

void PrefsStore::SetInt(std::string_view key, int32_t value) {
    auto& slot = Slot(key);
    Entry& entry = slot.second;
    // Writing what is already there changes nothing, so nothing needs to reach the file.
    if (entry.kind == Kind::Int && entry.number == value) return;
    entry.kind = Kind::Int;
    entry.number = value;
    entry.text = std::string();
    MarkDirty(slot);
}

void PrefsStore::SetFloat(std::string_view key, float value) {
    auto& slot = Slot(key);
    Entry& entry = slot.second;
    // Compared by bits, so that -0 over 0 or one NaN over another still counts as a change.
    const auto bits = std::bit_cast<int32_t>(value);
    if (entry.kind == Kind::Float && entry.number == bits) return;
    entry.kind = Kind::Float;
    entry.number = bits;
    entry.text = std::string();
    MarkDirty(slot);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    auto& slot = Slot(key);
    Entry& entry = slot.second;
    if (entry.kind == Kind::String && entry.text == value) return;
    entry.kind = Kind::String;
    entry.number = 0;
    entry.text = value;
    MarkDirty(slot);
}

int32_t PrefsStore::GetInt(std::string_view key, int32_t def) const {
    const Entry* entry = Find(key, Kind::Int);
    return entry ? entry->number : def;
}

float PrefsStore::GetFloat(std::string_view key, float def) const {
    const Entry* entry = Find(key, Kind::Float);
    return entry ? std::bit_cast<float>(entry->number) : def;
}

std::string PrefsStore::GetString(std::string_view key, std::string def) const {
    const Entry* entry = Find(key, Kind::String);
    return entry ? entry->text : std::move(def);
}

bool PrefsStore::HasKey(std::string_view key) const {
    const auto it = m_entries.find(key);
    return it != m_entries.end() && it->second.kind != Kind::Deleted;
}

void PrefsStore::DeleteKey(std::string_view key) {
    // A deleted key stays in the map as a marker until the flush has removed it from the file.
    const auto it = m_entries.find(key);
    if (it == m_entries.end() || it->second.kind == Kind::Deleted) return;
    it->second.kind = Kind::Deleted;
    it->second.number = 0;
    it->second.text = std::string();
    MarkDirty(*it);
}

void PrefsStore::DeleteAll() {
    m_dirty.clear();
    m_entries.clear();
    m_deleteAllPending = true;
}

bool PrefsStore::HasPendingChanges() const {
    return m_detached || m_deleteAllPending || !m_dirty.empty();
}

PrefsStore::Transaction::Transaction(PrefsStore& store)
    : m_store(store), m_exceptions(std::uncaught_exceptions()) {
    ++m_store.m_transactionDepth;
}

PrefsStore::Transaction::~Transaction() {
    if (--m_store.m_transactionDepth > 0) return;
    const bool wanted = m_store.m_flushDeferred;
    m_store.m_flushDeferred = false;
    if (wanted && std::uncaught_exceptions() == m_exceptions) m_store.Flush();
}

bool PrefsStore::Flush() {
    if (m_transactionDepth > 0) {
        m_flushDeferred = true;
        return !HasPendingChanges();
    }
    if (!m_db && !m_detached) {
        if (m_openFailed) return false;
    } else if (!FileInPlace() || HasPendingChanges()) {
        std::string error;
        // A file that went away is made again (with every entry) before anything is written:
        // writes to the old one would reach no path and be lost at exit.
        const bool written = (FileInPlace() || Reattach(error)) && WriteChanges(error);
        if (!written) {
            // One line for a run of failures (a full disk fails every retry the same way).
            if (m_failedFlushes++ == 0) {
                LogError("prefs: could not write to " + Quoted(m_filePath) + " (" + error +
                         "); " + std::to_string(m_dirty.size() + (m_deleteAllPending ? 1 : 0)) +
                         " changes stay pending and are tried again at the next flush");
            }
            m_lastFlushError = error;
            return false;
        }
        if (m_failedFlushes > 0) {
            Log("prefs: wrote the pending changes to " + Quoted(m_filePath) + " after " +
                std::to_string(m_failedFlushes) + " failed tries");
        }
    }
    m_failedFlushes = 0;
    m_lastFlushError.clear();
    const bool wrote = m_db && (!m_dirty.empty() || m_deleteAllPending);
    m_deleteAllPending = false;
    for (auto* slot : m_dirty) {
        if (slot->second.kind == Kind::Deleted) {
            m_entries.erase(m_entries.find(slot->first));
        } else {
            slot->second.dirty = false;
        }
    }
    m_dirty.clear();
    if (wrote && m_onWritten) m_onWritten();
    return true;
}

bool PrefsStore::WriteChanges(std::string& error) {
    int rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    const auto step = [&](sqlite3_stmt* stmt) {
        if (rc != SQLITE_OK) return;
        rc = sqlite3_step(stmt);
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        sqlite3_reset(stmt);
    };
    if (m_deleteAllPending) step(m_deleteAll);
    for (const auto* slot : m_dirty) {
        if (rc != SQLITE_OK) break;
        const std::string& key = slot->first;
        const Entry& entry = slot->second;
        sqlite3_stmt* stmt = entry.kind == Kind::Deleted ? m_delete : m_upsert;
        sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (entry.kind == Kind::Int || entry.kind == Kind::Float) {
            sqlite3_bind_int(stmt, 2, entry.kind == Kind::Int ? kFileInt : kFileFloat);
            sqlite3_bind_int(stmt, 3, entry.number);
        } else if (entry.kind == Kind::String) {
            sqlite3_bind_int(stmt, 2, kFileString);
            sqlite3_bind_text64(stmt, 3, entry.text.data(), entry.text.size(), SQLITE_STATIC,
                                SQLITE_UTF8);
        }
        step(stmt);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    error = sqlite3_errmsg(m_db);
    // Some errors roll the transaction back by themselves; otherwise undo it here so the file
    // keeps exactly the last flush.
    if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

namespace {

/// Without an installed store, reads and writes go to one without a file.
ServiceSlot<PrefsStore>& Slot() {
    return EngineLocal<ServiceSlot<PrefsStore>>();
}

}  // namespace

PrefsStore& Prefs() { return Slot().Get(); }

void SetPrefs(PrefsStore* store) { Slot().Install(store); }

}  // namespace engine
