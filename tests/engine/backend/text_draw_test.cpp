// Text through the font chain: every language's words have glyphs, scripts are shaped with the
// right face, and labels are drawn where their widgets are, once.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/backend/sdl/font_chain.hpp"
#include "engine/backend/sdl/sdl_text_measurer.hpp"
#include "engine/backend/sdl/software_frame.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/text_measurer.hpp"

namespace {

// Pads to four hex digits, so U+0041 keeps its zeros; even a full 32-bit value makes ten
// characters, which fits the buffer.
std::string Hex(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

/// Every string of a word table, with its id.
std::vector<std::pair<std::string, std::string>> Words(const std::string& code) {
    // A table that can't be opened gives an empty list, which the caller must treat as a failure,
    // or a language would pass with no words checked. Malformed JSON throws instead.
    std::ifstream in(std::string(PLANKFALL_TEST_CONTENT_DIR) + "/text/" + code + ".json");
    std::vector<std::pair<std::string, std::string>> out;
    if (!in) return out;
    const nlohmann::json table = nlohmann::json::parse(in);
    for (const auto& [id, value] : table.items()) {
        // Only top-level strings count as words; numbers, arrays and nested objects are passed
        // over.
        if (value.is_string()) out.emplace_back(id, value.get<std::string>());
    }
    return out;
}

TEST(FontChain, EveryWordOfEveryLanguageHasAGlyphInSomeFace) {
    engine::FontChain& chain = engine::FontChain::Shared();
    ASSERT_TRUE(chain.Available());
    // The chain must not shrink to one face that happens to cover Latin.
    ASSERT_GE(chain.Faces(false).size(), 5u);
    const char* codes[] = {"zh", "ja", "ko", "hi", "en", "es", "pt", "fr", "ru", "vi", "nl"};
    for (const char* code : codes) {
        const auto words = Words(code);
        ASSERT_FALSE(words.empty()) << code;
        for (const auto& [id, text] : words) {
            // Regular and bold are looked up as separate face lists, so a glyph found in one says
            // nothing about the other.
            for (bool bold : {false, true}) {
                for (char32_t cp : chain.MissingCodePoints(text, bold)) {
                    // A non-fatal failure keeps the loops going, so one run lists every missing
                    // glyph with its language and string id.
                    ADD_FAILURE() << code << " " << id << ": no face has " << Hex(cp)
                                  << (bold ? " (bold)" : "");
                }
            }
        }
    }
    // A code point that no font has is reported, so the check above can fail.
    EXPECT_EQ(chain.MissingCodePoints("a\U0010FFFD", false).size(), 1u);
}

TEST(FontChain, RunsTakeTheFaceAndScriptOfTheirWords) {
    engine::FontChain& chain = engine::FontChain::Shared();
    ASSERT_TRUE(chain.Available());
    // Run::face is an index into the face list of the same weight. Faces(false) is right here only
    // because the runs come from Split(..., false).
    auto faceName = [&](const engine::FontChain::Run& r) {
        return chain.Faces(false)[r.face].name;
    };
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, std::string>> runs;  // face name, script
    };
    // The script of a run can differ from what its face suggests. In "关卡 5" the digit after the
    // space goes back to Comfortaa but keeps the script "Hani" of the words before it. In "レベル5"
    // the digit touches the kana, so it stays in the Japanese face and the whole text is one run.
    const Case cases[] = {
        {"Level 5", {{"Comfortaa", "Latn"}}},
        {"Tiếng Việt", {{"Comfortaa", "Latn"}}},
        {"Уровень 3", {{"Comfortaa", "Cyrl"}}},
        {"स्तर 5", {{"Noto Sans Devanagari", "Deva"}, {"Comfortaa", "Deva"}}},
        {"关卡 5", {{"Noto Sans CJK SC", "Hani"}, {"Comfortaa", "Hani"}}},
        {"レベル5", {{"Noto Sans CJK JP", "Kana"}}},
        {"레벨 5", {{"Noto Sans CJK KR", "Hang"}, {"Comfortaa", "Hang"}}},
    };
    for (const Case& c : cases) {
        const auto runs = chain.Split(c.text, false);
        // Fatal, because the loop below indexes c.runs by the number of runs returned.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(faceName(runs[i]), c.runs[i].first) << c.text << " run " << i;
            EXPECT_EQ(runs[i].script, c.runs[i].second) << c.text << " run " << i;
        }
    }
}

TEST(FontChain, DevanagariIsShapedNotDrawnLetterByLetter) {
    // "क्ष" is one conjunct: shaped, it is narrower than its three letters side by side.
    engine::FontChain& chain = engine::FontChain::Shared();
    // The same weight and size are used for all four measurements, so only the joining of the
    // letters can make a difference.
    const int shaped = chain.LineWidth("क्ष", false, 64);
    const int apart = chain.LineWidth("क", false, 64) + chain.LineWidth("्", false, 64) +
                      chain.LineWidth("ष", false, 64);
    // A failed measurement of 0 would also be narrower than the sum, so the width has to be
    // positive for the next check to mean anything.
    EXPECT_GT(shaped, 0);
    EXPECT_LT(shaped, apart);
}

