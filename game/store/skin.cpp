/*
 * Moves a store entry between its stored states and draws the result. Each change first makes sure
 * there is a page, then checks that the present state allows it, writes the new number and
 * redraws. The redraw reads the number back from the prefs, so the stored value decides and the
 * flags only follow it. A change that is not allowed returns silently and leaves both the prefs
 * and the widgets as they were.
 */
#include "game/store/skin.hpp"

#include "engine/core/log.hpp"
#include "game/profile/game_manager.hpp"
#include "game/store/skin_manager.hpp"

namespace game::Store {
namespace {

constexpr engine::Color kGrey{0.275f, 0.275f, 0.275f, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};

void ShowObject(const engine::Ref<engine::SceneObject>& object, bool show) {
    if (object) object->SetActive(show);
}

void ShowMark(const engine::Ref<engine::Image>& mark, bool show) {
    if (mark) mark->Owner()->SetActive(show);
}

}  // namespace

bool Skin::HasPage() const {
    if (skinManager) return true;
    engine::Log("skinManager refrence not found");
    return false;
}

const std::string& Skin::Key() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kNone;
    const SkinManager* page = skinManager.Get();
    if (!page) return kNone;
    switch (page->storeType) {
        case SkinManager::StoreType::SkinStore: return characterKey;
        case SkinManager::StoreType::BoardStore: return boardKey;
        case SkinManager::StoreType::NutStore: return nutKey;
        case SkinManager::StoreType::BgStore: return bgKey;
    }
    return kNone;
}

SkinState Skin::State() const {
    const std::string& key = Key();
    if (key.empty()) return SkinState::Locked;
    // An entry that was never stored reads as 0, which is Locked.
    const int value = GameManager::GetValue(key, 0);
    // Anything else (a damaged save) is no state the store gave: the entry counts as locked
    // until the counter unlocks it again.
    if (value < 0 || value > static_cast<int>(SkinState::InUse)) return SkinState::Locked;
    return static_cast<SkinState>(value);
}

void Skin::Store(SkinState state) {
    GameManager::SetValue(Key(), static_cast<int>(state));
}

void Skin::PutInUse() {
    if (!HasPage()) return;
    const SkinState state = State();
    // A locked entry must be unlocked first, and one already in use is not written again.
    if (state != SkinState::New && state != SkinState::Owned) return;
    Store(SkinState::InUse);
    isSelected = true;
    UpdateLook();
}

void Skin::TakeOutOfUse() {
    if (!HasPage()) return;
    if (State() != SkinState::InUse) return;
    // The state has to be stored before UpdateLook, which would otherwise draw the entry as still
    // in use.
    Store(SkinState::Owned);
    isSelected = false;
    ShowObject(unlock, false);
    UpdateLook();
}

void Skin::UnlockAsNew() {
    if (!HasPage()) return;
    if (State() != SkinState::Locked) return;
    Store(SkinState::New);
    isLocked = false;
    UpdateLook();
}

void Skin::UnlockAsOwned() {
    if (!HasPage()) return;
    if (State() != SkinState::Locked) return;
    Store(SkinState::Owned);
    isLocked = false;
    UpdateLook();
}

void Skin::Lock(const std::string& key) {
    if (!HasPage()) return;
    GameManager::SetValue(key, static_cast<int>(SkinState::Locked));
    isLocked = true;
    isSelected = false;
    UpdateLook();
}

// Safe to repeat, as it only reads the prefs and sets flags and widgets from them; the page calls
// it for entries whose state did not change.
void Skin::UpdateLook() {
    if (!HasPage()) return;
    const SkinState state = State();
    // The flags follow the stored state, also for an entry that no operation touched this run.
    isLocked = state == SkinState::Locked;
    isSelected = state == SkinState::InUse;
    const bool tinted = skinManager->UsesTintedLook();
    engine::SpritePtr picture = skinUnlockSprite;
    engine::Color tint = kWhite;
    // The two looks differ for a new entry: on a tinted page it stays grey until it is put in use,
    // on the others it already shows its unlocked picture in full colour. The badge marks it on
    // both.
    if (tinted) {
        // Boards and backgrounds always show their own picture; grey says "not yours yet".
        if (state == SkinState::Locked || state == SkinState::New) tint = kGrey;
    } else if (state == SkinState::Locked) {
        picture = skinLockSprite;
    }
    if (skinImage) {
        skinImage->sprite = picture;
        skinImage->color = tint;
    }
    ShowObject(unlock, state == SkinState::New);
    ShowMark(selectedImage, state == SkinState::InUse);
}

}  // namespace game::Store
