#pragma once
// One entry of a skin store page. Its state lives in the prefs under the page's key prefix and
// its number (0 or absent locked, 1 new, 2 owned, 3 in use); the entry keeps only the flags that
// follow it and the widgets that show it.

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/image.hpp"

namespace game::Store {

class SkinManager;

/// The stored states of an entry.
enum class SkinState : int { Locked = 0, New = 1, Owned = 2, InUse = 3 };

class Skin : public engine::Component {
  public:
    // --- set by the page when it numbers its entries ------------------------------------------
    engine::Ref<SkinManager> skinManager;
    /// 1-based.
    int skinId = 0;
    /// The page's four prefixes followed by skinId; only the one of the page's kind is used.
    std::string characterKey, boardKey, nutKey, bgKey;

    // --- scene data ---------------------------------------------------------------------------
    engine::Ref<engine::Image> skinImage;
    engine::SpritePtr skinLockSprite;
    engine::SpritePtr skinUnlockSprite;
    /// The in-use mark.
    engine::Ref<engine::Image> selectedImage;
    /// The badge of a newly unlocked entry.
    engine::Ref<engine::SceneObject> unlock;

    // --- run time -----------------------------------------------------------------------------
    bool isLocked = true;
    bool isSelected = false;

    /// The stored state; Locked without a page (no key to read) or for a number out of range.
    SkinState State() const;
    /// The key the state is stored under: the page kind's one; empty without a page.
    const std::string& Key() const;

    /// Only from new or owned: in use.
    void PutInUse();
    /// Only from in use: owned, badge hidden.
    void TakeOutOfUse();
    /// Only from locked.
    void UnlockAsNew();
    void UnlockAsOwned();
    /// Stores 0 under `key` whatever the state was; marks the entry locked and not in use.
    void Lock(const std::string& key);
    /// Shows the state: picture, tint, badge and in-use mark, by the page's look.
    void UpdateLook();

  private:
    /// Logs and answers false when the entry has no page.
    bool HasPage() const;
    void Store(SkinState state);
};

}  // namespace game::Store
