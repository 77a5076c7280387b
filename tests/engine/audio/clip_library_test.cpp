/*
 * Loads clip libraries from folders of JSON recipes and checks when clips get their samples, how
 * faults in the list or a recipe are reported, and whether the shipped sounds keep to set levels
 * and lengths. The fixture's tests write recipes and a clips.json into a temporary folder, load
 * it, then look clips up by name and read or play them. Rendering may go on in the background, so
 * tests wait on a clip with WaitFor, or on the library with WaitUntilReady, before they rely on
 * its samples. The last two tests do the same with the shipped audio folder, measuring the samples
 * and then mixing two of the clips.
 */
#include "engine/audio/clip_library.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "engine/audio/audio_mixer.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The shipped recipes are read in place; tests that write files use the ClipFolder fixture's own
// folder instead.
const std::string kAudioDir = std::string(PLANKFALL_TEST_CONTENT_DIR) + "/audio";

// A folder of recipes written by the test, removed afterwards.
class ClipFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        // The running test's name is part of the path, so two different tests of this fixture can
        // run at the same time without sharing files.
        m_dir = fs::temp_directory_path() /
                ("plankfall_clips_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was killed never reached TearDown, so whatever it left under this name is
        // cleared first.
        fs::remove_all(m_dir);
        // An ofstream creates no folders, so fx must exist before a test writes "fx/Tick.json".
        fs::create_directories(m_dir / "fx");
    }
    void TearDown() override { fs::remove_all(m_dir); }
    // Replaces a file of the same name. The temporary stream closes at the end of the statement,
    // so the text is on disk before a following Load reads it.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(m_dir / name) << text;
    }
    std::string Dir() const { return m_dir.string(); }

    // A recipe with no "kind" counts as a sound effect, which the background modes treat
    // differently from music.
    static constexpr const char* kTick =
        R"({"layers": [{"instrument": {"wave": "sine"}, "note": "C5", "length": 0.05}]})";
    // Four beats at 120 a minute last 4 * 60 / 120 = 2 seconds, the length the tests expect of
    // this loop.
    static constexpr const char* kLoop =
        R"({"kind": "music", "tempo": 120, "loopBeats": 4,
            "tracks": [{"instrument": {"wave": "triangle"}, "notes": [["C4", 0, 1], ["E4", 2, 1]]}]})";

    fs::path m_dir;
};

TEST_F(ClipFolder, LoadsClipsWithTheirGroups) {
    Write("fx/Tick.json", kTick);
    Write("Loop.json", kLoop);
    Write("clips.json", R"({"clips": {"Menu/Tick": {"recipe": "fx/Tick.json", "group": "UI"},
                                      "Music/Loop": {"recipe": "Loop.json", "group": "Bgs"}}})");
    // The same files are loaded afresh in each mode: the modes may differ in when samples arrive,
    // not in names, groups, lengths or the finished result.
    for (ClipRendering mode : {ClipRendering::AllNow, ClipRendering::MusicInBackground,
                               ClipRendering::AllInBackground}) {
        std::string error;
        auto library = ClipLibrary::Load(Dir(), error, {.render = mode});
        ASSERT_NE(library, nullptr) << error;
        auto tick = library->Find("Menu/Tick");
        auto loop = library->Find("Music/Loop");
        ASSERT_NE(tick, nullptr);
        ASSERT_NE(loop, nullptr);
        EXPECT_EQ(library->Find("Menu/Nope"), nullptr);
        EXPECT_EQ(library->GroupOf("Menu/Tick"), "UI");
        EXPECT_EQ(library->GroupOf("Music/Loop"), "Bgs");
        EXPECT_EQ(library->GroupOf("Menu/Nope"), "");
        // A music clip reports its loop's length even while it is still being rendered.
        EXPECT_DOUBLE_EQ(loop->Length(), 2.0);
        // Here Load itself must have rendered the effect. With AllInBackground the effect may or
        // may not be done by now, so a check in that mode would depend on timing.
        if (mode == ClipRendering::MusicInBackground) {
            EXPECT_TRUE(tick->IsReady());
        }
        library->WaitUntilReady();
        EXPECT_TRUE(library->AllReady());
        // 2 seconds at 44100 frames a second.
        EXPECT_EQ(loop->FrameCount(), 88200u);
        EXPECT_EQ(tick->Name(), "Menu/Tick");
    }
}

