#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <cerrno>
#include <cstdlib>
#include <csignal>
#include <cstdint>
#include <random>
#include <string>

#include "engine/prefs/prefs_store.hpp"
#include "tests/engine/prefs/crash_point.hpp"
#include "tests/engine/prefs/prefs_test_support.hpp"

namespace {

using prefs_test::LogCapture;
using prefs_test::RawDb;
using prefs_test::TempFolder;

/// Written in the same flush as the counter, long enough to spread each flush over several pages.
std::string Mirror(int32_t counter) {
    std::string text;
    while (text.size() < 6000) text += std::to_string(counter) + ";";
    return text;
}


/// Where one writer dies: after `flushes` completed flushes, at file operation `operation` of
/// the next one, or right after that flush commits when it has fewer operations.
struct CrashPoint {
    int flushes;
    int operation;
};

/// Sent instead of a report when the writer kills itself after a flush committed: the file then
/// holds that flush although it was never reported.
constexpr int32_t kCommittedUnreported = -1;

/// The child: carries on from the stored counter, and after every completed flush reports the
/// value it flushed; dies where `crash` says.
[[noreturn]] void RunWriter(const std::filesystem::path& dir, int reportFd, CrashPoint crash) {
    crash_point::Install();
    engine::PrefsStore store;
    if (store.Open(dir) != engine::OpenResult::Ok) ::_exit(3);
    int32_t counter = store.GetInt("counter");
    for (int flush = 0;; ++flush) {
        ++counter;
        store.SetInt("counter", counter);
        store.SetString("mirror", Mirror(counter));
        const bool last = flush == crash.flushes;
        crash_point::g_armed = last;
        crash_point::g_operationsLeft = crash.operation;
        if (!store.Flush()) ::_exit(4);
        if (last) {
            const int32_t marker = kCommittedUnreported;
            if (::write(reportFd, &marker, sizeof marker) != sizeof marker) ::_exit(5);
            ::kill(::getpid(), SIGKILL);
        }
        if (::write(reportFd, &counter, sizeof counter) != sizeof counter) ::_exit(5);
    }
}

/// The seed comes from PLANKFALL_TEST_SEED when set, so a failing run can be repeated exactly.
unsigned TestSeed() {
    if (const char* text = std::getenv("PLANKFALL_TEST_SEED"); text && *text) {
        return static_cast<unsigned>(std::strtoul(text, nullptr, 10));
    }
    return std::random_device{}();
}

TEST(PrefsCrash, KilledWriterLeavesTheLastCompletedFlush) {
    TempFolder folder;
    LogCapture log;
    const unsigned seed = TestSeed();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (repeat with PLANKFALL_TEST_SEED=" +
                 std::to_string(seed) + ")");
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> flushesBefore(0, 6);
    // A flush here takes about ten operations (journal frames, their sync); the range runs a
    // little past its end, so that some kills land just after the commit.
    std::uniform_int_distribution<int> operation(0, 12);

    int32_t lastReported = 0;
    for (int round = 0; round < 30; ++round) {
        const CrashPoint crash{flushesBefore(random), operation(random)};
        SCOPED_TRACE("round " + std::to_string(round) + ": killed in flush " +
                     std::to_string(crash.flushes + 1) + " at operation " +
                     std::to_string(crash.operation));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            RunWriter(folder.Path(), fds[1], crash);
        }
        ::close(fds[1]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself with exit code " << WEXITSTATUS(status)
            << " (3: open refused or failed, 4: flush failed)";

        // Every report was sent after its flush had completed.
        const int32_t before = lastReported;
        bool committedUnreported = false;
        int32_t value = 0;
        ssize_t got;
        while ((got = ::read(fds[0], &value, sizeof value)) == sizeof value) {
            if (value == kCommittedUnreported) {
                committedUnreported = true;
                continue;
            }
            EXPECT_FALSE(committedUnreported) << "a report after the last flush";
            EXPECT_EQ(value, lastReported + 1);
            lastReported = value;
        }
        EXPECT_EQ(got, 0);
        ::close(fds[0]);
        // Where the kill lands no longer depends on the machine: every flush before it completes.
        EXPECT_EQ(lastReported - before, crash.flushes);

        if (!std::filesystem::exists(folder.Db())) {
            EXPECT_EQ(lastReported, 0);
            continue;
        }
        RawDb raw(folder.Db());
        ASSERT_EQ(raw.Scalar("PRAGMA integrity_check"), "ok");
        if (raw.Scalar("SELECT count(*) FROM sqlite_schema WHERE name = 'prefs'") != "1") {
            EXPECT_EQ(lastReported, 0) << "the table must exist once a flush completed";
            continue;
        }
        const int64_t stored = raw.Int("counter").value_or(0);
        // A kill inside the last flush may come before or after its commit.
        EXPECT_GE(stored, lastReported);
        EXPECT_LE(stored, lastReported + 1);
        if (committedUnreported) {
            EXPECT_EQ(stored, lastReported + 1) << "the flush completed before the kill";
        }
        if (stored > 0) {
            ASSERT_TRUE(raw.Row("mirror"));
            const std::string mirror = raw.Row("mirror")->text;
            EXPECT_TRUE(mirror == Mirror(static_cast<int32_t>(stored)))
                << "counter " << stored << " and mirror " << mirror.substr(0, 12)
                << "... must come from the same flush";
        }
        // The next writer goes on from what is stored, so the reports stay consecutive.
        lastReported = static_cast<int32_t>(stored);
    }
}

}  // namespace