// Builds a small scene that each test fills with labels and draws through a SoftwareFrame. The
// mode comes from the test parameter, so every TEST_P below runs once per drawing path and must
// give the same results on both.
class TextDraw : public ::testing::TestWithParam<engine::SoftwareFrame::Mode> {
  protected:
    void SetUp() override {
        engine::Screen::Reset();
        // The measurer is process-wide state; TearDown takes it out again so that it doesn't reach
        // tests outside this fixture.
        engine::SdlTextMeasurer::Install();
        auto* cam = engine::CreateObject("Main Camera")->AddComponent<engine::Camera>();
        // Black background and white labels let Ink count text alone: any lit pixel must come from
        // a glyph.
        cam->backgroundColor = {0, 0, 0, 1};
        canvas = engine::CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        // The tests use label positions directly as pixels of this 1080 by 1920 frame.
        frame = std::make_unique<engine::SoftwareFrame>(1080, 1920, GetParam());
    }
    void TearDown() override { engine::TextMeasurer::Set(nullptr); }

    // Places a label by its top left corner, in pixels from the top left of the canvas. Label(s,
    // 140, 400, 800, 120) covers x from 140 to 940 and y from 400 to 520, the same numbers that
    // Ink takes.
    engine::Text* Label(const std::string& s, float x, float y, float w, float h) {
        engine::RectTransform* rt = engine::CreateUiObject("Label", canvas);
        rt->SetAnchors({0, 1}, {0, 1});
        rt->pivot = {0, 1};
        rt->sizeDelta = {w, h};
        // UI coordinates grow upwards from the top left anchor, so a distance down the screen has
        // to be negated.
        rt->SetAnchoredPosition({x, -y});
        auto* t = rt->Owner()->AddComponent<engine::Text>();
        t->text = s;
        t->fontSize = 60;
        t->color = {1, 1, 1, 1};
        t->alignment = engine::TextAnchor::MiddleCenter;
        return t;
    }
    /// Lit pixels (any channel over 128) in a screen box.
    int Ink(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            // The mask keeps the top bit of each colour byte, so a channel of 0x80 counts and 0x7F
            // doesn't, which leaves out faint antialiased edges. The right and bottom bounds are
            // exclusive.
            for (int x = x0; x < x1; ++x) n += (frame->PixelAt(x, y) & 0x808080u) != 0;
        }
        return n;
    }

    // Declared first so that it exists before SetUp creates any object and, as members are
    // destroyed in reverse order, outlives the frame.
    engine::Engine eng;
    engine::SceneObject* canvas = nullptr;
    std::unique_ptr<engine::SoftwareFrame> frame;
};

TEST_P(TextDraw, LabelsInEveryScriptAreDrawnInsideTheirBoxes) {
    const char* samples[] = {"开始游戏", "ゲームを始める", "게임 시작", "खेल शुरू करें", "Play"};
    float y = 100;
    for (const char* s : samples) {
        Label(s, 140, y, 800, 120);
        // Boxes are 120 high and start 300 apart, which leaves 180 empty rows between them for the
        // check above each box.
        y += 300;
    }
    frame->Draw();
    // One line per label: a label that wrapped or was drawn twice would raise the count above 5.
    EXPECT_EQ(frame->Painter().LastStats().textLines, 5);
    y = 100;
    for (const char* s : samples) {
        const int yi = static_cast<int>(y);
        EXPECT_GT(Ink(140, yi, 940, yi + 120), 400) << s;
        // Centred: nothing at the box's far ends, nothing above or below it.
        EXPECT_EQ(Ink(140, yi, 200, yi + 120), 0) << s;
        EXPECT_EQ(Ink(880, yi, 940, yi + 120), 0) << s;
        // The strip ends 10 pixels above the box; for the first label it covers rows 40 to 89.
        EXPECT_EQ(Ink(140, yi - 60, 940, yi - 10), 0) << s;
        y += 300;
    }
}

TEST_P(TextDraw, MeasuredWidthMatchesTheDrawnWidth) {
    engine::Text* t = Label("Golden Screws", 40, 200, 1000, 120);
    // Left alignment starts the text at the box's left edge, x = 40, so the last lit column gives
    // the drawn width directly.
    t->alignment = engine::TextAnchor::MiddleLeft;
    frame->Draw();
    const float measured = engine::TextMeasurer::Current().LineWidth(t->text, t->font, t->fontSize);
    int right = 0;
    for (int x = 40; x < 1080; ++x) {
        // Scans one column at a time and keeps the last one with ink, so gaps between letters and
        // words don't end the search. With no ink at all, right stays 0 and the comparison fails
        // at -40.
        if (Ink(x, 200, x + 1, 320) > 0) right = x;
    }
    // The slack is needed because a measured width includes the spacing around glyphs, while ink
    // stops at the last lit pixel.
    EXPECT_NEAR(static_cast<float>(right - 40), measured, 8.0f);
}

