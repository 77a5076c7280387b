#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/text_measurer.hpp"
#include "tests/engine/ui/ui_test_support.hpp"

namespace {

using engine::Text;

std::vector<std::string> LinesOf(const Text& t) {
    std::vector<std::string> out;
    for (const auto& l : t.Layout()) out.push_back(l.text);
    return out;
}

/// Every code point is one unit wide per unit of size; lines are as tall as the size.
struct MonoMeasurer : engine::TextMeasurer {
    float LineWidth(std::string_view s, const std::string&, float size) const override {
        return static_cast<float>(engine::Utf8Length(s)) * size;
    }
    float LineHeight(const std::string&, float size) const override { return size; }
};

class TextLayout : public ::testing::Test {
  protected:
    TextLayout() {
        engine::TextMeasurer::Set(std::make_shared<MonoMeasurer>());
        label = uitest::MakeRect("Label", canvas->Owner(), {0, 0}, {100, 30})
                    ->Owner()
                    ->AddComponent<Text>();
        label->fontSize = 10;  // ten characters a line, three lines
    }
    ~TextLayout() override { engine::TextMeasurer::Set(nullptr); }

    engine::Engine eng;
    engine::Canvas* canvas = uitest::MakeCanvas();
    Text* label = nullptr;
};

TEST_F(TextLayout, WrapsAtWordsCutsLongWordsAndTruncatesByHeight) {
    label->bestFit = false;
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"short", {"short"}},
        {"two words fit here", {"two words", "fit here"}},
        {"line\nbreak", {"line", "break"}},
        // Code points, not bytes: ten accented letters fill one line exactly.
        {"éééééééééé ab", {"éééééééééé", "ab"}},
        {"abcdefghijklmnop", {"abcdefghij", "klmnop"}},
        {"one two three four five six seven", {"one two", "three four", "five six"}},
    };
    for (const auto& c : cases) {
        label->text = c.text;
        EXPECT_EQ(LinesOf(*label), c.lines) << c.text;
    }
    label->verticalOverflow = engine::VerticalWrapMode::Overflow;
    label->text = "one two three four five six seven";
    EXPECT_EQ(LinesOf(*label).size(), 4u);
    EXPECT_EQ(label->PreferredHeight(), 40);
    EXPECT_EQ(label->PreferredWidth(), 330);
}

TEST_F(TextLayout, LinesBreakWhereTheirLanguageAllows) {
    label->bestFit = false;
    label->verticalOverflow = engine::VerticalWrapMode::Overflow;
    const struct {
        const char* language;
        int characters;  // line width
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"en", 10, "two words fit here", {"two words", "fit here"}},
        {"en", 6, "well-known words", {"well-", "known", "words"}},
        // Japanese keeps its phrases whole ("もう一度" is one word)...
        {"ja", 8, "レベルをリスタートしてもう一度挑戦！", {"レベルを", "リスタートして", "もう一度挑戦！"}},
        // ...breaks a phrase longer than the line between characters, but never before the
        // long-vowel mark, closing brackets or commas, nor after an opening bracket.
        {"ja", 4, "リスタートして", {"リスター", "トして"}},
        {"ja", 3, "「はい」、です。", {"「は", "い」、", "です。"}},
        // Chinese breaks between any two characters, but never before its punctuation.
        {"zh", 3, "今天好，明天", {"今天", "好，明", "天"}},
        {"zh", 5, "今天的奖励已领取", {"今天的奖励", "已领取"}},
        // Vietnamese and Korean break only at spaces; a no-break space (\u00A0) glues a word of
        // two syllables ("hỗ trợ").
        {"vi", 12, "Vật phẩm hỗ\u00A0trợ", {"Vật phẩm", "hỗ\u00A0trợ"}},
        {"vi", 12, "Vật phẩm hỗ trợ", {"Vật phẩm hỗ", "trợ"}},
        {"vi", 3, "Tiếp", {"Tiế", "p"}},  // a word wider than the line is cut
        {"ko", 6, "레벨을 다시 시작하세요", {"레벨을 다시", "시작하세요"}},
    };
    for (const auto& c : cases) {
        label->language = c.language;
        label->text = c.text;
        label->GetComponent<engine::RectTransform>()->sizeDelta = {c.characters * 10.0f, 30};
        EXPECT_EQ(LinesOf(*label), c.lines) << c.language << " " << c.text;
    }
}

