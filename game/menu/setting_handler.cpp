#include "game/menu/setting_handler.hpp"

#include "engine/core/transform.hpp"
#include "engine/text/localization.hpp"
#include "engine/ui/graphic.hpp"
#include "game/menu/language_boot.hpp"
#include "game/menu/panel_pop.hpp"
#include "game/menu/sound_manager.hpp"
#include "game/profile/game_manager.hpp"

namespace game {
namespace {

void PlayMenu(MenuAudioClips clip) {
    if (SoundManager* router = SoundManager::Instance()) router->PlayMenuBtn(clip);
}

}  // namespace

void SettingHandler::SetVolume(const char* parameter, float dB) const {
    if (gameMixer) gameMixer->SetFloat(parameter, dB);
}

void SettingHandler::SetSwitch(const engine::Ref<engine::Toggle>& toggle, bool on) {
    engine::Toggle* t = toggle.Get();
    if (!t) return;
    // Without notify: this runs from the switch's own change handler too.
    t->SetIsOnWithoutNotify(on);
    if (engine::Graphic* overlay = t->targetGraphic.Get()) {
        overlay->color = on ? engine::Color{0, 0, 0, 0} : engine::Color{1, 1, 1, 1};
    }
}

void SettingHandler::PlaySwitchSound(bool on) {
    PlayMenu(on ? MenuAudioClips::ToggleOn : MenuAudioClips::ToggleOff);
}

void SettingHandler::SetMusic(bool value, bool isClick) {
    GameManager::SetUseMusic(value);
    SetSwitch(musicToggle, value);
    SetVolume("Bgs", value ? static_cast<float>(bgDefaultValue) : kMutedDb);
    if (isClick) PlaySwitchSound(value);
}

void SettingHandler::SetSound(bool value, bool isClick) {
    GameManager::SetUseSound(value);
    SetSwitch(soundToggle, value);
    SetVolume("Sfxs", value ? static_cast<float>(sfxDeafultValue) : kMutedDb);
    SetVolume("UI", value ? static_cast<float>(UiDefaultValue) : kMutedDb);
    if (isClick) PlaySwitchSound(value);
}

void SettingHandler::SetVibration(bool value, bool isClick) {
    GameManager::SetUseVibration(value);
    SetSwitch(vibrationToggle, value);
    if (isClick) PlaySwitchSound(value);
}

void SettingHandler::SelectLanaguge(int index) {
    if (index >= 0 && index <= kLastLanguagePosition) engine::Texts().SetLanguage(index);
    currentLanguageIndex = index;
    PlayMenu(MenuAudioClips::ToggleOn);
}

void SettingHandler::EnableSettingPanel(bool enable) {
    const auto& children = GetTransform().Children();
    if (children.empty()) return;
    PanelPop::Show(children.front()->Owner(), enable);
}

void SettingHandler::CloseLanguageList() {
    ShowPanel(LanguagaSelectionPanel, false);
    PlayMenu(MenuAudioClips::BackBtn);
    GameManager::SetCurrentLanguage(currentLanguageIndex);
    if (engine::Texts().HasListeners()) engine::Texts().Refresh();
}

void SettingHandler::SetUpLanguageList() {
    if (engine::Button* close = languageselectionClosebtn.Get()) {
        close->onClick.RemoveAllListeners();
        close->onClick.AddListener([this] { CloseLanguageList(); });
    }
    // The old handlers go and the stored position is switched on before any toggle listens:
    // otherwise turning it on would switch the previous one off through its new handler and
    // choose that language instead. The others are switched off here too, because the group
    // does not act while the list is hidden. A position outside the list changes no toggle.
    const bool inList = currentLanguageIndex >= 0 &&
                        currentLanguageIndex < static_cast<int>(languageToggles.size());
    for (std::size_t i = 0; i < languageToggles.size(); ++i) {
        engine::Toggle* t = languageToggles[i].Get();
        if (!t) continue;
        t->onValueChanged.RemoveAllListeners();
        if (static_cast<int>(i) == currentLanguageIndex) t->SetIsOn(true);
    }
    for (std::size_t i = 0; inList && i < languageToggles.size(); ++i) {
        engine::Toggle* t = languageToggles[i].Get();
        if (t && static_cast<int>(i) != currentLanguageIndex) t->SetIsOn(false);
    }
    for (std::size_t i = 0; i < languageToggles.size(); ++i) {
        engine::Toggle* t = languageToggles[i].Get();
        if (!t) continue;
        const int position = static_cast<int>(i);
        // Only the toggle that comes on chooses: in a group the one going off reports too, and
        // a pick would otherwise play the choice sound twice.
        t->onValueChanged.AddListener([this, position](bool on) {
            if (on) SelectLanaguge(position);
        });
    }
}

void SettingHandler::Start() {
    SetMusic(GameManager::UseMusic(), false);
    SetSound(GameManager::UseSound(), false);
    SetVibration(GameManager::UseVibration(), false);

    if (engine::Toggle* t = musicToggle.Get()) {
        t->onValueChanged.AddListener([this](bool on) { SetMusic(on, true); });
    }
    if (engine::Toggle* t = soundToggle.Get()) {
        t->onValueChanged.AddListener([this](bool on) { SetSound(on, true); });
    }
    if (engine::Toggle* t = vibrationToggle.Get()) {
        t->onValueChanged.AddListener([this](bool on) { SetVibration(on, true); });
    }
    if (engine::Button* b = settingBtn.Get()) {
        b->onClick.AddListener([this] { EnableSettingPanel(true); });
    }
    if (engine::Button* b = closeBtn.Get()) {
        b->onClick.AddListener([this] {
            EnableSettingPanel(false);
            PlayMenu(MenuAudioClips::BackBtn);
        });
    }
    if (engine::Button* b = languageSelectionBtn.Get()) {
        b->onClick.AddListener([this] {
            ShowPanel(LanguagaSelectionPanel, true);
            PlayMenu(MenuAudioClips::Default);
        });
    }

    currentLanguageIndex = GameManager::CurrentLanguage();
    SetUpLanguageList();
    SelectLanaguge(currentLanguageIndex);
    if (engine::Texts().HasListeners()) engine::Texts().Refresh();
}

}  // namespace game
