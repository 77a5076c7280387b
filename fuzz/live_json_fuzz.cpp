// The designer files of the live features and the level plan: daily reward, lucky spin, master
// pass, races, trophy league, monthly challenge and the generator's plan. Every reader gets the
// same document.
#include <cmath>
#include "fuzz_json_input.hpp"
#include "game/live/lucky_spin_manager.hpp"
#include "game/scenes/daily_reward_builder.hpp"
#include "game/scenes/level_generator.hpp"
#include "game/scenes/lucky_spin_builder.hpp"
#include "game/scenes/master_pass_builder.hpp"
#include "game/scenes/monthly_challenge_builder.hpp"
#include "game/scenes/race_builder.hpp"
#include "game/scenes/trophy_league_builder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<nlohmann::json> doc = fuzz::ReadInput(data, size, "feature.json");
    if (!doc) return 0;
    std::string error;
    for (auto art : {fuzz::AnyArt, fuzz::NoArt}) {
        error.clear();
        const auto daily = game::ParseDailyRewardContent(*doc, "daily_reward.json", error, art);
        fuzz::ExpectReason(daily.has_value(), error);
        // The calendar lays out its tiles for this many days and no more.
        if (daily && (std::ssize(daily->days) < game::kMinRewardDays ||
                      std::ssize(daily->days) > game::kMaxRewardDays))
            std::abort();
        error.clear();
        const auto spin = game::ParseLuckySpinContent(*doc, "lucky_spin.json", error, art);
        fuzz::ExpectReason(spin.has_value(), error);
        // The wheel has a prize for each of its kinds of sector, each one or two rewards, and
        // turns for a finite time.
        if (spin) {
            if (std::ssize(spin->rewards) != game::LuckySpinManager::kRewardCount ||
                !std::isfinite(spin->timeToRotateWheel) || !std::isfinite(spin->wheelSpeed))
                std::abort();
            for (const auto& sector : spin->rewards)
                if (sector.empty() || sector.size() > 2) std::abort();
        }
        error.clear();
        fuzz::ExpectReason(
            game::ParseMasterPassContent(*doc, "master_pass.json", error, art).has_value(), error);
    }
    error.clear();
    fuzz::ExpectReason(game::ParseRaceContent(*doc, "races.json", error).has_value(), error);
    error.clear();
    fuzz::ExpectReason(game::ParseTrophyLeagueContent(*doc, "trophy_league.json", error).has_value(),
                       error);
    error.clear();
    fuzz::ExpectReason(
        game::ParseMonthlyChallengeContent(*doc, "monthly_challenge.json", error).has_value(), error);
    error.clear();
    fuzz::ExpectReason(game::ParseGeneratorPlan(*doc, error).has_value(), error);
    return 0;
}
