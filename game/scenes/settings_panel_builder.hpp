#pragma once
// The settings piece of the main menu: the settings button, the settings panel with the music,
// sound and vibration switches and the language button, and the scrollable list of the eleven
// languages. Scene objects are named after the SettingHandler fields that point at them
// ("settingBtn", "musicToggle", "LanguagaSelectionPanel"...); the language toggles sit under
// "languageToggles", each named after its language code ("languageToggles/es").

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

namespace game {

class SettingHandler;

/// Default volumes of the settings' mixer groups while their switch is on, decibels: the music
/// sits a little under the effects.
inline constexpr int kSettingsMusicDb = -6;
inline constexpr int kSettingsEffectsDb = 0;
inline constexpr int kSettingsUiDb = -3;

/// Builds the piece under `canvasParent` (a canvas or a widget filling it), laid out on the
/// 1080 x 1920 reference: "settingBtn" in the top-right corner, then "SettingHandler" over the
/// whole parent, holding the panel and the list. Texts come from the word tables (and the
/// languages' own names from engine::Texts()), art from the current sprite library (without one,
/// widgets have no picture). The panel and the language list start hidden. Returns the
/// "SettingHandler". A screen that places its own settings button passes it as `openButton`; the
/// piece then makes none of its own.
SettingHandler* BuildSettingsPanel(engine::SceneObject* canvasParent,
                                   engine::Button* openButton = nullptr);

}  // namespace game
