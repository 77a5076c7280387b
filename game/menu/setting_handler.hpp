#pragma once
// The settings panel of the main menu: the music, sound and vibration switches (stored in the
// profile, acting on the mixer's volume parameters, each with an overlay that shows "off") and
// the language list. A language picked in the list is used for new lookups at once, but it is
// stored, and the labels on screen change, only when the list is closed with its close button.
//
// The settings panel is the first child of this component's object.

#include <vector>

#include "engine/audio/audio_mixer.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/toggle.hpp"

namespace game {

class SettingHandler : public engine::Component {
  public:
    /// The mixer volume of a muted group, decibels.
    static constexpr float kMutedDb = -80.0f;

    // Scene data.
    /// Exposes "Bgs", "Sfxs" and "UI". None: the switches change no volume.
    engine::AudioMixer* gameMixer = nullptr;
    /// Volumes while the group's switch is on, decibels.
    int bgDefaultValue = 0;
    int sfxDeafultValue = 0;
    int UiDefaultValue = 0;
    /// Each switch's target graphic is its overlay, drawn over the switch while it is off.
    engine::Ref<engine::Toggle> musicToggle;
    engine::Ref<engine::Toggle> soundToggle;
    engine::Ref<engine::Toggle> vibrationToggle;
    engine::Ref<engine::Button> settingBtn;
    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::SceneObject> LanguagaSelectionPanel;
    engine::Ref<engine::Button> languageSelectionBtn;
    engine::Ref<engine::Button> languageselectionClosebtn;
    /// One per language, in the order of the language positions 0 to 10.
    std::vector<engine::Ref<engine::Toggle>> languageToggles;

    /// The language chosen in the list, not yet stored.
    int currentLanguageIndex = 0;

    /// Stores UseMusic, sets the music switch, the "Bgs" volume and the overlay; with isClick,
    /// plays the switch sound.
    void SetMusic(bool value, bool isClick);
    /// The same for UseSound with the "Sfxs" and "UI" volumes.
    void SetSound(bool value, bool isClick);
    /// Stores UseVibration, sets the switch and its overlay; with isClick, plays the switch sound.
    void SetVibration(bool value, bool isClick);
    /// For a position 0 to 10, makes it the language of new lookups; remembers index as
    /// currentLanguageIndex and plays ToggleOn.
    void SelectLanaguge(int index);
    /// Shows or hides the settings panel.
    void EnableSettingPanel(bool enable);

    /// Applies the stored switches silently, wires the widgets and sets up the language list.
    void Start() override;

  private:
    void SetVolume(const char* parameter, float dB) const;
    static void SetSwitch(const engine::Ref<engine::Toggle>& toggle, bool on);
    static void PlaySwitchSound(bool on);
    void CloseLanguageList();
    void SetUpLanguageList();
};

}  // namespace game
