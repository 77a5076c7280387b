/*
 * Moves look states between the profile and the entries of one page. Showing the page first
 * rebuilds the numbered entry list, then runs the update pass, which reads the counter and the
 * choice from GameManager and writes them into the entries. A tap goes the other way: it changes
 * the entries and stores the new choice in the profile. The switches on storeType pick the profile
 * values, so the rest of the logic is shared by the four kinds. Entry numbers start at 1, and a
 * current choice of 0 means that nothing has been chosen yet.
 */
#include "game/store/skin_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/text/localization.hpp"
#include "game/menu/panel_pop.hpp"
#include "game/menu/sound_manager.hpp"
#include "game/menu/word_ids.hpp"
#include "game/profile/game_manager.hpp"
#include "game/profile/skin_unlock_levels.hpp"
#include "game/store/skin.hpp"

namespace game::Store {
namespace {

void PlayMenu(MenuAudioClips clip) {
    if (SoundManager* router = SoundManager::Instance()) router->PlayMenuBtn(clip);
}

std::string Word(WordIDs id) { return engine::Texts().Text(WordIdName(id)); }

}  // namespace

// The level table starts at the second entry: entry 2 reads element 0 and entry 3 element 1. Entry
// 1 gives milestone -1 and so an empty string, as does an entry past the table's end.
std::string CharacterLockHint(int entry) {
    // Entry 2 is the first that a level unlocks.
    const int milestone = entry - 2;
    if (milestone < 0 || milestone >= static_cast<int>(kCharacterUnlockLevels.size())) return {};
    return Word(WordIDs::PlayLevelID) + " " +
           std::to_string(kCharacterUnlockLevels[static_cast<std::size_t>(milestone)]) + " " +
           Word(WordIDs::toUnlockID);
}

const std::string& SkinManager::KeyPrefix() const {
    switch (storeType) {
        case StoreType::SkinStore: return characterKey;
        case StoreType::BoardStore: return boardKey;
        case StoreType::NutStore: return nutKey;
        case StoreType::BgStore: return bgKey;
    }
    // Reached only when storeType holds a number outside the enum.
    return characterKey;
}

bool SkinManager::UsesTintedLook() const {
    return storeType == StoreType::BoardStore || storeType == StoreType::BgStore;
}

int SkinManager::CurrentSkin() const {
    switch (storeType) {
        case StoreType::SkinStore: return GameManager::CurrentCharacterSkin();
        case StoreType::BoardStore: return GameManager::CurrentBoardSkin();
        case StoreType::NutStore: return GameManager::CurrentNutSkin();
        case StoreType::BgStore: return GameManager::CurrentBgSkin();
    }
    // 0 is also the value for "nothing chosen yet", which the update pass tests for.
    return 0;
}

void SkinManager::SetCurrentSkin(int value) const {
    switch (storeType) {
        case StoreType::SkinStore: GameManager::SetCurrentCharacterSkin(value); break;
        case StoreType::BoardStore: GameManager::SetCurrentBoardSkin(value); break;
        case StoreType::NutStore: GameManager::SetCurrentNutSkin(value); break;
        case StoreType::BgStore: GameManager::SetCurrentBgSkin(value); break;
    }
}

int SkinManager::UnlockCounter() const {
    switch (storeType) {
        case StoreType::SkinStore: return GameManager::CharacterSkinUnlock();
        case StoreType::BoardStore: return GameManager::BoardSkinUnlock();
        case StoreType::NutStore: return GameManager::NutSkinUnlock();
        case StoreType::BgStore: return GameManager::BgSkinUnlock();
    }
    return 0;
}

// Turns the 1-based number into an index: with 5 entries, 1 to 5 are accepted, while 0 and 6 give
// null. Callers pass in stored choices and tap numbers unchecked, so they rely on the null.
Skin* SkinManager::Entry(int number) const {
    if (number < 1 || number > static_cast<int>(skins.size())) return nullptr;
    return skins[static_cast<std::size_t>(number - 1)].Get();
}

// The order matters: entry states are stored under keys that RebuildEntries assigns, so the update
// pass needs them in place.
void SkinManager::OnEnable() {
    RebuildEntries();
    UpdateUnlockSkins();
}

// Only children that carry a Skin are numbered. If the second of three children has none, the
// third becomes entry 2. Since the number ends the entry's key, reordering or inserting children
// in the scene attaches stored states to different entries.
void SkinManager::RebuildEntries() {
    skins.clear();
    engine::Transform& page = Owner()->GetTransform();
    for (std::size_t i = 0; i < page.ChildCount(); ++i) {
        engine::SceneObject* child = page.GetChild(i)->Owner();
        Skin* entry = child->GetComponent<Skin>();
        if (!entry) {
            engine::LogWarning("skin page " + Owner()->Name() + ": child " + child->Name() +
                               " is no entry; skipped");
            continue;
        }
        skins.emplace_back(entry);
    }
    for (std::size_t i = 0; i < skins.size(); ++i) {
        Skin& entry = *skins[i];
        const std::string number = std::to_string(i + 1);
        entry.skinManager = this;
        entry.skinId = static_cast<int>(i) + 1;
        entry.characterKey = characterKey + number;
        entry.boardKey = boardKey + number;
        entry.nutKey = nutKey + number;
        entry.bgKey = bgKey + number;
    }
}

// Visits the whole list instead of just the current choice, so several entries stored as in use
// are all cleared.
void SkinManager::TakeAllOutOfUse() {
    for (const engine::Ref<Skin>& entry : skins) {
        if (entry && entry->State() == SkinState::InUse) entry->TakeOutOfUse();
    }
}

void SkinManager::UpdateUnlockSkins() {
    // The screw page opens its unlocks at once; the other pages only once a choice exists, so
    // their very first pass on a fresh profile unlocks nothing beyond the first entry.
    const int gate =
        storeType == StoreType::SkinStore ? GameManager::CharacterSkinUnlock() : CurrentSkin();
    // First use of the page. The gate was read before this block stores 1 as the choice; read
    // afterwards, it would let the unlock loop run in this same pass. The entry is made owned
    // first because PutInUse works only from new or owned.
    if (CurrentSkin() == 0) {
        if (Skin* first = Entry(1)) {
            first->UnlockAsOwned();
            first->PutInUse();
        }
        SetCurrentSkin(1);
    }
    if (gate != 0) {
        // Counted as "n - 1 up to the counter" so a counter at the top of int cannot overflow.
        for (int n = 1; n <= static_cast<int>(skins.size()) && n - 1 <= UnlockCounter(); ++n) {
            // A counter of 3 opens entries 1 to 4. The loop repeats on each pass, which relies on
            // UnlockAsNew acting only on locked entries: owned ones must not turn new again.
            if (Skin* entry = Entry(n)) entry->UnlockAsNew();
        }
    }
    // Brings the entries in line with the profile's choice, whichever entry was marked before. The
    // looks are refreshed last, once every state is settled.
    TakeAllOutOfUse();
    if (Skin* current = Entry(CurrentSkin())) current->PutInUse();
    for (const engine::Ref<Skin>& entry : skins) {
        if (entry) entry->UpdateLook();
    }
}

// An empty hint leaves the text widget as it was; the picture and the panel are still updated.
void SkinManager::ShowLockMessage(const Skin& entry) {
    if (characterImage) characterImage->sprite = entry.skinLockSprite;
    if (characterLockText) {
        const std::string hint = CharacterLockHint(entry.skinId);
        if (!hint.empty()) characterLockText->text = hint;
    }
    ShowPanel(characterLockPanel, true);
}

void SkinManager::SelectSkin(int skinToSelect) {
    Skin* entry = Entry(skinToSelect);
    if (!entry) return;
    // Read once, before anything changes: after the switch the entry is in use, and the sound and
    // the refresh below depend on whether it was new or owned. An entry already in use matches
    // neither branch, so a tap on it changes nothing.
    const SkinState state = entry->State();
    const bool available = state == SkinState::New || state == SkinState::Owned;
    const bool backgrounds = storeType == StoreType::BgStore;
    if (available) {
        {
            // The old look out of use, the new one in use and the choice land together: a
            // save holding only some of them shows two looks in use, or none.
            const engine::PrefsStore::Transaction choose(engine::Prefs());
            TakeAllOutOfUse();
            entry->PutInUse();
            SetCurrentSkin(skinToSelect);
            engine::Prefs().Flush();
        }
        if (backgrounds && state == SkinState::Owned) {
            for (const engine::Ref<Skin>& e : skins) {
                if (e) e->UpdateLook();
            }
        }
        PlayMenu(state == SkinState::New ? MenuAudioClips::SkinClaimEffect
                                         : MenuAudioClips::SkinSelectEffect);
    } else if (state == SkinState::Locked && storeType == StoreType::SkinStore) {
        ShowLockMessage(*entry);
        PlayMenu(MenuAudioClips::SkinLockedEffect);
    }
    // The background page tells the scene of every tap, whatever the entry's state.
    if (backgrounds) OnUnlockAction.Invoke();
}

void SkinManager::LockAllSkins() {
    // Indexed by the numeric value of storeType, so the order must follow the enum: BoardStore is
    // 1 and picks "bo".
    static const char* const kPrefixes[] = {"ch", "bo", "nu", "bg"};
    const char* prefix = kPrefixes[static_cast<int>(storeType)];
    // Assigns the skinId values used below, so the call also works on a page that has not been
    // shown yet.
    RebuildEntries();
    for (const engine::Ref<Skin>& entry : skins) {
        if (entry) entry->Lock(prefix + std::to_string(entry->skinId));
    }
}

}  // namespace game::Store