// True once the clip is ready; false if a minute goes by first (a worker that never ran).
bool WaitFor(const std::shared_ptr<const AudioClip>& clip) {
    // The steady clock keeps the limit at a minute even if the system time is changed meanwhile.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!clip->IsReady()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST_F(ClipFolder, InTheBackgroundMusicIsRenderedOnlyWhenFirstPlayed) {
    Write("fx/Tick.json", kTick);
    Write("Loop.json", kLoop);
    Write("Other.json", kLoop);
    Write("clips.json", R"({"clips": {"Menu/Tick": {"recipe": "fx/Tick.json", "group": "UI"},
                                      "Music/Loop": {"recipe": "Loop.json", "group": "Bgs"},
                                      "Music/Other": {"recipe": "Other.json", "group": "Bgs"}}})");
    std::string error;
    auto library = ClipLibrary::Load(Dir(), error, {.render = ClipRendering::AllInBackground});
    ASSERT_NE(library, nullptr) << error;
    auto tick = library->Find("Menu/Tick");
    auto loop = library->Find("Music/Loop");
    auto other = library->Find("Music/Other");
    // The sound effect renders at once, on its own.
    ASSERT_TRUE(WaitFor(tick));
    // No race with the worker: in this mode music stays unrendered until something asks for it,
    // however long the effect took.
    EXPECT_FALSE(loop->IsReady());
    EXPECT_FALSE(loop->WasRequested());
    EXPECT_FALSE(library->AllReady());

    // Playing the loop asks for it; its voice waits silent, then plays from its start.
    AudioMixer mixer;
    const VoiceId voice = mixer.PlayVoice({.clip = loop, .group = "Bgs", .loop = true});
    EXPECT_TRUE(loop->WasRequested());
    ASSERT_TRUE(WaitFor(loop));
    EXPECT_EQ(loop->FrameCount(), 88200u);
    EXPECT_EQ(mixer.VoicePosition(voice), 0.0);
    // One beat is 0.5 seconds and the first note starts at beat 0, so this half second must
    // already be loud if the voice began at the loop's start.
    const std::vector<float> out = mixer.MixHeadless(0.5);
    EXPECT_GT(*std::max_element(out.begin(), out.end()), 0.1f);
    EXPECT_FALSE(other->IsReady());  // nobody played it

    // Waiting for the whole library also gets unplayed music rendered; otherwise this call could
    // not end with the other loop ready.
    library->WaitUntilReady();
    EXPECT_TRUE(other->IsReady());
    EXPECT_TRUE(library->AllReady());
}

TEST_F(ClipFolder, ALibraryGoneBeforeItsMusicWasAskedForLeavesItSilent) {
    Write("Loop.json", kLoop);
    Write("clips.json", R"({"clips": {"Music/Loop": {"recipe": "Loop.json", "group": "Bgs"}}})");
    std::string error;
    auto library = ClipLibrary::Load(Dir(), error);
    ASSERT_NE(library, nullptr) << error;
    std::shared_ptr<const AudioClip> loop = library->Find("Music/Loop");
    // The test's shared pointer keeps the clip alive past this point, but what would have rendered
    // it is gone, so the request made by PlayVoice below must do no harm.
    library.reset();
    // A source may still hold the clip: playing it then is silence, not a crash.
    AudioMixer mixer;
    const VoiceId voice = mixer.PlayVoice({.clip = loop, .group = "Bgs", .loop = true});
    // A voice whose clip has no samples still counts as playing; it is not dropped or ended early.
    EXPECT_TRUE(mixer.IsPlaying(voice));
    const std::vector<float> out = mixer.MixHeadless(0.1);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return x == 0.0f; }));
    EXPECT_FALSE(loop->IsReady());
}

