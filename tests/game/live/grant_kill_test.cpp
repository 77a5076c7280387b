// The real program repeats the actions that take from one balance and give to another or mark a
// claim and pay it (ticket exchanges, master pass claims and its bank, the daily reward, the
// prize wheel) and is killed with SIGKILL at seeded random moments. A run to the end records,
// after each action, the balances and claim flags it leaves: the action log. After every kill
// the save must hold exactly the state after the last action the killed run reported, or after
// the one it was doing: never a claim without its reward, a price without its goods, or an
// action the player saw that the save then forgets.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/prefs/prefs_test_support.hpp"
#include "tests/support/program_run.hpp"

namespace {

namespace fs = std::filesystem;
using program_test::ProgramRun;

constexpr int kPassTiers = 16;
constexpr int kCalendarDays = 12;
constexpr int kRounds = 4;
/// Kills in a ctest run; PLANKFALL_KILLS asks for another number (a longer hunt).
int Kills() {
    const char* asked = std::getenv("PLANKFALL_KILLS");
    return asked && std::atoi(asked) > 0 ? std::atoi(asked) : 24;
}
// Offline: no banner comes up over the buttons the script presses.
constexpr const char* kArgs = "--scene MainMenu --offline --seed 5 --now '2026-11-02 09:00:00'";

/// How a key's stored value is compared: balances by value (absent is 0), claim flags by
/// whether they say "claimed" (the refreshes move locked tiers to claimable without a write).
enum class Kind { Balance, PassClaim, DayClaim, Text };

struct Tracked {
    std::string key;
    Kind kind;
};

std::vector<Tracked> TrackedKeys() {
    std::vector<Tracked> keys;
    for (const char* k :
         {"GoldenScrews", "SilverCards", "BlueCards", "SpinnerLevelsCompleted",
          "CharacterSkinUnlock", "BgSkinUnlock", "NutSkinUnlock", "BoardSkinUnlock"}) {
        keys.push_back({k, Kind::Balance});
    }
    for (int i = 0; i < kPassTiers; ++i) {
        keys.push_back({"MasterPassRewardFree" + std::to_string(i), Kind::PassClaim});
        keys.push_back({"MasterPassRewardPaid" + std::to_string(i), Kind::PassClaim});
    }
    keys.push_back({"BankRewardClaimed", Kind::DayClaim});
    for (int d = 1; d <= kCalendarDays; ++d) {
        keys.push_back({"DailyRewardDay" + std::to_string(d), Kind::DayClaim});
    }
    keys.push_back({"LastTimeClaim", Kind::Text});
    return keys;
}

/// One state: the normalised value of every tracked key, in TrackedKeys() order.
using State = std::vector<std::string>;

std::string Normal(Kind kind, const std::string& json) {
    switch (kind) {
        case Kind::Balance:
            return json == "null" ? "0" : json;
        case Kind::PassClaim:
            return json == "2" ? "claimed" : "-";
        case Kind::DayClaim:
            return json == "1" ? "claimed" : "-";
        case Kind::Text:
            return json;
    }
    return json;
}

std::string Describe(const State& s) {
    const std::vector<Tracked> keys = TrackedKeys();
    std::string text;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == "0" || s[i] == "-" || s[i] == "null") continue;
        text += keys[i].key + "=" + s[i] + " ";
    }
    return text;
}

/// Script lines that print every tracked key.
std::string PrintState() {
    std::string lines;
    for (const Tracked& t : TrackedKeys()) lines += "print pref:" + t.key + "\n";
    return lines;
}

/// The complete states a run printed, in order (a state cut off by the kill is left out).
std::vector<State> PrintedStates(const std::string& out) {
    const std::vector<Tracked> keys = TrackedKeys();
    std::vector<State> states;
    State current;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string prefix = "pref:" + keys[current.size()].key + " = ";
        if (line.rfind(prefix, 0) != 0) continue;
        current.push_back(Normal(keys[current.size()].kind, line.substr(prefix.size())));
        if (current.size() == keys.size()) {
            states.push_back(current);
            current.clear();
        }
    }
    return states;
}

