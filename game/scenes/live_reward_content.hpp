#pragma once
// Reading the rewards of the menu's reward calendar and prize wheel from their designer files:
// one reward is {"Type": kind name, "rewardAmount": whole number, "rewardSprite": art name}.

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "game/profile/reward_type.hpp"

namespace game {

struct RewardEntryContent {
    RewardType Type = RewardType::GoldScrew;
    int rewardAmount = 0;
    /// An art name.
    std::string rewardSprite;
};

/// Checks the object at `at` (which names it in the error) and reads it into `out`. Only the
/// kinds in `granted` are accepted; a currency needs an amount of at least 1. Art names are
/// checked with `artExists` when it is given. Returns the error, or empty.
std::string ReadRewardEntry(const nlohmann::json& v, const std::string& at,
                            std::initializer_list<RewardType> granted, RewardEntryContent& out,
                            const std::function<bool(const std::string&)>& artExists = {});

/// A reward row of the level end's chest, the master pass's tiers and the race's prizes:
/// {"rewardType": kind name, "rewardAmount": whole number, "rewardIcon": art name}.
struct RewardRowContent {
    RewardType rewardType = RewardType::GoldScrew;
    int rewardAmount = 0;
    /// An art name.
    std::string rewardIcon;
};

/// Checks the reward row at `at` (which names it in the error) and reads it into `out`: its
/// three keys only, any kind, an amount from 0 to `mostAmount` and at least 1 for a currency,
/// an art name (checked with `artExists` when it is given). Returns the error, or empty.
std::string ReadRewardRow(const nlohmann::json& v, const std::string& at, int mostAmount,
                          RewardRowContent& out,
                          const std::function<bool(const std::string&)>& artExists = {});

/// The kind `v` names as designers write it ("GoldScrew"), if it names one.
std::optional<RewardType> RewardTypeNamed(const nlohmann::json& v);
/// The kind's name as designers write it ("GoldScrew").
const char* RewardTypeName(RewardType type);
/// The kind named `name` in `v`, or an error text naming `at` and the accepted kinds.
std::string ReadRewardType(const nlohmann::json& v, const std::string& at,
                           std::initializer_list<RewardType> granted, RewardType& out);
/// A whole number from `low` to `high` at `key` of `data`, or the error.
std::string ReadWholeNumber(const nlohmann::json& data, const std::string& key, int low, int high,
                            int& out, const std::string& where = {});
/// An art name (a non-empty text) at `key` of `data`, or the error.
std::string ReadArtName(const nlohmann::json& data, const std::string& key, std::string& out,
                        const std::string& where,
                        const std::function<bool(const std::string&)>& artExists);
/// The first key of the object `data` outside `keys` ("_comment" aside), or the first of `keys`
/// missing, as an error naming `where`.
std::string CheckObjectKeys(const nlohmann::json& data, std::initializer_list<const char*> keys,
                            const std::string& where = {});
/// A value's JSON, shortened for a message.
std::string DescribeJson(const nlohmann::json& v);

}  // namespace game
