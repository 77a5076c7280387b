/*
 * Drives the sound router through its play calls and judges it by what the mixer's history and the
 * log recorded. The fixture tests build a router without a clip library and hand it short
 * synthetic clips, so each expected start is known by name. The lifetime and clip tests build
 * their own engine instead, to follow one router across scene loads and to compare its lists with
 * the game's real clips. Where a test uses a mixer, it is installed before the engine is made and
 * outlives it. History and log are cleared just before the steps whose records are checked.
 */
#include "game/menu/sound_manager.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "game/scenes/sound_manager_builder.hpp"
#include "tests/game/menu/menu_test_support.hpp"

namespace {

using game::GameplayAudioClips;
using game::MenuAudioClips;
using game::SoundManager;
using menu_test::Starts;

std::shared_ptr<const engine::AudioClip> Beep(const std::string& name, double seconds = 0.5) {
    return std::make_shared<engine::AudioClip>(
        name, 8000, std::vector<float>(static_cast<std::size_t>(8000 * seconds), 0.25f));
}

class SoundRouter : public ::testing::Test {
  protected:
    SoundRouter() {
        // The log is shared by the whole process, so it is emptied on both sides of a test to keep
        // lines from leaking between tests.
        engine::LogSink::Clear();
        router = game::CreateSoundManager(eng, nullptr);
        eng.Frame(1.0f / 60);
    }
    ~SoundRouter() override { engine::LogSink::Clear(); }

