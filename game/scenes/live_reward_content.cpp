/*
 * Checks designer-written reward objects and copies them into plain structs, stopping at the first
 * problem. The readers return text: empty means success, anything else is an error message.
 * ReadRewardEntry chains the small readers for keys, kind, amount and art name, while
 * ReadRewardRow makes its own key and icon checks. After an error the out struct may already hold
 * the fields read before it, so it is meaningful only when the returned text is empty.
 */
#include "game/scenes/live_reward_content.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/content/json_file.hpp"

namespace game {
namespace {

struct RewardName {
    const char* name;
    RewardType type;
};
// Both directions of the name lookup scan this table. A kind without a row here cannot be read
// from a file, and RewardTypeName gives "?" for it.
constexpr RewardName kRewardNames[] = {
    {"GoldScrew", RewardType::GoldScrew},   {"SilverTicket", RewardType::SilverTicket},
    {"BlueTicket", RewardType::BlueTicket}, {"BgScreen", RewardType::BgScreen},
    {"ScrewSkin", RewardType::ScrewSkin},   {"GiftBox1", RewardType::GiftBox1},
    {"GiftBox2", RewardType::GiftBox2},     {"NutSkin", RewardType::NutSkin},
    {"BoardSkin", RewardType::BoardSkin},
};

// Builds the dotted path used in errors: "rewards[2]" and "rewardData" give
// "rewards[2].rewardData", and an empty `where` gives the bare key.
std::string Joined(const std::string& where, const std::string& key) {
    return where.empty() ? key : where + "." + key;
}

}  // namespace

std::string DescribeJson(const nlohmann::json& v) {
    std::string text = v.dump();
    // The limit counts the dots too: a 41-byte text keeps 37 bytes and gains three dots, 40 in
    // all, while one of exactly 40 stays whole.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

std::optional<RewardType> RewardTypeNamed(const nlohmann::json& v) {
    for (const RewardName& r : kRewardNames) {
        // The type test comes first because get<std::string> throws on a number or an object. The
        // comparison is exact, so "goldscrew" names no kind.
        if (v.is_string() && v.get<std::string>() == r.name) return r.type;
    }
    return std::nullopt;
}

const char* RewardTypeName(RewardType type) {
    for (const RewardName& r : kRewardNames) {
        if (r.type == type) return r.name;
    }
    return "?";
}

std::string CheckObjectKeys(const nlohmann::json& data, std::initializer_list<const char*> keys,
                            const std::string& where) {
    if (!data.is_object()) {
        return (where.empty() ? std::string() : where + ": ") + "must be an object, got " +
               DescribeJson(data);
    }
    for (const auto& item : data.items()) {
        // A named reference, not a structured binding: clang before 16 cannot capture those.
        const std::string& key = item.key();
        if (key == "_comment") continue;
        // Unknown keys are looked for before missing ones, so a misspelled key is reported under
        // the spelling the designer wrote.
        if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; })) {
            return Joined(where, key) + ": unknown entry";
        }
    }
    // Once this loop passes, callers can read each of `keys` with at() without a missing-key
    // exception.
    for (const char* key : keys) {
        if (!data.contains(key)) return Joined(where, key) + ": missing";
    }
    return {};
}

std::string ReadWholeNumber(const nlohmann::json& data, const std::string& key, int low, int high,
                            int& out, const std::string& where) {
    const std::string at = Joined(where, key);
    if (!data.contains(key)) return at + ": missing";
    const nlohmann::json& v = data.at(key);
    const std::optional<std::int64_t> n = engine::JsonWholeNumber(v);
    // The bounds are compared in 64 bits, before the cast below, so a huge number is refused
    // rather than wrapped into range. `out` keeps its old value on failure.
    if (!n || *n < low || *n > high) {
        return at + ": must be a whole number from " + std::to_string(low) + " to " +
               std::to_string(high) + ", got " + DescribeJson(v);
    }
    out = static_cast<int>(*n);
    return {};
}

std::string ReadArtName(const nlohmann::json& data, const std::string& key, std::string& out,
                        const std::string& where,
                        const std::function<bool(const std::string&)>& artExists) {
    const std::string at = Joined(where, key);
    if (!data.contains(key)) return at + ": missing";
    const nlohmann::json& v = data.at(key);
    if (!v.is_string() || v.get<std::string>().empty()) {
        return at + ": must be an art name, got " + DescribeJson(v);
    }
    // Written before the art check, so `out` holds the rejected name when that check fails.
    out = v.get<std::string>();
    if (artExists && !artExists(out)) return at + ": no art named \"" + out + "\"";
    return {};
}

