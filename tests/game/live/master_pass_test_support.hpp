#pragma once
// Shared by the master pass tests: a small season made in the test (three tiers of 30, 40 and 50
// sticks unless a test gives its own), built with the game's own builder into a headless menu
// with the real art and word tables, on a device clock fixed at a known moment.

#include <chrono>
#include <string>
#include <vector>

#include "engine/device/device_clock.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/live/master_pass.hpp"
#include "game/live/master_pass_elements.hpp"
#include "game/profile/game_manager.hpp"
#include "game/scenes/master_pass_builder.hpp"
#include "tests/game/menu/main_menu_fixture.hpp"

namespace pass_test {

inline constexpr const char* kNow = "2026-03-01 10:00:00";

inline game::MasterPassRewardEntry Reward(game::RewardType type, int amount) {
    return {type, amount, "icon_golden_screw"};
}

/// Tiers of these needs; tier i pays 10 + i golden screws free and 1 + i silver tickets paid.
inline game::MasterPassContent Season(const std::vector<int>& needs, int unlockLevel = 0) {
    game::MasterPassContent content;
    content.requiredLevelTounlock = unlockLevel;
    for (std::size_t i = 0; i < needs.size(); ++i) {
        const int n = static_cast<int>(i);
        content.tiers.push_back({needs[i], Reward(game::RewardType::GoldScrew, 10 + n),
                                 Reward(game::RewardType::SilverTicket, 1 + n)});
    }
    return content;
}

inline engine::DeviceClock::TimePoint At(const char* text) {
    return *engine::DeviceClock::Parse(text);
}

class PassTest : public menu_test::MainMenu {
  protected:
    void SetUp() override {
        menu_test::MainMenu::SetUp();
        engine::DeviceClock::Set(At(kNow));
    }
    void TearDown() override {
        game::ForgetMasterPassSettings();
        menu_test::MainMenu::TearDown();
        engine::DeviceClock::Reset();
    }

    /// Builds the pass in the empty scene and runs its first frame.
    game::MasterPass* Build(const game::MasterPassContent& content) {
        game::MasterPass* built = game::BuildMasterPass(content, nullptr);
        built->cardAppear = menu_test::GameClips().Find("Sfx/CardAppear");
        Frames(1);
        return built;
    }
    game::MasterPass* Pass() const { return game::MasterPass::Instance(); }
    game::MasterPassElements& Tier(int i) const {
        return *Pass()->rewardsElements.at(static_cast<std::size_t>(i)).Get();
    }
    /// Hands `sticks` to the pass as the level end does and runs until the short panel is gone.
    void Collect(int sticks) {
        Pass()->currentCollectedSticks = sticks;
        Pass()->EnableShortStickCollectionPanal(true);
        Seconds(4);
    }
    static int Key(const std::string& key) { return engine::Prefs().GetInt(key, -1); }
    /// Shown on its panel (whether or not the panel itself is open).
    static bool Shown(const engine::Ref<engine::Button>& b) {
        return b && b->Owner()->ActiveSelf();
    }
    static bool Shown(const engine::Ref<engine::SceneObject>& o) { return o && o->ActiveSelf(); }
    static std::string Text(const engine::Ref<engine::Text>& t) { return t ? t->text : "<none>"; }
    bool FullPanelShown() const { return eng.Find("MasterPass/masterPassPanel") != nullptr; }
    bool ShortPanelShown() const {
        return eng.Find("MasterPass/shortStickCollectionPanel") != nullptr;
    }
};

}  // namespace pass_test
