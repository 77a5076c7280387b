// An exchange of golden screws for tickets killed at every file operation it makes: the save then
// holds the balances from before it or after it, never tickets without their price or a price
// without its tickets.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <string>

#include "engine/prefs/prefs_store.hpp"
#include "game/profile/game_manager.hpp"
#include "game/store/store_button.hpp"
#include "tests/engine/prefs/crash_point.hpp"
#include "tests/engine/prefs/prefs_test_support.hpp"

namespace {

using game::GameManager;

constexpr int kStartScrews = 1000;
constexpr int kPrice = 100;
constexpr int kTickets = 5;

/// Exit code of a child whose exchange finished before the chosen operation came.
constexpr int kFinished = 0;

/// The child: one exchange on a fresh save, killed at file operation `operation` of it.
[[noreturn]] void RunExchange(const std::filesystem::path& dir, int operation) {
    crash_point::Install();
    engine::PrefsStore store;
    if (store.Open(dir) != engine::OpenResult::Ok) ::_exit(3);
    engine::SetPrefs(&store);
    GameManager::SetGoldenScrews(kStartScrews);
    GameManager::SetBlueCards(0);
    if (!store.Flush()) ::_exit(4);

    game::Store::StoreButton button;
    button.reward.isBlueTicketExchange = true;
    button.reward.blueTicketsToGive = kTickets;
    button.reward.goldScrewsRequiredForBlueTicketsExchange = kPrice;
    crash_point::g_operationsLeft = operation;
    crash_point::g_armed = true;
    button.ExchangeBlueTickets();
    crash_point::g_armed = false;
    // The exchange must have reached the file by the time it returns.
    ::_exit(store.HasPendingChanges() ? 5 : kFinished);
}

TEST(StoreExchangeKill, AKillAnywhereLeavesBothBalancesOrNeither) {
    bool sawBefore = false;
    bool sawAfter = false;
    bool finished = false;
    // Past the last operation of the exchange the child finishes by itself.
    for (int operation = 0; !finished && operation < 200; ++operation) {
        SCOPED_TRACE("killed at file operation " + std::to_string(operation));
        prefs_test::TempFolder folder;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) RunExchange(folder.Path(), operation);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (WIFEXITED(status)) {
            ASSERT_EQ(WEXITSTATUS(status), kFinished)
                << "3: open failed, 4: setup not flushed, 5: the exchange never reached the file";
            finished = true;
        } else {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        }

        prefs_test::RawDb raw(folder.Db());
        const int64_t screws = raw.Int("GoldenScrews").value_or(-1);
        const int64_t tickets = raw.Int("BlueCards").value_or(-1);
        const bool before = screws == kStartScrews && tickets == 0;
        const bool after = screws == kStartScrews - kPrice && tickets == kTickets;
        EXPECT_TRUE(before || after) << "stored " << screws << " golden screws and " << tickets
                                     << " blue tickets";
        sawBefore = sawBefore || before;
        sawAfter = sawAfter || after;
    }
    EXPECT_TRUE(finished) << "the exchange never ran to its end";
    EXPECT_TRUE(sawBefore && sawAfter) << "the kills must land both before and after the commit";
}

}  // namespace