TEST_F(TextLayout, ATextThatWouldBeCutShrinksToTheLargestSizeThatShowsItWhole) {
    engine::LogSink::SetEcho(false);
    const struct {
        const char* text;
        std::vector<std::string> lines;
        /// The size it is laid out at, to within the search's step.
        float size;
    } cases[] = {
        {"fits as it is", {"fits as it", "is"}, 10},
        // Four lines at 10; three lines of 12 letters fit at 100 / 12.
        {"one two three four five six seven", {"one two three", "four five six", "seven"}, 7.69f},
        // A word wider than the line shrinks rather than break between letters.
        {"abcdefghijklmnop", {"abcdefghijklmnop"}, 6.25f},
        {"line\nbreak\nthird\nfourth", {"line", "break", "third", "fourth"}, 7.5f},
        // Japanese breaks between any two characters: no need to shrink.
        {"あいうえおかきくけこさしすせそ", {"あいうえおかきくけこ", "さしすせそ"}, 10},
    };
    for (const auto& c : cases) {
        label->text = c.text;
        EXPECT_EQ(LinesOf(*label), c.lines) << c.text;
        EXPECT_NEAR(label->FittedFontSize(), c.size, 0.05f) << c.text;
        EXPECT_LE(label->FittedFontSize(), c.size + 1e-3f) << c.text;
        for (const auto& line : label->Layout()) EXPECT_LE(line.width, 100 + 1e-3f) << c.text;
    }
    EXPECT_EQ(engine::LogSink::CountContaining("does not fit", engine::LogLevel::Warning), 0u);

    // Too long even at the smallest size allowed: cut there, and said once.
    label->text =
        "abcdefghijklmnopqrstuvwxyz abcdefghijklmnopqrstuvwxyz abcdefghijklmnopqrstuvwxyz";
    for (int frame = 0; frame < 3; ++frame) label->Layout();
    EXPECT_EQ(label->FittedFontSize(), 5);
    EXPECT_EQ(LinesOf(*label),
              (std::vector<std::string>{"abcdefghijklmnopqrst", "uvwxyz", "abcdefghijklmnopqrst",
                                        "uvwxyz", "abcdefghijklmnopqrst", "uvwxyz"}));
    EXPECT_EQ(engine::LogSink::CountContaining("does not fit", engine::LogLevel::Warning), 1u);

    // A new box is worked out anew.
    label->text = "one two three four five six seven";
    label->GetRectTransform()->sizeDelta = {200, 30};
    EXPECT_EQ(label->FittedFontSize(), 10);
    label->GetRectTransform()->sizeDelta = {100, 30};
    EXPECT_NEAR(label->FittedFontSize(), 7.69f, 0.05f);

    // Without wrapping the line shrinks to the width.
    label->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    label->text = "abcdefghijkl mn";
    EXPECT_NEAR(label->FittedFontSize(), 100.0f / 15, 0.05f);
    EXPECT_EQ(LinesOf(*label), std::vector<std::string>{"abcdefghijkl mn"});

    // Without best fit the overflow modes decide: Truncate cuts, Overflow runs past the box.
    label->horizontalOverflow = engine::HorizontalWrapMode::Wrap;
    label->text = "one two three four five six seven";
    label->bestFit = false;
    EXPECT_EQ(label->FittedFontSize(), 10);
    EXPECT_EQ(LinesOf(*label).size(), 3u);
    label->verticalOverflow = engine::VerticalWrapMode::Overflow;
    EXPECT_EQ(LinesOf(*label).size(), 4u);
    engine::LogSink::Clear();
    engine::LogSink::SetEcho(true);
}

TEST_F(TextLayout, AlignmentPlacesLinesInTheRectangle) {
    label->text = "abcd";  // 40 wide, 10 tall in a 100 x 30 box spanning -50..50, -15..15
    const struct {
        engine::TextAnchor anchor;
        float x, y;
    } cases[] = {
        {engine::TextAnchor::UpperLeft, -50, 5},
        {engine::TextAnchor::MiddleCenter, -20, -5},
        {engine::TextAnchor::LowerRight, 10, -15},
    };
    for (const auto& c : cases) {
        label->alignment = c.anchor;
        const auto lines = label->Layout();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].position, (engine::Vec2{c.x, c.y})) << static_cast<int>(c.anchor);
        EXPECT_EQ(lines[0].width, 40);
    }
}

TEST(TextMeasurerDefault, EstimatesWithoutABackend) {
    const engine::TextMeasurer& m = engine::TextMeasurer::Current();
    EXPECT_GT(m.LineWidth("Level 12", "Default", 40), m.LineWidth("Level", "Default", 40));
    EXPECT_EQ(m.LineWidth("ü", "Default", 40), m.LineWidth("u", "Default", 40));
    EXPECT_GT(m.LineHeight("Default", 40), 0);
}

}  // namespace
