#pragma once
// The long-lived sound router: its object, the six sources on their mixer groups, the three music
// loops and the two clip lists, filled from the clip library by the sound names.

#include <filesystem>
#include <string>

namespace engine {
class ClipLibrary;
class Engine;
}  // namespace engine

namespace game {

class SoundManager;
struct BootResult;

/// The library's clip names: "Menu/<MenuAudioClips name>", "Gameplay/<GameplayAudioClips name>"
/// and the music loops.
inline constexpr const char* kMenuClipPrefix = "Menu/";
inline constexpr const char* kGameplayClipPrefix = "Gameplay/";
inline constexpr const char* kMenuMusicClip = "Music/Menu";
inline constexpr const char* kGameplayMusicClip = "Music/Gameplay";
inline constexpr const char* kMiniGameMusicClip = "Music/MiniGame";

/// Fills the router's lists (and its music sources' clips) from `clips`: one entry per sound the
/// library has, in the sounds' order. Sounds the library lacks get no entry and stay silent; they
/// are named in one warning.
void FillSoundManagerClips(SoundManager& router, const engine::ClipLibrary& clips);

/// Makes the "SoundManager" object in the current scene, with its sources as children named after
/// the router's fields, and fills it from `clips` (none: no clips, every sound silent). The
/// object survives scene loads once its creation step has run.
SoundManager* CreateSoundManager(engine::Engine& engine, const engine::ClipLibrary* clips);

/// For the start of the game: makes the router with the game's shared clips (GameContent),
/// loading the content of `contentDir` first when nothing has loaded it yet. Returns the one-line
/// message naming the bad file and entry when that content is broken (nothing is made then), or
/// empty.
std::string CreateSoundManager(engine::Engine& engine, const std::filesystem::path& contentDir);
/// The same from GameContent::Folder(); on broken content it logs the message and marks
/// `result` as failed with exit code 2.
bool CreateSoundManager(engine::Engine& engine, BootResult& result);

}  // namespace game