TEST_P(TextDraw, AnUnchangedLabelIsNotRenderedAgain) {
    engine::Text* t = Label("Level 12", 140, 400, 800, 120);
    frame->Draw();
    const std::size_t renders = frame->Painter().Texts().RenderCount();
    EXPECT_EQ(renders, 1u);
    // Further frames with the same text must reuse the first rendering, so the count stays at 1.
    for (int i = 0; i < 5; ++i) frame->Draw();
    EXPECT_EQ(frame->Painter().Texts().RenderCount(), renders);
    t->text = "Level 13";
    frame->Draw();
    // Exactly one more: the new text is rendered once, and nothing else is redone.
    EXPECT_EQ(frame->Painter().Texts().RenderCount(), renders + 1);
}

INSTANTIATE_TEST_SUITE_P(Paths, TextDraw,
                         ::testing::Values(engine::SoftwareFrame::Mode::Compositor,
                                           engine::SoftwareFrame::Mode::SdlRenderer),
                         [](const auto& info) {
                             // These names end up in the test names, where gtest accepts only
                             // letters, digits and underscores.
                             return info.param == engine::SoftwareFrame::Mode::Compositor
                                        ? std::string("Compositor")
                                        : std::string("SdlRenderer");
                         });

}  // namespace

namespace {

// The CJK faces are large (megabytes each once open); a text that does not need them must not
// open them, and one that does gets them.
TEST(FontChain, FacesAreOpenedOnlyForTextThatNeedsThem) {
    engine::FontChain chain;  // a chain of its own: the shared one has seen every language
    ASSERT_TRUE(chain.Available());
    const auto& faces = chain.Faces(false);
    int cjk = -1;
    for (int i = 0; i < static_cast<int>(faces.size()); ++i) {
        if (cjk < 0 && faces[i].name.find("CJK") != std::string::npos) cjk = i;
    }
    // Without a CJK face there is nothing whose late opening could be observed.
    if (cjk < 0) GTEST_SKIP() << "no CJK face installed";
    // Measuring and looking up glyphs are both tried with Latin text, as either could open faces;
    // afterwards only face 0 may be open.
    EXPECT_GT(chain.LineWidth("Level 12: tap a screw!", false, 40), 0);
    EXPECT_TRUE(chain.MissingCodePoints("Pause", false).empty());
    EXPECT_TRUE(chain.IsOpen(false, 0));
    for (int i = 1; i < static_cast<int>(faces.size()); ++i) {
        EXPECT_FALSE(chain.IsOpen(false, i)) << faces[i].name;
    }
    const std::vector<engine::FontChain::Run> runs = chain.Split("Level 12 关卡", false);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].face, 0);
    EXPECT_EQ(faces[runs[1].face].name.find("CJK SC") != std::string::npos, true)
        << faces[runs[1].face].name;
    // cjk is the first CJK face in the chain, and splitting the Chinese words must have opened it.
    EXPECT_TRUE(chain.IsOpen(false, cjk));
    EXPECT_FALSE(chain.IsOpen(true, cjk));  // the bold chain was never asked
}

TEST(FontChain, MissingFontsGiveOneMessageNamingTheFontAndItsPackage) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path root = fs::path(testing::TempDir()) / ("fonts-" + std::to_string(::getpid()));
    struct Case {
        const char* name;
        std::vector<const char*> installed;  // font files linked into the test's root
        bool available;
        engine::LogLevel level;
        std::vector<const char*> named;
    };
    const char* dejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    const Case cases[] = {
        {"no font at all", {}, false, engine::LogLevel::Error, {"Comfortaa", "fonts-comfortaa"}},
        {"only the symbol font",
         {dejaVu},
         true,
         engine::LogLevel::Warning,
         {"Comfortaa", "Noto Sans CJK SC", "fonts-comfortaa", "fonts-noto-cjk", "fonts-noto-core"}},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty root. Removing a symlink leaves the font file it points
        // to alone.
        fs::remove_all(root);
        for (const char* file : c.installed) {
            // Joining an absolute path would discard root, so the leading slash is dropped first
            // and the font lands at root/usr/share/fonts/...
            const fs::path at = root / fs::path(file).relative_path();
            fs::create_directories(at.parent_path());
            fs::create_symlink(file, at);
        }
        engine::LogSink::Clear();
        // The messages are expected here, so they are kept in the sink but not echoed to the test
        // output.
        engine::LogSink::SetEcho(false);
        {
            engine::FontChain chain(root.string());
            EXPECT_EQ(chain.Available(), c.available) << c.name;
        }
        engine::LogSink::SetEcho(true);
        // Fatal, since front() below needs a line to exist.
        ASSERT_EQ(engine::LogSink::Lines().size(), 1u) << c.name << ": one line, not one a face";
        const engine::LogLine line = engine::LogSink::Lines().front();
        EXPECT_EQ(line.level, c.level) << c.name;
        for (const char* part : c.named) {
            EXPECT_NE(line.text.find(part), std::string::npos) << c.name << ": " << line.text;
        }
    }
    engine::LogSink::Clear();
    fs::remove_all(root);
}

}  // namespace
