#pragma once
// Shared by the settings and sound tests: the game's real clips and word tables (loaded once per
// test run), a mixer of the test's own, and counts of what the mixer started.

#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/clip_library.hpp"
#include "engine/text/localization.hpp"

namespace menu_test {

/// The clips of content/audio. Effects are rendered before the first use; music follows in the
/// background (a voice on it starts when its samples arrive).
inline const engine::ClipLibrary& GameClips() {
    static const std::unique_ptr<engine::ClipLibrary> clips = [] {
        std::string error;
        auto lib =
            engine::ClipLibrary::Load(std::string(PLANKFALL_TEST_CONTENT_DIR) + "/audio", error,
                                      {.render = engine::ClipRendering::MusicInBackground});
        EXPECT_NE(lib, nullptr) << error;
        return lib;
    }();
    return *clips;
}

/// The word tables of content/text, loaded on first use into an instance of the tests' own.
inline engine::Localization& WordTables() {
    static engine::Localization texts;
    static const bool loaded = [] {
        const std::string error = texts.Load(std::string(PLANKFALL_TEST_CONTENT_DIR) + "/text");
        EXPECT_EQ(error, "");
        return error.empty();
    }();
    (void)loaded;
    return texts;
}

/// Installs WordTables() as engine::Texts() in English for the test's lifetime; the process-wide
/// default stays untouched. Declare it before the engine, so that labels stop listening first.
struct WordTablesScope {
    WordTablesScope() {
        engine::SetTexts(&WordTables());
        WordTables().SetLanguage(0);
    }
    ~WordTablesScope() { engine::SetTexts(nullptr); }
    WordTablesScope(const WordTablesScope&) = delete;
    WordTablesScope& operator=(const WordTablesScope&) = delete;
};

/// A fresh mixer installed as the process-wide one for the test's lifetime.
struct MixerScope {
    MixerScope() { engine::SetAudio(&mixer); }
    ~MixerScope() { engine::SetAudio(nullptr); }
    MixerScope(const MixerScope&) = delete;
    MixerScope& operator=(const MixerScope&) = delete;
    engine::AudioMixer mixer;
};

/// How many voices of `clip` the mixer started (into `group`, when given).
inline int Starts(const engine::AudioMixer& mixer, std::string_view clip,
                  std::string_view group = {}) {
    int n = 0;
    for (const engine::VoiceRecord& r : mixer.History()) {
        if (r.event == engine::VoiceEvent::Start && r.clip == clip &&
            (group.empty() || r.group == group)) {
            ++n;
        }
    }
    return n;
}

/// How many voices the mixer started at all.
/// Every start but the taps every press of a button plays under its own sound.
inline int StartsBesidesPresses(const engine::AudioMixer& mixer) {
    int n = 0;
    for (const engine::VoiceRecord& r : mixer.History()) {
        n += r.event == engine::VoiceEvent::Start && r.clip != "Menu/ButtonPress";
    }
    return n;
}

inline int AllStarts(const engine::AudioMixer& mixer) {
    int n = 0;
    for (const engine::VoiceRecord& r : mixer.History()) n += r.event == engine::VoiceEvent::Start;
    return n;
}

/// A mixer parameter, decibels (NaN when it does not exist).
inline float Volume(const engine::AudioMixer& mixer, std::string_view parameter) {
    float dB = std::numeric_limits<float>::quiet_NaN();
    mixer.GetFloat(parameter, dB);
    return dB;
}

}  // namespace menu_test
