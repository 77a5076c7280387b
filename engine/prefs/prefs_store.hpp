#pragma once
/// The persistent key-value store: 32-bit integers, 32-bit floats and strings by string key.
///
/// Every entry lives in memory; reads never touch the disk. A write is seen by every later read
/// at once and reaches the file `prefs.db` in the save folder at the next Flush(). One flush is one
/// SQLite transaction (WAL journal, synchronous=FULL), so a crash or a kill at any moment leaves
/// the file holding exactly the last completed flush. Main thread only; nothing here takes a lock
/// other than the one that keeps a second running copy of the program off the save folder.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// How Open() went.
enum class OpenResult {
    Ok,      ///< The file is open (a damaged one was moved aside first, if need be).
    Locked,  ///< Another running process holds the save folder; nothing was read or changed.
    Failed,  ///< The folder or the file could not be used; the store runs in memory only.
};

class PrefsStore {
  public:
    /// A store with no file: entries live in memory until the store is destroyed. Open() gives it
    /// its file.
    PrefsStore();
    /// Closes the file without flushing: the owner flushes at a clean exit, so that an error path
    /// that unwinds the stack never writes half-finished game state.
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    /// Opens `dataDir`/prefs.db and reads every entry into memory; entries written before the call
    /// are replaced by the file's. Creates `dataDir` (mode 0700) if it is missing. Takes an
    /// exclusive lock on `dataDir`/prefs.lock that the kernel drops with the process, so a crashed
    /// or killed run never blocks the next one. A file that is not a readable store is renamed to
    /// `prefs.db.corrupt-<yyyyMMdd-HHmmss>` (its journal beside it) and the store starts empty.
    /// Refuses a folder it cannot write or enter, and a `prefs.db` that is not a plain file (a
    /// folder, a device, a link to one) or that SQLite would open read-only. Writes one error
    /// line when it refuses, fails or had to move a file aside. Call at most once per store.
    [[nodiscard]] OpenResult Open(const std::filesystem::path& dataDir);

    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    /// The value under `key`, or `def` when the key is absent or holds another kind of value.
    int32_t GetInt(std::string_view key, int32_t def = 0) const;
    /// Bit for bit what was written (NaN payloads and -0 included).
    float GetFloat(std::string_view key, float def = 0.0f) const;
    std::string GetString(std::string_view key, std::string def = "") const;

    /// True when `key` holds a value of any kind.
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Writes every change since the last successful flush in one transaction. Returns true when
    /// the file holds every entry. On failure (disk full, read-only file) it leaves the file as it
    /// was and keeps the changes pending for the next call; the first failure of a run writes one
    /// error line, and the success that ends the run one ordinary line. When the file is no longer
    /// in place (see FileInPlace()) it first makes the folder, the lock and the file again and
    /// then writes every entry, pending or not, with one warning line; until that succeeds the
    /// flush fails as above. A store without a file (never opened) just marks its changes written
    /// and returns true; one whose Open() did not give Ok returns false.
    bool Flush();
    /// True when some write or delete has not reached the file yet.
    bool HasPendingChanges() const;

    /// Groups the writes of one action that must land whole (take from one balance and give to
    /// another; mark a claim and pay it). While one is open, Flush() writes nothing (it returns
    /// true only when nothing is pending); when the outermost one closes, one flush
    /// writes them all in a single transaction, so a kill at any point leaves the file with all of
    /// them or none. Closing while an exception unwinds writes nothing: the half-done action stays
    /// in memory only, like any change the owner has not flushed. Nest freely; main thread only.
    class Transaction {
      public:
        explicit Transaction(PrefsStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

      private:
        PrefsStore& m_store;
        int m_exceptions;
    };
    /// True while a Transaction is open.
    bool InTransaction() const { return m_transactionDepth > 0; }
    /// Flushes that failed in a row since the last one that succeeded.
    int FailedFlushes() const { return m_failedFlushes; }
    /// Why the last flush failed; empty after a success.
    const std::string& LastFlushError() const { return m_lastFlushError; }
    /// The error line Open() wrote when it did not give Ok; empty otherwise.
    const std::string& OpenError() const { return m_openError; }

    /// The file, once Open() gave Ok; empty otherwise.
    const std::filesystem::path& FilePath() const { return m_filePath; }
    /// False when the save file the store opened no longer sits at FilePath() (its folder was
    /// removed, or something else was put in its place): whatever is written goes nowhere until
    /// the next flush makes the file again. True for a store without a file.
    bool FileInPlace() const;

    /// Called after every flush that wrote changes into the file (a web page then copies the
    /// save folder to the browser's storage). Empty: nothing is called.
    void SetOnWritten(std::function<void()> onWritten) { m_onWritten = std::move(onWritten); }

  private:
    enum class Kind : uint8_t { Int, Float, String, Deleted };
    struct Entry {
        Kind kind = Kind::Deleted;
        bool dirty = false;
        int32_t number = 0;  ///< the integer, or the float's bit pattern
        std::string text;
    };
    /// Lets find() take a string_view, so a read allocates nothing.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    using EntryMap = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

    const Entry* Find(std::string_view key, Kind kind) const;
    /// The entry for `key`, made (as a deleted one) if missing.
    EntryMap::value_type& Slot(std::string_view key);
    void MarkDirty(EntryMap::value_type& slot);
    void Close();
    void CloseDatabase();

    /// Opens m_filePath; `loadEntries` reads its entries over the ones in memory.
    bool OpenDatabase(std::string& whyNotAStore, std::string& ioError, bool loadEntries = true);
    /// Takes the folder's lock; `error` says why not (another running copy, or the file).
    bool TakeLock(const std::filesystem::path& dataDir, std::string& error, bool& heldByAnother);
    /// Makes the folder, lock and file again after they went away, keeping every entry in memory
    /// and marking all of them for the next write.
    bool Reattach(std::string& error);
    void RememberFileIdentity();
    bool InitialiseSchema(std::string& error);
    bool LoadEntries(std::string& whyNotAStore, std::string& ioError);
    bool PrepareStatements(std::string& error);
    bool MoveAside(std::string& aside, std::string& error);
    bool WriteChanges(std::string& error);

    EntryMap m_entries;
    /// Entries changed since the last successful flush. Map nodes keep their address until erased,
    /// and nothing is erased while it is listed here.
    std::vector<EntryMap::value_type*> m_dirty;
    bool m_deleteAllPending = false;
    int m_transactionDepth = 0;
    bool m_flushDeferred = false;
    bool m_openFailed = false;
    int m_failedFlushes = 0;
    std::string m_lastFlushError;
    std::string m_openError;
    std::function<void()> m_onWritten;

    std::filesystem::path m_filePath;
    std::filesystem::path m_dataDir;
    /// The open file's identity, to tell it from whatever sits at its path now.
    std::uint64_t m_fileDevice = 0;
    std::uint64_t m_fileInode = 0;
    /// The file went away and could not be made again yet: flushes try until they can.
    bool m_detached = false;
    int m_lockFd = -1;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
};

/// The process-wide store that game code reads and writes. Until SetPrefs() installs one it is a
/// built-in store with no file, so modules can be tested without a save folder.
PrefsStore& Prefs();
/// Installs `store` as the current one (the caller keeps ownership and must uninstall it before
/// destroying it); nullptr goes back to the built-in store.
void SetPrefs(PrefsStore* store);

}  // namespace engine