    // Declared before the engine: members are destroyed in reverse order, so the engine and its
    // sources go while the mixer is still installed.
    menu_test::MixerScope audio;
    engine::Engine eng;
    SoundManager* router = nullptr;
};

// Two entries share a type in both lists, so a start of the later one would show that the lookup
// did not stop at the first match.
TEST_F(SoundRouter, TheFirstEntryOfATypePlaysOnTheSourceOfTheOperation) {
    router->allMenuBtnClips = {{MenuAudioClips::BackBtn, Beep("back")},
                               {MenuAudioClips::ToggleOn, Beep("first on")},
                               {MenuAudioClips::ToggleOn, Beep("second on")}};
    router->allGameplayBtnClips = {{GameplayAudioClips::TickEffect, Beep("tick")},
                                   {GameplayAudioClips::TickEffect, Beep("late tick")}};

    router->PlayMenuBtn(MenuAudioClips::ToggleOn);
    router->PlayGameBtn(GameplayAudioClips::TickEffect);
    router->PlayGameSfx(GameplayAudioClips::TickEffect);

    EXPECT_EQ(Starts(audio.mixer, "first on", "UI"), 1);
    EXPECT_EQ(Starts(audio.mixer, "second on"), 0);
    // One shared gameplay list; the button source plays into "UI", the effects into "Sfxs".
    EXPECT_EQ(Starts(audio.mixer, "tick", "UI"), 1);
    EXPECT_EQ(Starts(audio.mixer, "tick", "Sfxs"), 1);
    EXPECT_EQ(Starts(audio.mixer, "late tick"), 0);
    // One menu click plus the tick on two sources makes three; the same total after the calls
    // below proves that they started nothing.
    EXPECT_EQ(menu_test::AllStarts(audio.mixer), 3);

    // A type without an entry plays nothing.
    router->PlayMenuBtn(MenuAudioClips::SpinClick);
    router->PlayGameSfx(GameplayAudioClips::LevelFailed);
    EXPECT_EQ(menu_test::AllStarts(audio.mixer), 3);
}

// The lists are filled first, so a missing source, not a missing clip, is what keeps most of these
// calls silent.
TEST_F(SoundRouter, AMissingSourceReturnsQuietly) {
    router->allMenuBtnClips = {{MenuAudioClips::Default, Beep("click")}};
    router->allGameplayBtnClips = {{GameplayAudioClips::PauseBtn, Beep("pause")}};
    // One source never set, the others destroyed with their objects.
    router->menuBtnSource = nullptr;
    engine::Destroy(router->gameplayBtnSource->Owner());
    engine::Destroy(router->gameplaySfxSource->Owner());
    engine::Destroy(router->menuBgSource->Owner());
    // The frame lets the destruction take effect; the assertion after it confirms that the
    // router's reference now reads as empty, which is the state under test.
    eng.Frame(1.0f / 60);
    ASSERT_FALSE(router->gameplayBtnSource);
    // Drops whatever the teardown above logged, so the final check covers the play calls alone.
    engine::LogSink::Clear();

    router->PlayMenuBtn(MenuAudioClips::Default);
    router->PlayMenuBtn(MenuAudioClips::PlayBtn);  // no entry either
    router->PlayGameBtn(GameplayAudioClips::PauseBtn);
    router->PlayGameSfx(GameplayAudioClips::PauseBtn);
    router->PlayGameSfx(GameplayAudioClips::WarningEffect);
    router->PlayMenuBg(true);
    router->PlayMenuBg(false);

    EXPECT_EQ(menu_test::AllStarts(audio.mixer), 0);
    EXPECT_TRUE(engine::LogSink::Lines().empty());
}

// The clips last 0.3 s and only 0.1 s is mixed in all, so every voice is still sounding at the
// end: two clicks and two ticks give the four voices counted.
TEST_F(SoundRouter, TwoQuickCallsForTheSameClipBothSound) {
    router->allMenuBtnClips = {{MenuAudioClips::Default, Beep("click", 0.3)}};
    router->allGameplayBtnClips = {{GameplayAudioClips::TickEffect, Beep("tick", 0.3)}};
    router->PlayMenuBtn(MenuAudioClips::Default);
    audio.mixer.MixHeadless(0.05);
    router->PlayMenuBtn(MenuAudioClips::Default);
    router->PlayGameSfx(GameplayAudioClips::TickEffect);
    router->PlayGameSfx(GameplayAudioClips::TickEffect);
    audio.mixer.MixHeadless(0.05);

    EXPECT_EQ(Starts(audio.mixer, "click"), 2);
    EXPECT_EQ(Starts(audio.mixer, "tick"), 2);
    // Any event other than a start would mean that a later call disturbed an earlier voice.
    for (const engine::VoiceRecord& r : audio.mixer.History()) {
        EXPECT_EQ(r.event, engine::VoiceEvent::Start) << "a one-shot was cut: " << r.clip;
    }
    EXPECT_EQ(audio.mixer.VoiceCount(), 4u);
}

TEST_F(SoundRouter, MusicStartsPausesAndGoesOnWhereItStopped) {
    struct Track {
        engine::AudioSource* source;
        std::function<void(bool)> play;
    };
    const Track tracks[] = {
        {router->menuBgSource.Get(), [this](bool on) { router->PlayMenuBg(on); }},
        {router->gameplayBgSource.Get(), [this](bool on) { router->PlayGameBg(on); }},
        {router->MiniGameBg.Get(), [this](bool on) { router->PlayMiniGameBg(on); }},
    };
    for (const Track& track : tracks) {
        engine::AudioSource* source = track.source;
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->group, "Bgs");
        EXPECT_TRUE(source->loop);
        // Two seconds is well beyond the 0.25 s mixed below, so the pause falls inside the first
        // pass of the loop.
        source->clip = Beep("loop of " + source->Owner()->Name(), 2.0);
        audio.mixer.ClearHistory();

        track.play(true);
        EXPECT_TRUE(source->IsPlaying());
        track.play(true);  // already playing: not restarted
        audio.mixer.MixHeadless(0.25);
        track.play(false);
        EXPECT_FALSE(source->IsPlaying());
        track.play(true);
        EXPECT_TRUE(source->IsPlaying());

        std::vector<engine::VoiceEvent> events;
        for (const auto& r : audio.mixer.History()) events.push_back(r.event);
        // The exact sequence matters: a second Start would mean the track was restarted, either by
        // the repeated play call or after the pause.
        EXPECT_EQ(events, (std::vector<engine::VoiceEvent>{engine::VoiceEvent::Start,
                                                           engine::VoiceEvent::Pause,
                                                           engine::VoiceEvent::Resume}))
            << source->Owner()->Name();
        // Ends this track before the next one is tried; the history is cleared again at the top of
        // the loop, so this stop is not counted there.
        source->Stop();
    }
}

TEST(SoundRouterLifetime, ASecondRouterInALaterSceneRemovesItselfAndTheFirstPlaysOn) {
    menu_test::MixerScope audio;
    engine::Engine eng;
    const engine::ClipLibrary& clips = menu_test::GameClips();
    int builds = 0;
    // Both scenes build a router, so each load after the first creates a duplicate beside the
    // surviving one. The counter proves the builder really ran: MainMenu, Gameplay, MainMenu make
    // three.
    const auto scene = [&] {
        ++builds;
        game::CreateSoundManager(eng, &clips);
    };
    eng.RegisterScene("MainMenu", scene);
    eng.RegisterScene("Gameplay", scene);
    EXPECT_EQ(SoundManager::Instance(), nullptr);

    ASSERT_TRUE(eng.LoadSceneNow("MainMenu"));
    eng.Frame(1.0f / 60);
    SoundManager* first = SoundManager::Instance();
    ASSERT_NE(first, nullptr);
    // A raw pointer would stay non-null after the object was destroyed; the reference turns empty,
    // so it can show whether the first router survived.
    engine::Ref<SoundManager> firstRef(first);
    first->PlayMenuBg(true);
    ASSERT_TRUE(first->menuBgSource->IsPlaying());

    for (const char* next : {"Gameplay", "MainMenu"}) {
        ASSERT_TRUE(eng.LoadSceneNow(next));
        eng.Frame(1.0f / 60);
        eng.Frame(1.0f / 60);
        ASSERT_TRUE(firstRef) << next;
        EXPECT_EQ(SoundManager::Instance(), first);
        // Checked after two frames, by which time the duplicate must be gone.
        EXPECT_EQ(engine::FindObjectsOfType<SoundManager>().size(), 1u) << next;
        EXPECT_TRUE(first->menuBgSource->IsPlaying()) << next;
    }
    EXPECT_EQ(builds, 3);
    first->PlayMenuBtn(MenuAudioClips::PlayBtn);
    EXPECT_EQ(Starts(audio.mixer, "Menu/PlayBtn", "UI"), 1);
}

