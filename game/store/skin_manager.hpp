#pragma once
// One page of the skin store: the entries of one kind of look (screw characters, boards, nuts or
// backgrounds) in child order. The page turns the profile's unlock counter and current choice of
// its kind into entry states each time it is shown, and records the player's choice.

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace game::Store {

class Skin;

class SkinManager : public engine::Component {
  public:
    /// Which kind of look the page shows (and which profile values it reads).
    enum class StoreType : int { SkinStore = 0, BoardStore = 1, NutStore = 2, BgStore = 3 };

    // --- scene data ---------------------------------------------------------------------------
    StoreType storeType = StoreType::SkinStore;
    /// Key prefixes of the four kinds.
    std::string characterKey = "characterKey";
    std::string boardKey = "boardKey";
    std::string nutKey = "nutKey";
    std::string bgKey = "bgKey";
    /// The screw page's lock message, its picture and its text.
    engine::Ref<engine::SceneObject> characterLockPanel;
    engine::Ref<engine::Image> characterImage;
    engine::Ref<engine::Text> characterLockText;
    /// Raised by the background page whenever one of its entries is tapped.
    engine::SceneEvent<> OnUnlockAction;

    // --- run time -----------------------------------------------------------------------------
    /// The page's entries, rebuilt from its children every time it is shown.
    std::vector<engine::Ref<Skin>> skins;

    /// Becoming visible: rebuild and number the entries, then the update pass.
    void OnEnable() override;

    /// The update pass: first use of the page, unlocks up to the counter + 1, the current
    /// choice in use, every look refreshed.
    void UpdateUnlockSkins();
    /// The tap on entry number `skinToSelect` (1-based).
    void SelectSkin(int skinToSelect);
    /// Stores every entry as locked under "ch", "bo", "nu" or "bg" (by the page's kind) and its
    /// number, and shows it so.
    void LockAllSkins();

    /// The prefix of the page's own kind.
    const std::string& KeyPrefix() const;
    /// Screw characters and nuts show plain pictures; boards and backgrounds tinted ones.
    bool UsesTintedLook() const;
    /// The entry numbered `number`, or null.
    Skin* Entry(int number) const;

    /// The profile's current choice and unlock counter of the page's kind.
    int CurrentSkin() const;
    void SetCurrentSkin(int value) const;
    int UnlockCounter() const;

  private:
    void RebuildEntries();
    void TakeAllOutOfUse();
    void ShowLockMessage(const Skin& entry);
};

/// The lock message's hint for screw character `entry`, "Play Level N to unlock" with N the level
/// whose completion unlocks it, in the current language; empty for an entry that no level
/// unlocks (the first, and those past the last milestone).
std::string CharacterLockHint(int entry);

}  // namespace game::Store
