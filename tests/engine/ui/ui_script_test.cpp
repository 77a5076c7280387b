/*
 * Drives a small menu through script commands, one text line at a time, and checks the exit code,
 * the printed text and what the widgets did. The fixture builds the scene and registers the
 * commands on a driver whose frame function advances the engine by 1/60 s, so a command that needs
 * frames runs them itself. Run() hands over one line and leaves its output in out and err until
 * the next call. In these tests -1 means the script goes on, 2 that the line failed or was
 * malformed, and 1 that a wait ran out of time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "engine/automation/script_driver.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_script_commands.hpp"
#include "tests/engine/ui/ui_test_support.hpp"

namespace {

/// Counts the frames in which a key went down.
struct KeyProbe : engine::Component {
    int escapes = 0;
    void Update() override { escapes += engine::Input::GetKeyDown("Escape") ? 1 : 0; }
};

/// Shows an object once it has counted `after` frames.
struct ShowLater : engine::Component {
    engine::SceneObject* target = nullptr;
    int after = 0;
    int frames = 0;
    void Update() override {
        // The count rises before the comparison, so with `after` at 0 the first frame already
        // compares 1 and the target stays hidden. Equality also means the object is shown once,
        // not again in later frames.
        if (++frames == after) target->SetActive(true);
    }
};

// A menu with a Play button, a Music toggle, a title and a popup that, when shown, covers Play.
class UiScript : public ::testing::Test {
  public:
    // The geometry matters: Play spans y -360 to -240 and Popup, on the same centre, -600 to 0, so
    // a shown popup hides Play entirely, while Music at 250 to 350 stays free.
    UiScript() {
        engine::RegisterUiScriptCommands(driver);
        engine::Canvas* canvas = uitest::MakeCanvas("Canvas");
        menu = uitest::MakeRect("Menu", canvas->Owner(), {0, 0}, {1080, 1920})->Owner();
        play = uitest::MakeButton("Play", menu, {0, -300}, {300, 120});
        play->onClick.AddSceneListener([this] { ++plays; });
        music = uitest::MakeImage("Music", menu, {0, 300}, {200, 100})
                    ->Owner()
                    ->AddComponent<engine::Toggle>();
        music->onValueChanged.AddListener([this](bool) { ++musicChanges; });
        auto* title = uitest::MakeRect("Title", menu, {0, 700}, {800, 100})
                          ->Owner()
                          ->AddComponent<engine::Text>();
        title->text = "Héllo";
        title->raycastTarget = false;
        popup = uitest::MakeImage("Popup", menu, {0, -300}, {600, 600})->Owner();
        popup->SetActive(false);
        probe = engine::CreateObject("Probe")->AddComponent<KeyProbe>();
        eng.Frame(1.0f / 60);
    }
    /// Runs one line; returns its exit code (-1: go on) and keeps what it printed.
    int Run(const std::string& line) {
        out.str("");
        err.str("");
        return driver.RunLine(line, 1, out, err);
    }

    // Members are built in this order and destroyed in reverse: the size is set before the engine
    // exists and put back after it is gone, and the driver, which is given eng, comes after it.
    uitest::ScreenSize screen{1080, 1920};
    engine::Engine eng;
    engine::ScriptDriver driver{eng, [this] { eng.Frame(1.0f / 60); }};
    engine::SceneObject* menu = nullptr;
    engine::SceneObject* popup = nullptr;
    engine::Button* play = nullptr;
    engine::Toggle* music = nullptr;
    KeyProbe* probe = nullptr;
    int plays = 0;
    int musicChanges = 0;
    std::ostringstream out, err;
};

TEST_F(UiScript, ClickAndToggleGoThroughTheRouting) {
    EXPECT_EQ(Run("click Menu/Play"), -1) << err.str();
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(Run("toggle Menu/Music on"), -1) << err.str();
    EXPECT_TRUE(music->IsOn());
    EXPECT_EQ(Run("toggle Music on"), -1) << err.str();  // already on: not clicked again
    // Two "on" commands but one change: the second found the toggle already in the wanted state.
    EXPECT_EQ(musicChanges, 1);
    EXPECT_EQ(Run("toggle Music off"), -1) << err.str();
    EXPECT_FALSE(music->IsOn());

    // With the popup shown, Play is under it: the script fails as a finger would.
    popup->SetActive(true);
    EXPECT_EQ(Run("click Menu/Play"), 2);
    EXPECT_NE(err.str().find("covered by 'Popup'"), std::string::npos) << err.str();
    // The same covered button is no error for click-if: it reports "go on", prints nothing and
    // does not press, so plays stays at 1.
    EXPECT_EQ(Run("click-if Menu/Play"), -1);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(plays, 1);
}

TEST_F(UiScript, ClickFailsWithAReasonAndClickIfStaysQuiet) {
    // Each row breaks the scene in one way, or not at all, then runs a line that must fail; the
    // reason is matched as a part of the error text.
    const struct {
        std::function<void(UiScript&)> setup;
        std::string line;
        std::string reason;
    } cases[] = {
        {[](UiScript&) {}, "click Menu/Nothing", "no object at 'Menu/Nothing'"},
        {[](UiScript& t) { t.play->Owner()->SetActive(false); }, "click Play",
         "'Play' is inactive"},
        {[](UiScript& t) { t.play->interactable = false; }, "click Play",
         "'Play' is not interactable"},
        {[](UiScript&) {}, "click Title", "'Title' is not a button or toggle"},
        {[](UiScript&) {}, "toggle Play on", "'Play' is not a toggle"},
        {[](UiScript& t) {
             // With the centre at y 960 on screen, 5000 units down puts the button near 5960, far
             // below the 1920 pixel edge.
             t.play->Owner()->GetComponent<engine::RectTransform>()->SetAnchoredPosition(
                 {0, -5000});
         },
         "click Play", "'Play' is off screen"},
        {[](UiScript&) {}, "toggle Music maybe", "toggle needs PATH on|off"},
        {[](UiScript&) {}, "key Esc", "unknown key 'Esc'"},
        {[](UiScript&) {}, "tap 1 2", "tap needs a main camera"},
        {[](UiScript&) {}, "tap-screen 10", "tap-screen needs X Y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        c.setup(*this);
        EXPECT_EQ(Run(c.line), 2);
        EXPECT_NE(err.str().find(c.reason), std::string::npos) << err.str();
        // Rows that start with "click " are run again as click-if. substr(5) keeps the space, so
        // "click Play" turns into "click-if Play".
        if (c.line.rfind("click ", 0) == 0) {
            EXPECT_EQ(Run("click-if" + c.line.substr(5)), -1);
            EXPECT_EQ(err.str(), "");
        }
        // Put the scene back for the next case.
        play->Owner()->SetActive(true);
        play->interactable = true;
        play->Owner()->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, -300});
    }
    EXPECT_EQ(plays, 0);
}

TEST_F(UiScript, PrintTargetsKeysAndTaps) {
    // A target that lacks the asked component prints null instead of failing: Play has no Text of
    // its own, and Title is neither button nor toggle. The whole output is compared, newline
    // included.
    const struct {
        const char* line;
        const char* printed;
    } prints[] = {
        {"print text:Menu/Title", "text:Menu/Title = \"Héllo\"\n"},
        {"print text:Play", "text:Play = null\n"},
        {"print active:Menu/Popup", "active:Menu/Popup = false\n"},
        {"print active:Menu/Play", "active:Menu/Play = true\n"},
        {"print interactable:Play", "interactable:Play = true\n"},
        {"print interactable:Title", "interactable:Title = null\n"},
    };
    for (const auto& p : prints) {
        EXPECT_EQ(Run(p.line), -1) << err.str();
        EXPECT_EQ(out.str(), p.printed);
    }
    // A disabled button prints false, which keeps it apart from the null of an object that has no
    // such state.
    play->interactable = false;
    EXPECT_EQ(Run("print interactable:Play"), -1);
    EXPECT_EQ(out.str(), "interactable:Play = false\n");
    play->interactable = true;

    // The lower-case name reaches the probe that asks for "Escape", and the count of 1 shows the
    // key went down in a single frame.
    EXPECT_EQ(Run("key escape"), -1) << err.str();
    EXPECT_EQ(probe->escapes, 1);

    // Play sits 300 units below the centre: screen (540, 1260).
    EXPECT_EQ(Run("tap-screen 540 1260"), -1) << err.str();
    EXPECT_EQ(plays, 1);
    // A world tap goes through the main camera: 10 units tall over 1920 pixels, so world y -1.5625
    // is 300 pixels below the centre.
    auto* cam = engine::CreateObject("Main Camera")->AddComponent<engine::Camera>();
    // This is half the view's height, so one unit is 1920 / 10 = 192 pixels and 1.5625 units are
    // 300: the tap lands on the same spot as the screen tap above.
    cam->orthographicSize = 5;
    EXPECT_EQ(Run("tap 0 -1.5625"), -1) << err.str();
    EXPECT_EQ(plays, 2);
}

// The handler asks for another scene while the click is still being carried out, so the button may
// be gone when the command looks for the result; the click must count all the same.
TEST_F(UiScript, AClickThatReplacesTheSceneStillCountsAsArrived) {
    eng.RegisterScene("Next", [] { engine::CreateObject("Fresh"); });
    play->onClick.AddListener([this] { eng.LoadScene("Next"); });
    EXPECT_EQ(Run("click Menu/Play"), -1) << err.str();
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(Run("print scene"), -1);
    EXPECT_EQ(out.str(), "scene = \"Next\"\n");
    // The old path no longer leads to an object, and that prints false, not an error.
    EXPECT_EQ(Run("print active:Menu/Play"), -1);
    EXPECT_EQ(out.str(), "active:Menu/Play = false\n");
}

TEST_F(UiScript, WaitUntilRunsFramesUntilTheValueHoldsAndFailsWithOneLineWhenTimeIsUp) {
    // A row that succeeds stops at the frame where the value holds: 30 frames, half a second, out
    // of a limit of 60. A value that holds already costs no frame, which is why a limit of 0
    // seconds can succeed, and malformed lines run none either.
    const struct {
        const char* line;
        int showAfter;  // frames until the popup shows; 0: never
        int code;
        int framesRun;
        const char* error;
    } cases[] = {
        {"wait-until 1 active:Menu/Popup true", 30, -1, 30, ""},
        {"wait-until 1 active:Menu/Popup false", 30, -1, 0, ""},
        // 0.25 s is 15 frames: the popup is not there yet.
        {"wait-until 0.25 active:Menu/Popup true", 30, 1, 15,
         "script line 1: waited 0.25 s for active:Menu/Popup = true, still false\n"},
        {"wait-until 2 clickable:Menu/Play false", 10, -1, 10, ""},
        {"wait-until 0 clickable:Menu/Play true", 0, -1, 0, ""},
        {"wait-until soon active:Menu/Popup true", 0, 2, 0, "wait-until needs SECONDS"},
        {"wait-until 1 active:Menu/Popup", 0, 2, 0, "wait-until needs SECONDS"},
        {"wait-until 1 nothing:here 1", 0, 2, 0, "unknown print target 'nothing:here'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        popup->SetActive(false);
        auto* later = engine::CreateObject("Later")->AddComponent<ShowLater>();
        later->target = popup;
        later->after = c.showAfter;
        // Its first Update comes with the first frame the command runs.
        EXPECT_EQ(Run(c.line), c.code);
        EXPECT_EQ(later->frames, c.framesRun);
        EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
        if (c.code == 1) {
            // For a timeout the full text is compared, which proves that one line is printed and
            // nothing else.
            EXPECT_EQ(err.str(), c.error);
        }
        // A counter left alive would go on counting through the next rows and could show the popup
        // at the wrong frame.
        engine::Destroy(later->Owner());
        eng.FlushForTest();
    }
}

}  // namespace