std::string ReadRewardType(const nlohmann::json& v, const std::string& at,
                           std::initializer_list<RewardType> granted, RewardType& out) {
    const auto* found = std::find_if(
        std::begin(kRewardNames), std::end(kRewardNames),
        [&](const RewardName& r) { return v.is_string() && v.get<std::string>() == r.name; });
    // The end test must come first, since the end of the table has no type to read. A real kind
    // that is not in `granted` fails just like a misspelled one.
    const bool allowed = found != std::end(kRewardNames) &&
                         std::find(granted.begin(), granted.end(), found->type) != granted.end();
    if (!allowed) {
        std::string names;
        for (RewardType t : granted)
            names += (names.empty() ? "" : ", ") + std::string(RewardTypeName(t));
        return at + ": must be one of " + names + ", got " + DescribeJson(v);
    }
    out = found->type;
    return {};
}

std::string ReadRewardEntry(const nlohmann::json& v, const std::string& at,
                            std::initializer_list<RewardType> granted, RewardEntryContent& out,
                            const std::function<bool(const std::string&)>& artExists) {
    if (std::string e = CheckObjectKeys(v, {"Type", "rewardAmount", "rewardSprite"}, at);
        !e.empty()) {
        return e;
    }
    // The kind is read before the amount because the amount's lower bound depends on it.
    if (std::string e = ReadRewardType(v.at("Type"), at + ".Type", granted, out.Type); !e.empty()) {
        return e;
    }
    // With an amount of 0, a "NutSkin" passes, while a "GoldScrew" fails with "must be a whole
    // number from 1 to 100000, got 0".
    const bool currency = out.Type == RewardType::GoldScrew ||
                          out.Type == RewardType::SilverTicket ||
                          out.Type == RewardType::BlueTicket;
    // Granted amounts are doubled by the calendar: the bound keeps that inside a balance.
    if (std::string e =
            ReadWholeNumber(v, "rewardAmount", currency ? 1 : 0, 100000, out.rewardAmount, at);
        !e.empty()) {
        return e;
    }
    return ReadArtName(v, "rewardSprite", out.rewardSprite, at, artExists);
}

std::string ReadRewardRow(const nlohmann::json& v, const std::string& at, int mostAmount,
                          RewardRowContent& out,
                          const std::function<bool(const std::string&)>& artExists) {
    if (!v.is_object()) return at + ": must be an object, got " + DescribeJson(v);
    // Unlike CheckObjectKeys, this scan makes no exception for "_comment", so a row carrying one
    // is refused.
    for (const auto& item : v.items()) {
        const std::string& key = item.key();
        if (key != "rewardType" && key != "rewardAmount" && key != "rewardIcon") {
            return at + "." + key + ": unknown entry";
        }
    }
    if (!v.contains("rewardType")) return at + ".rewardType: missing";
    const std::optional<RewardType> type = RewardTypeNamed(v.at("rewardType"));
    if (!type) {
        return at + ".rewardType: must be a reward type name, got " +
               DescribeJson(v.at("rewardType"));
    }
    out.rewardType = *type;
    if (std::string e = ReadWholeNumber(v, "rewardAmount", 0, mostAmount, out.rewardAmount, at);
        !e.empty()) {
        return e;
    }
    const bool currency = out.rewardType == RewardType::GoldScrew ||
                          out.rewardType == RewardType::SilverTicket ||
                          out.rewardType == RewardType::BlueTicket;
    // The range check above lets 0 through for any kind, so currencies need this second test: 0 of
    // "ScrewSkin" is accepted, 0 of "SilverTicket" is not.
    if (currency && out.rewardAmount < 1) return at + ".rewardAmount: a currency needs at least 1";
    if (!v.contains("rewardIcon")) return at + ".rewardIcon: missing";
    const nlohmann::json& icon = v.at("rewardIcon");
    if (!icon.is_string() || icon.get<std::string>().empty()) {
        return at + ".rewardIcon: must be an art name, got " + DescribeJson(icon);
    }
    out.rewardIcon = icon.get<std::string>();
    if (artExists && !artExists(out.rewardIcon)) {
        return at + ".rewardIcon: no art named \"" + out.rewardIcon + "\"";
    }
    return {};
}

}  // namespace game