TEST_F(ClipFolder, BadFilesStopTheLoadWithOneMessage) {
    Write("fx/Tick.json", kTick);
    Write(
        "fx/Bad.json",
        R"({"layers": [{"instrument": {"wave": "sine", "gain": "loud"}, "note": "C5", "length": 0.1}]})");
    // The message is a std::string because it holds the folder's path, known only at run time.
    // Faults inside a recipe are reported under the recipe's file, faults in the list under
    // clips.json.
    struct Case {
        const char* list;
        std::string message;
    } cases[] = {
        {R"({"clips": {"A": {"recipe": "fx/Bad.json", "group": "UI"}}})",
         Dir() + "/fx/Bad.json: layers[0].instrument.gain: must be a number"},
        {R"({"clips": {"A": {"recipe": "fx/Tick.json", "group": "Music"}}})",
         Dir() + "/clips.json: clips.A.group: must be \"Bgs\", \"Sfxs\" or \"UI\", not \"Music\""},
        {R"({"clips": {"A": {"recipe": "../outside.json", "group": "UI"}}})",
         Dir() + "/clips.json: clips.A.recipe: must be a path inside " + Dir()},
        {R"({"clips": {"A": {"recipe": "/etc/passwd", "group": "UI"}}})",
         Dir() + "/clips.json: clips.A.recipe: must be a path inside " + Dir()},
        {R"({"clips": {"A": {"recipe": "fx/Tick.json", "group": "UI", "loop": true}}})",
         Dir() + "/clips.json: clips.A.loop: unknown key"},
        {R"({"clips": {"A": {"recipe": "fx/Missing.json", "group": "UI"}}})",
         Dir() + "/fx/Missing.json: cannot be read"},
        {R"({"clip": {}})", Dir() + "/clips.json: clips: must be an object of clip names"},
    };
    // Each round overwrites clips.json and leaves the recipes in fx alone, so the list alone
    // decides which fault is met. The whole message is compared, path included.
    for (const Case& c : cases) {
        Write("clips.json", c.list);
        std::string error;
        EXPECT_EQ(ClipLibrary::Load(Dir(), error), nullptr) << c.list;
        EXPECT_EQ(error, c.message) << c.list;
    }
    std::string error;
    EXPECT_EQ(ClipLibrary::Load(Dir() + "/nowhere", error), nullptr);
    EXPECT_EQ(error, Dir() + "/nowhere/clips.json: cannot be read");
}

// ---- the game's own sounds ----

// Every menu and gameplay clip type (ChallangeBtn and SpinClick are not played yet, but the router
// fills its list from every type), and the sounds of objects with their own sources.
const char* const kMenuClips[] = {
    "Default",          "PlayBtn",           "SettingBtn",         "DailyRewardBtn",
    "SpinnerWheelBtn",  "StoreBtn",          "SkinStoreBtn",       "BallonRaceBtn",
    "ChallangeBtn",     "MasterPassBtn",     "DailyQuestBtn",      "BackBtn",
    "ToggleOn",         "ToggleOff",         "SkinLockedEffect",   "SkinClaimEffect",
    "SkinSelectEffect", "RewardClaimEffect", "RewardNotAvaialble", "SpinClaimBtn",
    "SpinClick",        "ButtonPress"};
// "Default" and "BackBtn" are in the menu list too; the "Menu/" and "Gameplay/" prefixes added
// below keep them apart.
const char* const kGameplayClips[] = {
    "Default",       "PauseBtn",     "ResumeBtn",    "RestartBtn",   "HomeBtn",
    "LevelComplete", "CharacterSfx", "LevelFailed",  "PowerUpClick", "BackBtn",
    "NextContinue",  "TickEffect",   "TrophyAppear", "WarningEffect", "CountdownTick"};
const char* const kObjectClips[] = {"ScrewPull",      "ScrewPush", "WrongClick",   "HammerHit",
                                    "ElectricStrike", "SpinWheel", "ChestFilling", "GiftBoxOpen",
                                    "ChestReward",    "CardAppear"};
const char* const kMusic[] = {"Menu", "Gameplay", "MiniGame"};