/// What the save file holds, normalised as the printed states are.
State StoredState(const fs::path& db) {
    prefs_test::RawDb raw(db);
    State s;
    for (const Tracked& t : TrackedKeys()) {
        const std::optional<prefs_test::RawRow> row = raw.Row(t.key);
        std::string json = "null";
        if (row && row->type == SQLITE_TEXT) {
            json = "\"" + row->text + "\"";
        } else if (row) {
            json = std::to_string(row->number);
        }
        s.push_back(Normal(t.kind, json));
    }
    return s;
}

/// One action of the log, and the keys it may change.
struct Action {
    std::string name;
    std::string lines;
};

/// The repeated actions. Each ends with the state printed, and every action reaches the save
/// by itself; the steps between actions that write (test setup) end with a flush of their own,
/// as the window losing focus would.
std::vector<Action> Actions() {
    std::vector<Action> actions;
    const std::string closePass = "click-if MasterPass/masterPassPanelCloseBtn\n";
    for (int round = 0; round < kRounds; ++round) {
        const std::string r = std::to_string(round);
        actions.push_back({"blue exchange " + r,
                           "click MainMenuManager/screwTStore\n"
                           "click MainMenuManager/blueTicketExchange0/exchangeBtn\n"});
        actions.push_back({"silver exchange " + r,
                           "click MainMenuManager/silverSection\n"
                           "wait 0.4\n"
                           "click MainMenuManager/silverTicketExchange0/exchangeBtn\n"
                           "click MainMenuManager/currencyStoreClose\n"});
        // Claims pressed one after another while the earlier ones still fly. The pass opens
        // on the first tier waiting for its claim, so it is opened again for each tier.
        for (int tier = 4 * round; tier < 4 * round + 4; ++tier) {
            const std::string view = "MasterPass/MasterPassElements" + std::to_string(tier);
            actions.push_back(
                {"pass free " + std::to_string(tier), closePass +
                                                          "click MainMenuManager/masterPass\n"
                                                          "click " +
                                                          view + "/freeClaimBtn\n"});
            actions.push_back(
                {"pass paid " + std::to_string(tier), "click " + view + "/paidClaimBtn\n"});
        }
        if (round == kRounds - 1) {
            actions.push_back({"pass bank", "click MasterPass/bonusBankClaimBtn\n"});
        }
        actions.push_back({"pass close " + r, "wait 1\n" + closePass});
        actions.push_back({"daily reward " + r,
                           "clock +86400\n"
                           "load MainMenu\n"
                           "wait 0.6\n" +
                               closePass +
                               "click MainMenuManager/dailyReward\n"
                               "click DailyReward/claimBtn\n"});
        actions.push_back({"earn a spin " + r,
                           "click DailyReward/closeBtn\n"
                           "pref int SpinnerLevelsCompleted 10\n"
                           "pref flush\n"
                           "load MainMenu\n"
                           "wait 0.6\n" +
                               closePass});
        actions.push_back({"spin " + r,
                           "click MainMenuManager/spinner\n"
                           "click LuckySpinManager/spinBtn\n"});
        actions.push_back({"spin shown " + r,
                           "wait 5.5\n"
                           "click LuckySpinManager/congrtClaim\n"
                           "wait 0.6\n"
                           "click LuckySpinManager/closeBtn\n"});
    }
    return actions;
}

std::string Script() {
    std::string script = PrintState();
    for (const Action& a : Actions()) script += a.lines + PrintState();
    return script + "quit\n";
}

