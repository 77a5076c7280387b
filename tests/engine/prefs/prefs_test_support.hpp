#pragma once
// Helpers shared by the preference store tests: a private folder per test, a second, raw SQLite
// connection to look at what really is in the file, and capture of error lines.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.hpp"

namespace prefs_test {

namespace fs = std::filesystem;

/// A folder of its own for the running test (name and process id), removed afterwards.
class TempFolder {
  public:
    TempFolder() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("plankfall-prefs-") + info->test_suite_name() + "-" +
                           info->name() + "-" + std::to_string(::getpid());
        std::replace(name.begin(), name.end(), '/', '_');
        m_path = fs::path(testing::TempDir()) / name;
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& Path() const { return m_path; }
    fs::path Db() const { return m_path / "prefs.db"; }

  private:
    fs::path m_path;
};

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// Files in `dir` whose name starts with `prefix`, sorted.
inline std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& item : fs::directory_iterator(dir)) {
        if (item.path().filename().string().rfind(prefix, 0) == 0) found.push_back(item.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

/// One row of the store's table as the file holds it.
struct RawRow {
    int kind = -1;
    int type = SQLITE_NULL;  ///< SQLite's storage class of `value`
    int64_t number = 0;
    std::string text;
};

/// A connection of its own to a database file, beside (not through) the store.
class RawDb {
  public:
    explicit RawDb(const fs::path& file, bool create = false) {
        const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
        if (sqlite3_open_v2(file.c_str(), &m_db, flags, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(m_db);
        }
        sqlite3_busy_timeout(m_db, 2000);
    }
    ~RawDb() { sqlite3_close_v2(m_db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    sqlite3* Get() const { return m_db; }

    void Exec(const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << (message ? message : "?");
        }
        sqlite3_free(message);
    }

    std::optional<RawRow> Row(const std::string& key) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(m_db, "SELECT kind, value FROM prefs WHERE key = ?1", -1, &stmt,
                           nullptr);
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        std::optional<RawRow> row;
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            row = RawRow{sqlite3_column_int(stmt, 0), sqlite3_column_type(stmt, 1),
                         sqlite3_column_int64(stmt, 1), ""};
            if (const auto* text = sqlite3_column_text(stmt, 1)) {
                row->text.assign(reinterpret_cast<const char*>(text),
                                 static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1)));
            }
        } else if (rc != SQLITE_DONE) {
            ADD_FAILURE() << "reading " << key << ": " << sqlite3_errmsg(m_db);
        }
        sqlite3_finalize(stmt);
        return row;
    }

    /// The integer under `key` in the file, or nothing when the file has no such row.
    std::optional<int64_t> Int(const std::string& key) {
        auto row = Row(key);
        return row ? std::optional<int64_t>(row->number) : std::nullopt;
    }

    /// The first value of a one-column query, as text.
    std::string Scalar(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        std::string result = "<error>";
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(stmt, 0);
            result = text ? reinterpret_cast<const char*>(text) : "<null>";
        }
        sqlite3_finalize(stmt);
        return result;
    }

  private:
    sqlite3* m_db = nullptr;
};

/// Keeps the log quiet and empty for the test, so that expected error lines can be counted.
class LogCapture {
  public:
    LogCapture() {
        engine::LogSink::Clear();
        engine::LogSink::SetEcho(false);
    }
    ~LogCapture() {
        engine::LogSink::SetEcho(true);
        engine::LogSink::Clear();
    }
    static std::vector<std::string> Errors() {
        std::vector<std::string> errors;
        for (const auto& line : engine::LogSink::Lines()) {
            if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
        }
        return errors;
    }
};

/// Makes every write that would grow a file fail, as a full disk does. This holds for root too,
/// where taking write permission away would not.
class DiskFull {
  public:
    DiskFull() {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = 0;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        // Past the limit the kernel also sends SIGXFSZ, which would end the process.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~DiskFull() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

  private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

}  // namespace prefs_test