TEST(ShippedAudio, EveryClipIsListedAndRendersClean) {
    std::string error;
    auto library = ClipLibrary::Load(kAudioDir, error, {.render = ClipRendering::AllNow});
    ASSERT_NE(library, nullptr) << error;

    std::set<std::string> expected;
    for (const char* n : kMenuClips) expected.insert(std::string("Menu/") + n);
    for (const char* n : kGameplayClips) expected.insert(std::string("Gameplay/") + n);
    for (const char* n : kObjectClips) expected.insert(std::string("Sfx/") + n);
    for (const char* n : kMusic) expected.insert(std::string("Music/") + n);
    std::set<std::string> listed;
    for (const auto& e : library->Entries()) listed.insert(e.name);
    // Equality works both ways: a clip missing from clips.json fails, and so does a new one not
    // added to the tables above.
    EXPECT_EQ(listed, expected);

    for (const auto& e : library->Entries()) {
        SCOPED_TRACE(e.name);
        const std::vector<float>& s = e.clip->Samples();
        ASSERT_TRUE(e.clip->IsReady());
        ASSERT_FALSE(s.empty());
        float peak = 0;
        double sum = 0;
        for (float x : s) {
            ASSERT_TRUE(std::isfinite(x));
            peak = std::max(peak, std::fabs(x));
            sum += x;
        }
        // The limits allow peaks from about 0.501 to 0.901 of full scale. A silent clip gives
        // minus infinity and fails the lower one.
        const double peakDb = 20 * std::log10(peak);
        EXPECT_GE(peakDb, -6.0);
        EXPECT_LE(peakDb, -0.9);
        EXPECT_LT(std::fabs(sum / static_cast<double>(s.size())), 1e-4);  // no DC
        const bool music = e.name.rfind("Music/", 0) == 0;
        EXPECT_EQ(e.music, music);
        if (music) {
            EXPECT_EQ(e.group, "Bgs");
            EXPECT_GE(e.clip->Length(), 16.0);
            EXPECT_LE(e.clip->Length(), 30.0);
            // The join of the loop is no jump: the last sample runs into the first as
            // neighbouring samples do.
            float around = 0;
            // Takes the largest step between neighbours among the first 17 and the last 17
            // samples, as the measure of how fast the wave moves near the join.
            for (std::size_t i = 1; i <= 16; ++i) {
                around = std::max({around, std::fabs(s[i] - s[i - 1]),
                                   std::fabs(s[s.size() - i] - s[s.size() - i - 1])});
            }
            // With a largest step of 0.01, the join may jump by 0.0201. The small constant leaves
            // room for 16-bit rounding, about three steps of 1/32768, where the wave is nearly
            // flat.
            EXPECT_LE(std::fabs(s.front() - s.back()), around * 2.0f + 1e-4f);
        } else {
            // An effect in "Bgs" would go quiet whenever the music is switched off.
            EXPECT_NE(e.group, "Bgs");
            // Starts and ends in silence: no click when it starts or when it is cut at its end.
            EXPECT_LT(std::fabs(s.front()), 1e-3f);
            EXPECT_LT(std::fabs(s.back()), 1e-3f);
            EXPECT_LE(e.clip->Length(), 3.0);
        }
    }
}

TEST(ShippedAudio, PlaysThroughTheMixerIntoItsGroup) {
    std::string error;
    auto library = ClipLibrary::Load(kAudioDir, error);  // as the game does: in the background
    ASSERT_NE(library, nullptr) << error;
    AudioMixer mixer;
    mixer.PlayVoice({.clip = library->Find("Music/Menu"),
                     .group = library->GroupOf("Music/Menu"),
                     .loop = true});
    mixer.PlayVoice(
        {.clip = library->Find("Sfx/ScrewPull"), .group = library->GroupOf("Sfx/ScrewPull")});
    // Both voices were started on clips that may still be pending, and a pending clip mixes as
    // silence, so the mix has to come after this wait.
    library->WaitUntilReady();
    const std::vector<float> both = mixer.MixHeadless(0.5);
    mixer.SetFloat("Bgs", -80);  // the music switch turned off
    // The first 0.02 seconds after the change are mixed and thrown away, so the exact zero below
    // is asked only of what follows.
    mixer.MixHeadless(0.02);
    // Covers 0.52 to 1.02 seconds after the start, so "Sfx/ScrewPull" has to end within 0.52
    // seconds even though effects in general may last 3.
    const std::vector<float> none = mixer.MixHeadless(0.5);
    auto peak = [](const std::vector<float>& v) {
        float p = 0;
        for (float x : v) p = std::max(p, std::fabs(x));
        return p;
    };
    EXPECT_GT(peak(both), 0.3f);
    // As a plain gain, -80 dB would be 0.0001 and leave a faint signal; exact zero means the group
    // is cut off altogether.
    EXPECT_EQ(peak(none), 0.0f);  // the screw sound is over, the music muted
    // The history starts with the earliest voice, so the music has to be played before the screw
    // sound above.
    EXPECT_EQ(mixer.History().front().clip, "Music/Menu");
}

}  // namespace
}  // namespace engine