TEST(SoundRouterLifetime, InstanceFindsARouterAndKeepsItAcrossLoads) {
    engine::Engine eng;
    // A router whose creation step has not run yet (built inside a scope that is still open).
    SoundManager* found = nullptr;
    eng.RegisterScene("Menu", [&] {
        engine::ConstructionScope scope;
        game::CreateSoundManager(eng, nullptr);
        // Asked for while the scope is still open, so the router must be found without relying on
        // its creation step. The same object must then survive a load of a scene that builds none.
        found = SoundManager::Instance();
    });
    eng.RegisterScene("Other", [] {});
    ASSERT_TRUE(eng.LoadSceneNow("Menu"));
    ASSERT_NE(found, nullptr);
    engine::Ref<SoundManager> ref(found);
    ASSERT_TRUE(eng.LoadSceneNow("Other"));
    eng.Frame(1.0f / 60);
    EXPECT_TRUE(ref);
    EXPECT_EQ(SoundManager::Instance(), found);
}

TEST(SoundRouterClips, ListsHoldEveryLibrarySoundByItsNameAndNameTheMissingOnce) {
    menu_test::MixerScope audio;
    engine::Engine eng;
    const engine::ClipLibrary& clips = menu_test::GameClips();
    engine::LogSink::Clear();
    // Echo is off only while the router is built, the step that may warn about missing clips; the
    // checks below count the recorded lines.
    engine::LogSink::SetEcho(false);
    SoundManager* router = game::CreateSoundManager(eng, &clips);
    engine::LogSink::SetEcho(true);

    std::vector<std::string> missing;
    std::size_t expectedMenu = 0;
    for (MenuAudioClips type : game::kAllMenuAudioClips) {
        const std::string name = "Menu/" + std::string(game::MenuAudioClipName(type));
        const bool inLibrary = clips.Find(name) != nullptr;
        expectedMenu += inLibrary;
        if (!inLibrary) missing.push_back(name);
        // Each entry holds its own clip.
        for (const auto& e : router->allMenuBtnClips) {
            if (e.ClipType == type) {
                EXPECT_EQ(e.Clip, clips.Find(name));
            }
        }
    }
    // The loop above accepts a type that has no entry, so the size is what reveals an entry left
    // out or added.
    EXPECT_EQ(router->allMenuBtnClips.size(), expectedMenu);
    std::size_t expectedGameplay = 0;
    for (GameplayAudioClips type : game::kAllGameplayAudioClips) {
        const std::string name = "Gameplay/" + std::string(game::GameplayAudioClipName(type));
        expectedGameplay += clips.Find(name) != nullptr;
        if (!clips.Find(name)) missing.push_back(name);
    }
    EXPECT_EQ(router->allGameplayBtnClips.size(), expectedGameplay);
    EXPECT_EQ(router->menuBgSource->clip, clips.Find("Music/Menu"));
    EXPECT_EQ(router->gameplayBgSource->clip, clips.Find("Music/Gameplay"));
    EXPECT_EQ(router->MiniGameBg->clip, clips.Find("Music/MiniGame"));

    // Every sound that some screen plays has its clip; only the two that nothing plays may lack
    // one.
    for (const std::string& name : missing) {
        EXPECT_TRUE(name == "Menu/ChallangeBtn" || name == "Menu/SpinClick") << name;
    }
    // However many clips are missing, one warning covers them: with two missing names the count is
    // still 1, and each name must appear in exactly one warning.
    const std::size_t warnings =
        engine::LogSink::CountContaining("no clip in the sound library", engine::LogLevel::Warning);
    EXPECT_EQ(warnings, missing.empty() ? 0u : 1u);
    for (const std::string& name : missing) {
        EXPECT_EQ(engine::LogSink::CountContaining(name, engine::LogLevel::Warning), 1u) << name;
    }
    engine::LogSink::Clear();
}

}  // namespace