/// The save every run starts from: far enough into the game for every feature, a season's
/// sticks beyond every tier, and golden screws for the exchanges.
void MakeStartingSave(const fs::path& folder, const fs::path& data) {
    const ProgramRun setup = program_test::Run(folder, data, kArgs,
                                               "pref int NormalLevelNumber 20\n"
                                               "pref int Sticks 5000\n"
                                               "pref int GoldenScrews 2000\n"
                                               "pref flush\n"
                                               "quit\n");
    ASSERT_EQ(setup.code, 0) << setup.out;
}

TEST(GrantKill, EveryKillLeavesTheStateOfAnActionBoundaryAndNeverLosesOneReported) {
    prefs_test::TempFolder folder;
    const fs::path start = folder.Path() / "start";
    MakeStartingSave(folder.Path(), start);
    if (HasFatalFailure()) return;

    // The action log: the program run to the end, the state after each action.
    const fs::path full = folder.Path() / "full";
    fs::copy(start, full, fs::copy_options::recursive);
    const std::string script = Script();
    const ProgramRun reference = program_test::Run(folder.Path(), full, kArgs, script);
    ASSERT_EQ(reference.code, 0) << reference.out;
    const std::vector<Action> actions = Actions();
    const std::vector<State> log = PrintedStates(reference.out);
    ASSERT_EQ(log.size(), actions.size() + 1) << reference.out;
    EXPECT_EQ(StoredState(full / "prefs.db"), log.back()) << "the finished run's save";
    // Every action of the log changed what it is for: a claim flag with a balance, a price
    // with the goods it bought.
    for (std::size_t i = 1; i < log.size(); ++i) {
        const std::string& name = actions[i - 1].name;
        if (name.find("close") != std::string::npos || name.find("shown") != std::string::npos) {
            EXPECT_EQ(log[i], log[i - 1]) << name << " changed the save";
            continue;
        }
        int changed = 0;
        for (std::size_t k = 0; k < log[i].size(); ++k) changed += log[i][k] != log[i - 1][k];
        EXPECT_GE(changed, name.find("earn") != std::string::npos ? 1 : 2)
            << name << ": " << Describe(log[i - 1]) << "-> " << Describe(log[i]);
    }

    // The kills: seeded moments spread over the whole run.
    std::mt19937 random(20270105);
    std::uniform_real_distribution<double> moment(0.2, reference.seconds);
    int consistent = 0;
    std::map<std::size_t, int> landedAt;
    const int kills = Kills();
    for (int kill = 0; kill < kills; ++kill) {
        const fs::path data = folder.Path() / ("kill" + std::to_string(kill));
        fs::copy(start, data, fs::copy_options::recursive);
        const double at = moment(random);
        const ProgramRun killed = program_test::Run(folder.Path(), data, kArgs, script, at);
        const std::vector<State> seen = PrintedStates(killed.out);
        ASSERT_LE(seen.size(), log.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            ASSERT_EQ(seen[i], log[i]) << "the killed run went another way at state " << i;
        }
        const State stored = StoredState(data / "prefs.db");
        // The state of the last action reported, or of the one after it (done, not yet shown).
        const std::size_t m = seen.empty() ? 0 : seen.size() - 1;
        const bool here = stored == log[m];
        const bool next = m + 1 < log.size() && stored == log[m + 1];
        // Before the first report the save is still the starting one.
        EXPECT_TRUE(here || next) << "killed after " << at << " s, after '"
                                  << (m > 0 ? actions[m - 1].name : "start") << "'; the save holds "
                                  << Describe(stored) << "\nlast reported " << Describe(log[m])
                                  << (m + 1 < log.size() ? "\nnext " + Describe(log[m + 1]) : "");
        if (here || next) {
            ++consistent;
            ++landedAt[here ? m : m + 1];
        }
        fs::remove_all(data);
    }
    RecordProperty("kills_consistent", consistent);
    std::cout << "[ GrantKill ] " << consistent << " of " << kills
              << " kills left a consistent save, at " << landedAt.size()
              << " different action boundaries\n";
    EXPECT_GE(landedAt.size(), 4u) << "the kills bunched up; they must spread over the run";
}

}  // namespace
