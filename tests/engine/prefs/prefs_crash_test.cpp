#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <random>
#include <string>
#include <thread>

#include "engine/prefs/prefs_store.hpp"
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

/// The child: carries on from the stored counter, and after every completed flush reports the
/// value it flushed. Runs until it is killed.
[[noreturn]] void RunWriter(const std::filesystem::path& dir, int reportFd) {
    engine::PrefsStore store;
    if (store.Open(dir) != engine::OpenResult::Ok) ::_exit(3);
    int32_t counter = store.GetInt("counter");
    for (;;) {
        ++counter;
        store.SetInt("counter", counter);
        store.SetString("mirror", Mirror(counter));
        if (!store.Flush()) ::_exit(4);
        if (::write(reportFd, &counter, sizeof counter) != sizeof counter) ::_exit(5);
    }
}

TEST(PrefsCrash, KilledWriterLeavesTheLastCompletedFlush) {
    TempFolder folder;
    LogCapture log;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfterMicroseconds(0, 20000);

    int32_t lastReported = 0;
    int roundsWithFlushes = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            RunWriter(folder.Path(), fds[1]);
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself with exit code " << WEXITSTATUS(status)
            << " (3: open refused or failed, 4: flush failed)";

        // Every report was sent after its flush had completed.
        const int32_t before = lastReported;
        int32_t value = 0;
        ssize_t got;
        while ((got = ::read(fds[0], &value, sizeof value)) == sizeof value) {
            EXPECT_EQ(value, lastReported + 1);
            lastReported = value;
        }
        EXPECT_EQ(got, 0);
        ::close(fds[0]);
        roundsWithFlushes += lastReported > before ? 1 : 0;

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
        // The kill may come after a commit but before its report, so one more is allowed.
        EXPECT_GE(stored, lastReported);
        EXPECT_LE(stored, lastReported + 1);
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
    EXPECT_GT(roundsWithFlushes, 0) << "no writer ever completed a flush before its kill";
}

}  // namespace
