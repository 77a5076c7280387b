/*
 * Checks how queued pointer and key events become the down, held and up answers that components
 * poll. Events wait in the fixture's installed Input until a frame runs, and a probe component
 * records what its Update sees in each frame. Other cases query the static accessors after a
 * frame, including after focus loss and with no Input installed. The last case covers key name
 * spelling on its own, without an engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/input/key_names.hpp"

namespace {

using engine::Engine;
using engine::Input;
using engine::InputEvent;
using engine::Vec2;

/// What a component polling the pointer in Update sees, frame by frame.
struct PointerProbe : engine::Component {
    std::vector<std::string> seen;
    void Update() override {
        std::string s;
        if (Input::GetMouseButtonDown(0)) s += "down ";
        if (Input::GetMouseButton(0)) s += "held ";
        if (Input::GetMouseButtonUp(0)) s += "up ";
        seen.push_back(s);
    }
};

class InputTest : public ::testing::Test {
  protected:
    void Frame() { eng.Frame(1.0f / 60); }
    Engine eng;
    // Must stay declared after the engine: members are initialized in declaration order, and
    // Install needs a constructed engine.
    Input& in = Input::Install(eng);
};

TEST_F(InputTest, PressHoldReleaseAreLatchedPerFrame) {
    auto* probe = engine::CreateObject("P")->AddComponent<PointerProbe>();
    in.Queue(InputEvent::PointerDown({10, 20}));
    Frame();
    Frame();
    in.Queue(InputEvent::PointerMove({30, 40}));
    Frame();
    in.Queue(InputEvent::PointerUp({30, 40}));
    Frame();
    Frame();
    // One entry per frame. The press frame reports down and held together, while the release frame
    // reports up without held.
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"down held ", "held ", "held ", "up ", ""}));
    EXPECT_EQ(Input::MousePosition().xy(), (Vec2{30, 40}));
}

TEST_F(InputTest, QuickTapQueuedBetweenTwoFramesIsSplitSoThePressIsSeen) {
    auto* probe = engine::CreateObject("P")->AddComponent<PointerProbe>();
    // A fast finger: press and release both arrive before the next frame, and a second tap
    // follows at once.
    in.Queue(InputEvent::PointerDown({5, 5}));
    in.Queue(InputEvent::PointerUp({5, 5}));
    in.Queue(InputEvent::PointerDown({7, 7}));
    in.Queue(InputEvent::PointerUp({7, 7}));
    for (int i = 0; i < 5; ++i) Frame();
    // Two taps need four frames, because a press and its release never share one. The fifth frame
    // shows that nothing is left over.
    EXPECT_EQ(probe->seen,
              (std::vector<std::string>{"down held ", "up ", "down held ", "up ", ""}));
    EXPECT_EQ(in.PendingCount(), 0u);
}

TEST_F(InputTest, KeysByNameIgnoreLetterCaseAndReleaseOnFocusLoss) {
    in.Queue(InputEvent::KeyDown("b"));
    in.Queue(InputEvent::KeyDown("Escape"));
    Frame();
    EXPECT_TRUE(Input::GetKeyDown("B"));
    EXPECT_TRUE(Input::GetKeyDown("b"));
    EXPECT_TRUE(Input::GetKey("Escape"));
    EXPECT_FALSE(Input::GetKeyDown("Space"));
    Frame();
    // Down lasts for the press frame only, while held stays true until a release.
    EXPECT_FALSE(Input::GetKeyDown("B"));
    EXPECT_TRUE(Input::GetKey("B"));
    // The window loses focus while both keys are held: no release event will come.
    eng.SetFocus(false);
    // The forced releases show up in the next frame as ordinary key-up answers.
    Frame();
    EXPECT_TRUE(Input::GetKeyUp("B"));
    EXPECT_TRUE(Input::GetKeyUp("Escape"));
    EXPECT_FALSE(Input::GetKey("B"));
}

// Uses a plain engine instead of the fixture, so no Input is installed; the static accessors must
// still answer, with false or a zero vector.
TEST(InputWithoutModule, AccessorsReportNothing) {
    Engine eng;
    eng.Frame(1.0f / 60);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetKey("A"));
    EXPECT_EQ(Input::MousePosition(), engine::Vec3{});
}

TEST(KeyNames, CanonicalSpellings) {
    // An empty result means the name is rejected: F0 and F13 are not accepted as function keys,
    // and "Esc" is no alias for "Escape".
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"a", "A"},     {"Z", "Z"},   {"escape", "Escape"}, {"SPACE", "Space"},
                 {"f11", "F11"}, {"F1", "F1"}, {"F13", ""},          {"F0", ""},
                 {"7", "7"},     {"", ""},     {"Esc", ""},          {"?", ""}};
    for (const auto& c : cases) EXPECT_EQ(engine::NormalizeKeyName(c.in), c.out) << c.in;
}

}  // namespace
