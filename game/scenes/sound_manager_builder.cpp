/*
 * Builds the game's sound router with its audio sources and hands it the clips found in the sound
 * library. The three CreateSoundManager overloads form a chain: the BootResult one calls the
 * folder one, which loads the content if needed and calls the one that makes the objects.
 * FillSoundManagerClips comes last, because it sets the music clips on sources that must exist by
 * then.
 */
#include "game/scenes/sound_manager_builder.hpp"

#include <memory>
#include <string_view>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/clip_library.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "game/menu/sound_manager.hpp"
#include "game/scenes/game_boot.hpp"
#include "game/scenes/game_content.hpp"

namespace game {
namespace {

// A name the library lacks is added to `missing`, separated by commas, for one warning at the end.
// Without a library the result is null and nothing is noted.
std::shared_ptr<const engine::AudioClip> Find(const engine::ClipLibrary* clips,
                                              std::string_view name, std::string& missing) {
    std::shared_ptr<const engine::AudioClip> clip = clips ? clips->Find(name) : nullptr;
    if (!clip && clips) missing += (missing.empty() ? "" : ", ") + std::string(name);
    return clip;
}

// `music` only decides looping; the mixer group is chosen separately by the caller.
engine::AudioSource* MakeSource(engine::SceneObject* router, const char* field, const char* group,
                                bool music) {
    engine::SceneObject* o = engine::CreateObject(field, router);
    auto* source = o->AddComponent<engine::AudioSource>();
    source->group = group;
    source->loop = music;
    return source;
}

}  // namespace

void FillSoundManagerClips(SoundManager& router, const engine::ClipLibrary& clips) {
    std::string missing;
    // Both lists are emptied first, so filling a router again does not double its entries.
    router.allMenuBtnClips.clear();
    for (MenuAudioClips type : kAllMenuAudioClips) {
        const std::string name =
            std::string(kMenuClipPrefix) + std::string(MenuAudioClipName(type));
        if (auto clip = Find(&clips, name, missing)) router.allMenuBtnClips.push_back({type, clip});
    }
    router.allGameplayBtnClips.clear();
    for (GameplayAudioClips type : kAllGameplayAudioClips) {
        const std::string name =
            std::string(kGameplayClipPrefix) + std::string(GameplayAudioClipName(type));
        if (auto clip = Find(&clips, name, missing)) {
            router.allGameplayBtnClips.push_back({type, clip});
        }
    }
    // Holds pointers to the router's references, so the loop below sees the sources they point at
    // now.
    const std::pair<engine::Ref<engine::AudioSource>*, const char*> music[] = {
        {&router.menuBgSource, kMenuMusicClip},
        {&router.gameplayBgSource, kGameplayMusicClip},
        {&router.MiniGameBg, kMiniGameMusicClip},
    };
    for (const auto& [source, name] : music) {
        auto clip = Find(&clips, name, missing);
        // The clip is assigned even when it is null, so refilling from a library without this loop
        // also removes the old one. A source that is gone is skipped, but its missing clip is
        // still reported.
        if (engine::AudioSource* s = source->Get()) s->clip = clip;
    }
    if (!missing.empty()) {
        engine::LogWarning("SoundManager: no clip in the sound library for " + missing +
                           "; those sounds stay silent");
    }
}

SoundManager* CreateSoundManager(engine::Engine& engine, const engine::ClipLibrary* clips) {
    // Lives until the function returns, so the sources and clips are set before the scope ends.
    engine::ConstructionScope scope;
    engine::SceneObject* o = engine.CreateObject("SoundManager");
    auto* router = o->AddComponent<SoundManager>();
    // Music into "Bgs" (the music switch), menu and gameplay buttons into "UI", effects into
    // "Sfxs" (both under the sound switch).
    router->menuBgSource = MakeSource(o, "menuBgSource", "Bgs", true);
    router->menuBtnSource = MakeSource(o, "menuBtnSource", "UI", false);
    router->gameplayBgSource = MakeSource(o, "gameplayBgSource", "Bgs", true);
    router->gameplayBtnSource = MakeSource(o, "gameplayBtnSource", "UI", false);
    router->gameplaySfxSource = MakeSource(o, "gameplaySfxSource", "Sfxs", false);
    router->MiniGameBg = MakeSource(o, "MiniGameBg", "Bgs", true);
    if (clips) FillSoundManagerClips(*router, *clips);
    return router;
}

std::string CreateSoundManager(engine::Engine& engine, const std::filesystem::path& contentDir) {
    // The clips are the game's shared content; the boot has normally loaded them already.
    if (!GameContent::Clips()) {
        // `contentDir` is used only when no clips are loaded yet. A failed load returns here,
        // before any object is made.
        if (std::string error = GameContent::Load(contentDir); !error.empty()) return error;
    }
    CreateSoundManager(engine, GameContent::Clips());
    return {};
}

bool CreateSoundManager(engine::Engine& engine, BootResult& result) {
    const std::string error = CreateSoundManager(engine, GameContent::Folder());
    if (error.empty()) return true;
    engine::LogError(error);
    // `result` is written only on failure; success leaves its earlier values alone.
    result.ok = false;
    result.exitCode = 2;
    return false;
}

}  // namespace game
