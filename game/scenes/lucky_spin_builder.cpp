/*
 * Turns the prize wheel's designer file into a LuckySpinContent and then into scene objects wired
 * to a LuckySpinManager. Loading goes from the file through ParseLuckySpinContent to Read, and the
 * accepted result is kept in one static slot that LuckySpinSettings hands out. BuildLuckySpin
 * copies those settings to the manager, builds the hidden wheel panel and then attaches the badge
 * and count bar to the menu's spinner button. Prize order ties it all together: an index in the
 * file's list is the same index in the manager's rewards and in kRewardOfSector.
 */
#include "game/scenes/lucky_spin_builder.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.hpp"
#include "engine/content/json_file.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/sprite_library.hpp"
#include "game/live/lucky_spin_manager.hpp"
#include "game/menu/main_menu_manager.hpp"
#include "game/scenes/game_content.hpp"
#include "game/scenes/ui_widgets.hpp"

namespace game {

using namespace widgets;
using engine::RectTransform;
using engine::SceneObject;
using engine::Text;
using engine::Vec2;

namespace {

// Reference layout, canvas units (1080 x 1920).
constexpr Vec2 kPanelSize{980, 1460};
constexpr float kWheelSize = 800;
constexpr float kWheelY = 110;
/// Distance of a prize's picture from the wheel's centre (the art's sectors end at 370).
constexpr float kPrizeRadius = 250;
// The menu scene keeps its own constant of the same value for the spinner button's size. The badge
// offset below is worked out from this one, so the two must change together for the badge to stay
// on the corner.
constexpr float kFeatureSize = 176;
constexpr float kPi = 3.14159265358979f;

// Every kind the wheel can hand out; what a gift box would grant from it is not settled.
constexpr std::initializer_list<RewardType> kWheelKinds = {
    RewardType::GoldScrew, RewardType::SilverTicket, RewardType::BlueTicket, RewardType::BgScreen,
    RewardType::ScrewSkin, RewardType::NutSkin,      RewardType::BoardSkin};

// Reads a bounded decimal number; wheelSpeed goes through it as well as the time in seconds. `why`
// is added straight after the range, so it brings its own leading space: a time of 40 gives
// "timeToRotateWheel: must be a number from 0.5 to 30.0 seconds, got 40".
std::string ReadSeconds(const nlohmann::json& data, const char* key, float low, float high,
                        float& out, const char* why) {
    if (!data.contains(key)) return std::string(key) + ": missing";
    const std::optional<float> v = engine::JsonFloat(data.at(key));
    if (!v || *v < low || *v > high) {
        return std::string(key) + ": must be a number from " + DescribeJson(low) + " to " +
               DescribeJson(high) + why + ", got " + DescribeJson(data.at(key));
    }
    out = *v;
    return {};
}

// Appends to out.rewards without clearing it, so `out` must come in with no prizes. On an error it
// is left partly filled, and ParseLuckySpinContent drops it.
std::string Read(const nlohmann::json& data, LuckySpinContent& out,
                 const std::function<bool(const std::string&)>& artExists) {
    // Also rejects a top level that is not an object, and guarantees the keys that are read with
    // at() further down.
    if (std::string e = CheckObjectKeys(
            data, {"levelUnlockCount", "timeToRotateWheel", "wheelSpeed", "isDebug", "rewards"});
        !e.empty()) {
        return e;
    }
    if (std::string e = ReadWholeNumber(data, "levelUnlockCount", 1, 100000, out.levelUnlockCount);
        !e.empty()) {
        return e;
    }
    if (std::string e =
            ReadSeconds(data, "timeToRotateWheel", 0.5f, 30, out.timeToRotateWheel, " seconds");
        !e.empty()) {
        return e;
    }
    // Below 10 the curve ends short of the stop (3 barely moves the wheel); from 10 up it only
    // ever turns forward and arrives.
    if (std::string e = ReadSeconds(data, "wheelSpeed", 10, 100, out.wheelSpeed,
                                    " (below 10 the wheel never reaches its stop)");
        !e.empty()) {
        return e;
    }
    const nlohmann::json& debug = data.at("isDebug");
    if (!debug.is_boolean()) return "isDebug: must be true or false, got " + DescribeJson(debug);
    out.isDebug = debug.get<bool>();
    const nlohmann::json& prizes = data.at("rewards");
    // The length is fixed because kRewardOfSector refers to prizes by their index in this list.
    if (!prizes.is_array() || prizes.size() != LuckySpinManager::kRewardCount) {
        return "rewards: must list the wheel's " + std::to_string(LuckySpinManager::kRewardCount) +
               " prizes, got " + DescribeJson(prizes);
    }
    for (std::size_t i = 0; i < prizes.size(); ++i) {
        const std::string at = "rewards[" + std::to_string(i) + "]";
        if (std::string e = CheckObjectKeys(prizes[i], {"rewardData"}, at); !e.empty()) return e;
        const nlohmann::json& list = prizes[i].at("rewardData");
        // PlacePrizes takes the first reward without testing for an empty list, and it has places
        // for two pictures, which is what these limits match.
        if (!list.is_array() || list.empty() || list.size() > 2) {
            return at + ".rewardData: must list one or two rewards, got " + DescribeJson(list);
        }
        std::vector<RewardEntryContent> prize;
        for (std::size_t j = 0; j < list.size(); ++j) {
            RewardEntryContent entry;
            // The path grows at each level, so a bad amount in the third prize's second reward is
            // reported as "rewards[2].rewardData[1].rewardAmount".
            if (std::string e =
                    ReadRewardEntry(list[j], at + ".rewardData[" + std::to_string(j) + "]",
                                    kWheelKinds, entry, artExists);
                !e.empty()) {
                return e;
            }
            prize.push_back(std::move(entry));
        }
        out.rewards.push_back(std::move(prize));
    }
    return {};
}

// The slot shared by LoadLuckySpinSettings, which fills it, and LuckySpinSettings, which reads it.
// It is created on the first call and stays empty until a load succeeds or the fallback is put in.
std::optional<LuckySpinContent>& Kept() {
    static std::optional<LuckySpinContent> kept;
    return kept;
}

bool IsCurrency(RewardType type) {
    return type == RewardType::GoldScrew || type == RewardType::SilverTicket ||
           type == RewardType::BlueTicket;
}

/// The prizes' pictures and amounts on the wheel, one per sector, turned to read outward.
void PlacePrizes(SceneObject* wheel, const LuckySpinContent& content) {
    // The loop runs over sectors, not prizes, so a prize that owns several sectors is drawn in
    // each of them.
    for (std::size_t sector = 0; sector < LuckySpinManager::kRewardOfSector.size(); ++sector) {
        const int reward = LuckySpinManager::kRewardOfSector[sector];
        // The fallback settings have no prizes; the wheel is then drawn without pictures.
        if (reward >= static_cast<int>(content.rewards.size())) continue;
        // Sine for x and cosine for y start at the top and go clockwise. Sector 0 lands at (0,
        // 250), and sector 2, at 90 degrees, lands at (250, 0), right of the centre.
        const float deg = 45.0f * static_cast<float>(sector);
        const float rad = deg * kPi / 180;
        RectTransform* prize =
            Widget("prize", wheel, {kPrizeRadius * std::sin(rad), kPrizeRadius * std::cos(rad)},
                   {200, 200});
        // Clockwise on screen is a negative turn.
        prize->GetTransform().SetLocalEulerAngles({0, 0, -deg});
        const auto& entries = content.rewards[static_cast<std::size_t>(reward)];
        const RewardEntryContent& first = entries.front();
        AddIcon(Widget("icon", prize->Owner(), {0, 30}, {120, 120}), first.rewardSprite);
        Text* amount = OneLine(AddLabel(Widget("amount", prize->Owner(), {0, -62}, {190, 62}), 50));
        // A currency shows its amount, so 5 gives "x5". Other kinds show "+1" whatever their
        // rewardAmount is.
        amount->text = IsCurrency(first.Type) ? "x" + std::to_string(first.rewardAmount) : "+1";
        // The second reward gets a small picture only; the amount label speaks for the first.
        if (entries.size() > 1) {
            AddIcon(Widget("icon2", prize->Owner(), {62, 74}, {64, 64}), entries[1].rewardSprite);
        }
    }
}

void BuildWheelPanel(LuckySpinManager& spin, SceneObject* owner, const LuckySpinContent& content) {
    RectTransform* layer = DimmedLayer("wheelPanel", owner);
    // Low enough that a banner over the top of the screen leaves the title free.
    RectTransform* panel = Panel("panel", layer->Owner(), {0, -50}, kPanelSize);
    SceneObject* p = panel->Owner();
    TitleRibbon(p, WordIDs::LuckySpinID);
    RectTransform* close = Pinned("closeBtn", p, {1, 1}, {-24, -24}, {140, 140});
    spin.closeBtn = MakeButton(close, "button_round_red");
    AddIcon(Widget("icon", close->Owner(), {0, 0}, {84, 84}), "icon_close");

    // The prizes are children of the wheel and turn with it. The pointer and hub are children of
    // the panel, so they stay still, and they are added after the wheel to draw over it.
    RectTransform* wheel = Widget("wheel", p, {0, kWheelY}, {kWheelSize, kWheelSize});
    AddImage(wheel, "wheel", false);
    PlacePrizes(wheel->Owner(), content);
    spin.wheel = wheel->Owner();
    // The pointer's centre is at 110 + 400 - 10 = 500, just inside the wheel's top edge at 510.
    AddIcon(Widget("pointer", p, {0, kWheelY + kWheelSize / 2 - 10}, {120, 150}), "wheel_pointer");
    AddIcon(Widget("hub", p, {0, kWheelY}, {150, 150}), "wheel_hub");

    spin.unlockInfoText =
        OneLine(AddLabel(Widget("unlockInfoText", p, {0, -385}, {860, 90}), 50, kInk));
    RectTransform* spinRt = Widget("spinBtn", p, {0, -560}, {460, 160});
    spin.spinBtn = MakeButton(spinRt, "button_green");
    OneLine(
        AddWord(Stretched("label", spinRt->Owner(), {24, 26}, {-24, -10}), WordIDs::SpinID, 70));
    // The listener tests its Ref before the call, so a click does nothing once the manager is
    // gone. The other buttons made here are only stored on the manager.
    spin.spinBtn->onClick.AddSceneListener([s = engine::Ref<LuckySpinManager>(&spin)] {
        if (s) s->StartSpin();
    });

    // Over the wheel, inside its panel: closing the wheel closes it too.
    RectTransform* congrats = DimmedLayer("congratulationsPanel", layer->Owner());
    RectTransform* body = Panel("panel", congrats->Owner(), {0, 0}, {840, 1000});
    SceneObject* b = body->Owner();
    TitleRibbon(b, WordIDs::CongratulationsID);
    const RewardShow show =
        AddRewardShow(b, 140, {400, 400}, -80, {740, 140}, 60, "congrtClaim", -215);
    spin.rewardImage = show.picture;
    spin.rewardTxt = show.amount;
    spin.congrtClaim = show.claim;
    RectTransform* video = Widget("videoSpinbtn", b, {0, -375}, {520, 140});
    spin.videoSpinbtn = MakeButton(video, "button_orange");
    AddIcon(Pinned("icon", video->Owner(), {0, 0.5f}, {74, 6}, {90, 90}), "icon_video_ad");
    OneLine(AddWord(Stretched("label", video->Owner(), {130, 24}, {-24, -10}), WordIDs::SpinAgainID,
                    52));
    Hide(video);
    spin.congratulationsPanel = congrats->Owner();
    // Hidden separately from the layer, so that showing the layer brings up the wheel alone.
    Hide(congrats);
    Hide(layer);
}

/// The count bar over the lower part of the menu's wheel button, clear of its caption (two lines
/// in some languages).
void BuildCountBar(LuckySpinManager& spin, SceneObject* button) {
    RectTransform* bar = Pinned("unlockingBar", button, {0.5f, 0}, {0, 44}, {236, 64});
    AddImage(bar, "bar_bg", false);
    engine::Image* fill = AddImage(
        Stretched("unlockingFillerImage", bar->Owner(), {5, 5}, {-5, -5}), "bar_fill", false);
    // The bar fills from the left and starts empty; the manager gets both the fill image and the
    // text to update.
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->fillOrigin = engine::FillOrigin::Left;
    fill->SetFillAmount(0);
    spin.unlockingFillerImage = fill;
    spin.unlockingSliderText =
        OneLine(AddLabel(Stretched("unlockingSliderText", bar->Owner(), {0, 2}, {0, 0}), 48));
}

}  // namespace

// Uses the same 45-degree step from the top as PlacePrizes, so the angles match the drawn
// pictures. A prize in sectors 1 and 5 gives 45 and 225; an index that no sector holds gives an
// empty list.
std::vector<float> SectorAnglesOfReward(int reward) {
    std::vector<float> angles;
    for (std::size_t sector = 0; sector < LuckySpinManager::kRewardOfSector.size(); ++sector) {
        if (LuckySpinManager::kRewardOfSector[sector] == reward) {
            angles.push_back(45.0f * static_cast<float>(sector));
        }
    }
    return angles;
}

std::optional<LuckySpinContent> ParseLuckySpinContent(
    const nlohmann::json& data, const std::string& file, std::string& error,
    const std::function<bool(const std::string&)>& artExists) {
    LuckySpinContent content;
    if (std::string e = Read(data, content, artExists); !e.empty()) {
        // `error` is written only on failure and reads as file, entry and problem, such as
        // "lucky_spin.json: isDebug: missing".
        error = file + ": " + e;
        return std::nullopt;
    }
    return content;
}

std::optional<LuckySpinContent> LoadLuckySpinContent(const std::filesystem::path& contentDir,
                                                     std::string& error) {
    const std::filesystem::path path = contentDir / kLuckySpinFile;
    auto data = GameContent::ReadJson(path, error);
    // Nothing is added to `error` here; the message is what ReadJson left in it.
    if (!data) return std::nullopt;
    // With no current sprite library, the check below accepts any name, so the file can be read
    // without art loaded.
    engine::SpriteLibrary* art = engine::SpriteLibrary::Current();
    return ParseLuckySpinContent(*data, path.string(), error,
                                 [art](const std::string& name) { return !art || art->Has(name); });
}

std::string LoadLuckySpinSettings(const std::filesystem::path& contentDir) {
    std::string error;
    auto loaded = LoadLuckySpinContent(contentDir, error);
    // A failed load returns before the slot is touched, so settings kept earlier stay in use.
    if (!loaded) return error;
    // When the slot is already filled this assigns in place: a reference obtained earlier from
    // LuckySpinSettings shows the new values, but pointers into its old prizes no longer hold.
    Kept() = std::move(*loaded);
    return {};
}

const LuckySpinContent& LuckySpinSettings() {
    // A reference to the slot itself, so the load below is visible through it.
    std::optional<LuckySpinContent>& kept = Kept();
    if (!kept) {
        if (std::string error = LoadLuckySpinSettings(GameContent::Folder()); !error.empty()) {
            engine::LogError(error);
            // Default settings fill the slot: unlock count 10, 5 seconds, speed 10 and no prizes.
            // Later calls find it filled, so the read is not retried and the error is logged once;
            // a successful LoadLuckySpinSettings still replaces them.
            kept.emplace();
        }
    }
    return *kept;
}

// The menu's spinner button must already be in menu.mUI.mButtons when this runs; the menu scene
// creates it in BuildSides, earlier in its build.
LuckySpinManager* BuildLuckySpin(MainMenuManager& menu, SceneObject* root,
                                 const LuckySpinContent& content) {
    RectTransform* holder = Stretched("LuckySpinManager", root);
    SceneObject* o = holder->Owner();
    auto* spin = o->AddComponent<LuckySpinManager>();
    spin->levelUnlockCount = content.levelUnlockCount;
    spin->timeToRotateWheel = content.timeToRotateWheel;
    spin->wheelSpeed = content.wheelSpeed;
    spin->isDebug = content.isDebug;
    // Art names become sprites here. Prizes and their rewards keep the file's order, which the
    // sector table's indices depend on.
    for (const auto& prize : content.rewards) {
        LuskySpinReward reward;
        for (const RewardEntryContent& entry : prize) {
            RewardsData data;
            data.Type = entry.Type;
            data.rewardAmount = entry.rewardAmount;
            data.rewardSprite = GameContent::Sprite(entry.rewardSprite);
            reward.rewardData.push_back(std::move(data));
        }
        spin->rewards.push_back(std::move(reward));
    }
    // The wheel's sound, on the manager's own object.
    auto* sound = o->AddComponent<engine::AudioSource>();
    sound->clip = GameContent::Clip("Sfx/SpinWheel");
    // Looping lets the clip cover any allowed spin time, from 0.5 to 30 seconds. Nothing here
    // starts it.
    sound->loop = true;
    BuildWheelPanel(*spin, o, content);

    // Without the button the wheel panel is still built, but the manager's button, lock text,
    // badge and count bar fields are not set here.
    if (engine::Button* button = menu.mUI.mButtons.spinner.Get()) {
        spin->spinnerBtn = button;
        spin->UnlockingText = LockLabelText(*button);
        RectTransform* mark = Widget("indicator", button->Owner(),
                                     {kFeatureSize / 2 - 22, kFeatureSize / 2 - 22}, {64, 64});
        AddIcon(mark, "badge_alert");
        Hide(mark);
        spin->indicator = mark->Owner();
        BuildCountBar(*spin, button->Owner());
    }
    // Claiming a prize changes the player's balances, so the menu's numbers are refreshed on each
    // claim, provided the menu still exists.
    spin->OnRewardClaim.AddSceneListener([m = engine::Ref<MainMenuManager>(&menu)] {
        if (m) m->UpdateUIEconomy();
    });
    return spin;
}

}  // namespace game
