/*
 * Registers one script command that fills the menu's feature lookups with small fake managers. The
 * command parses its arguments, creates or updates the fake held in a static store, then installs
 * a lookup returning a raw pointer to it. The store owns the fakes, so they must outlive those
 * lookups. The result is empty on success and the usage line for bad arguments.
 */
#include "game/menu/menu_script_commands.hpp"

#include <memory>
#include <string>

#include "engine/automation/script_driver.hpp"
#include "engine/core/log.hpp"
#include "game/menu/menu_features.hpp"

namespace game {
namespace {

struct StandInRace : RaceManagerApi {
    int requirement = 0;
    RaceType type = RaceType::Balloon;
    int unlockAfterLevel() const override { return requirement; }
    void EnableRacePanels(bool enable) override {
        if (enable) engine::Log("stand-in-race-opened");
    }
    RaceType GetRaceType() override { return type; }
    bool IsRaceFinished() override { return false; }
    bool isRaceFailed() override { return false; }
};

struct StandInPass : MasterPassApi {
    int requirement = 0;
    int requiredLevelTounlock() const override { return requirement; }
    void EnableMasterPassPanel(bool enable, bool) override {
        if (enable) engine::Log("stand-in-pass-opened");
    }
};

struct StandInLeague : TrophyLeagueApi {
    int requirement = 0;
    int requiredLevelToUnlock() const override { return requirement; }
    void LeagueMenuBtn() override { engine::Log("stand-in-league-opened"); }
    // Never joined, so whether the menu's league mark shows depends on the level requirement
    // alone.
    bool IsLeagueStarted() override { return false; }
};

struct StandIns {
    std::unique_ptr<StandInRace> race;
    std::unique_ptr<StandInPass> pass;
    std::unique_ptr<StandInLeague> league;
};

StandIns& Current() {
    static StandIns standIns;
    return standIns;
}

// Accepts a whole number from 0 to 100000: "12" gives 12, while "12x" stops after two of three
// characters and fails. std::stol throws on text without a number or on overflow, which the catch
// turns into false; out is written only on success.
bool ParseLevel(const std::string& text, int& out) {
    try {
        std::size_t used = 0;
        const long value = std::stol(text, &used);
        if (used != text.size() || value < 0 || value > 100000) return false;
        out = static_cast<int>(value);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

void RegisterMenuScriptCommands(engine::ScriptDriver& driver) {
    driver.AddCommand("feature-stand-in", [](const engine::ScriptDriver::Args& a) -> std::string {
        const char* usage = "feature-stand-in needs race|pass|league LEVEL [balloon|screw], or off";
        StandIns& s = Current();
        if (a.size() == 1 && a[0] == "off") {
            // The lookups go first, because they hold raw pointers to the objects that the reset
            // below destroys.
            MenuFeatures::SetRaceLookup({});
            MenuFeatures::SetMasterPassLookup({});
            MenuFeatures::SetTrophyLeagueLookup({});
            s = StandIns{};
            return {};
        }
        int level = 0;
        if (a.size() < 2 || a.size() > 3 || !ParseLevel(a[1], level)) return usage;
        if (a[0] == "race") {
            // An existing fake is reused, so pointers already handed out stay valid and an omitted
            // kind keeps the last one: "race 5 screw" followed by "race 8" is still a screw race.
            if (!s.race) s.race = std::make_unique<StandInRace>();
            s.race->requirement = level;
            if (a.size() == 3) {
                if (a[2] != "balloon" && a[2] != "screw") return usage;
                s.race->type = a[2] == "screw" ? RaceType::Screw : RaceType::Balloon;
            }
            MenuFeatures::SetRaceLookup([r = s.race.get()] { return r; });
            return {};
        }
        // Only a race takes a third word.
        if (a.size() != 2) return usage;
        if (a[0] == "pass") {
            if (!s.pass) s.pass = std::make_unique<StandInPass>();
            s.pass->requirement = level;
            MenuFeatures::SetMasterPassLookup([p = s.pass.get()] { return p; });
            return {};
        }
        if (a[0] == "league") {
            if (!s.league) s.league = std::make_unique<StandInLeague>();
            s.league->requirement = level;
            MenuFeatures::SetTrophyLeagueLookup([l = s.league.get()] { return l; });
            return {};
        }
        return usage;
    });
}

}  // namespace game
