#include "engine/ui/text.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "engine/core/engine_local.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/text/localization.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_measurer.hpp"

namespace engine {
namespace {

/// Byte length of the code point that starts at `s[i]`.
std::size_t CodePointBytes(std::string_view s, std::size_t i) {
    std::size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
    return n;
}

/// `s` without the spaces at its end (a line never shows the space it broke at).
std::string_view TrimEnd(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

/// Steps of the search for the best-fitting size; each halves the interval, so eight steps
/// leave it under half a percent of the font size.
constexpr int kFitSteps = 8;

}  // namespace

namespace {
struct OutlineSwitch {
    bool drawn = true;
};
}  // namespace

void Text::SetOutlinesDrawn(bool drawn) {
    EngineLocal<OutlineSwitch>().drawn = drawn;
}

bool Text::DrawsOutline() const {
    if (!EngineLocal<OutlineSwitch>().drawn) return false;
    if (outline != TextOutline::Auto) return outline == TextOutline::On;
    // Light is where white text would stand out less than black: relative luminance above
    // the point where both contrasts are equal.
    auto linear = [](float c) {
        return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    const Color c = DrawColor();
    const float luminance =
        0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
    return luminance > 0.18f;
}

int Text::OutlinePixels(int px) {
    // About a sixteenth of the letter height: wide enough to carry the contrast past the
    // antialiased edge, narrow enough to leave the counters of small letters open.
    return std::max(2, static_cast<int>(std::lround(px / 16.0f)));
}

float Text::LineHeight(float size) const {
    return TextMeasurer::Current().LineHeight(font, size) * lineSpacing;
}

std::string_view Text::BreakLanguage() const {
    return language.empty() ? Texts().CurrentCode() : std::string_view(language);
}

const LineBreaks& Text::BreaksOf(std::size_t paragraph, std::string_view para) const {
    BreakMemo& memo = m_breaks;
    const std::string_view lang = BreakLanguage();
    if (memo.text != text || memo.language != lang) {
        memo.text = text;
        memo.language = std::string(lang);
        memo.paragraphs.clear();
    }
    if (paragraph >= memo.paragraphs.size()) memo.paragraphs.resize(paragraph + 1);
    std::optional<LineBreaks>& cached = memo.paragraphs[paragraph];
    if (!cached) cached = FindLineBreaks(para, lang);
    return *cached;
}

Text::Broken Text::BreakLines(float maxWidth, float size) const {
    const TextMeasurer& m = TextMeasurer::Current();
    auto width = [&](std::string_view s) { return m.LineWidth(s, font, size); };
    Broken broken;
    std::vector<std::string>& lines = broken.lines;
    if (text.empty()) return broken;
    std::size_t start = 0;
    for (std::size_t paragraph = 0; start <= text.size(); ++paragraph) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view para = std::string_view(text).substr(start, end - start);
        start = end + 1;
        if (maxWidth <= 0 || width(para) <= maxWidth) {
            lines.emplace_back(para);
            continue;
        }
        // Greedy: each line takes as many pieces between preferred breaks as fit. A piece wider
        // than a line is broken at the breaks its language allows inside it (a long Japanese
        // phrase between characters) and, failing those, between any two code points, which
        // counts as a word cut.
        const LineBreaks& breaks = BreaksOf(paragraph, para);
        std::size_t lineStart = 0;
        std::size_t nextPreferred = 0;
        while (lineStart < para.size()) {
            while (nextPreferred < breaks.preferred.size() &&
                   breaks.preferred[nextPreferred] <= lineStart) {
                ++nextPreferred;
            }
            // The farthest preferred break whose line fits.
            std::size_t fitEnd = 0;
            for (std::size_t k = nextPreferred; k <= breaks.preferred.size(); ++k) {
                const std::size_t at = k < breaks.preferred.size() ? breaks.preferred[k] : para.size();
                if (width(TrimEnd(para.substr(lineStart, at - lineStart))) > maxWidth) break;
                fitEnd = at;
            }
            if (fitEnd == 0) {
                // Nothing up to the next preferred break fits: the farthest allowed break that
                // does, else as many code points as fit (at least one).
                for (std::size_t at : breaks.allowed) {
                    if (at <= lineStart) continue;
                    if (width(TrimEnd(para.substr(lineStart, at - lineStart))) > maxWidth) break;
                    fitEnd = at;
                }
                if (fitEnd == 0) {
                    std::size_t cut = lineStart + CodePointBytes(para, lineStart);
                    while (cut < para.size()) {
                        const std::size_t n = CodePointBytes(para, cut);
                        if (width(para.substr(lineStart, cut + n - lineStart)) > maxWidth) break;
                        cut += n;
                    }
                    fitEnd = cut;
                    broken.splitWord = true;
                }
            }
            const std::string_view line = TrimEnd(para.substr(lineStart, fitEnd - lineStart));
            // A single character wider than the line does not fit either.
            if (width(line) > maxWidth) broken.splitWord = true;
            lines.emplace_back(line);
            lineStart = fitEnd;
            while (lineStart < para.size() && para[lineStart] == ' ') ++lineStart;
        }
    }
    return broken;
}

bool Text::ShowsWhole(float size, float width, float height) const {
    const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    const Broken broken = BreakLines(wrap ? width : 0, size);
    if (broken.splitWord) return false;
    // Only unwrapped lines need a width check, since BreakLines had no limit for them. The small
    // tolerance here and below absorbs rounding when a line exactly fills the box.
    if (!wrap) {
        const TextMeasurer& m = TextMeasurer::Current();
        for (const std::string& line : broken.lines) {
            if (m.LineWidth(line, font, size) > width + 1e-3f) return false;
        }
    }
    return LineHeight(size) * static_cast<float>(broken.lines.size()) <= height + 1e-3f;
}

float Text::FittedFontSize() const {
    if (!bestFit || text.empty() || fontSize <= 0) return fontSize;
    const RectTransform* rt = GetRectTransform();
    const Rect r = rt ? rt->LocalRect() : Rect{};
    const int modes = static_cast<int>(horizontalOverflow) * 2 + static_cast<int>(verticalOverflow);
    const unsigned measurer = TextMeasurer::Generation();
    FitMemo& memo = m_fit;
    if (memo.text == text && memo.font == font && memo.fontSize == fontSize &&
        memo.lineSpacing == lineSpacing && memo.minScale == bestFitMinScale &&
        memo.width == r.width && memo.height == r.height && memo.modes == modes &&
        memo.measurer == measurer && memo.language == BreakLanguage()) {
        return memo.fitted;
    }
    float fitted = fontSize;
    if (!ShowsWhole(fontSize, r.width, r.height)) {
        // Smaller never shows less of the text: widths and line heights scale with the size,
        // so the largest size that fits lies between the two ends and halving finds it.
        const float smallest = fontSize * std::clamp(bestFitMinScale, 0.0f, 1.0f);
        if (!ShowsWhole(smallest, r.width, r.height)) {
            fitted = smallest;
            LogWarning("text: '" + text + "' in " + (Owner() ? Owner()->Name() : std::string()) +
                       " does not fit its " + std::to_string(static_cast<int>(r.width)) + " x " +
                       std::to_string(static_cast<int>(r.height)) + " box even at size " +
                       std::to_string(static_cast<int>(smallest)) + "; its end is cut");
        } else {
            float lo = smallest, hi = fontSize;
            for (int i = 0; i < kFitSteps; ++i) {
                const float mid = (lo + hi) / 2;
                (ShowsWhole(mid, r.width, r.height) ? lo : hi) = mid;
            }
            fitted = lo;
        }
    }
    memo = {text,    font,     fontSize, lineSpacing, bestFitMinScale,
            r.width, r.height, modes,    measurer,    std::string(BreakLanguage()), fitted};
    return fitted;
}

std::vector<Text::Line> Text::Layout() const {
    const RectTransform* rt = GetRectTransform();
    const Rect r = rt ? rt->LocalRect() : Rect{};
    const float maxWidth = horizontalOverflow == HorizontalWrapMode::Wrap ? r.width : 0;
    const float size = FittedFontSize();
    std::vector<std::string> lines = BreakLines(maxWidth, size).lines;
    const float lh = LineHeight(size);
    if (verticalOverflow == VerticalWrapMode::Truncate && lh > 0) {
        // Counts whole lines only: a height of 59 with lines of 20 keeps 2. The small addition
        // stops 60 / 20 from rounding down to 2 when the division lands just under 3.
        const auto fit =
            static_cast<std::size_t>(std::max(0.0f, std::floor(r.height / lh + 1e-4f)));
        if (lines.size() > fit) lines.resize(fit);
    }
    // Relies on the alignment values running row by row, three to a row: 5 gives column 2 and row
    // 1, middle right.
    const int a = static_cast<int>(alignment);
    const int column = a % 3;  // 0 left, 1 centre, 2 right
    const int row = a / 3;     // 0 upper, 1 middle, 2 lower
    const float total = lh * static_cast<float>(lines.size());
    float top = r.y + r.height;
    // y points up, so top is the upper edge of the block. For a box from -50 to 50 and 40 of text,
    // top is 20 and the block ends at -20.
    if (row == 1) top = r.y + (r.height + total) / 2;
    if (row == 2) top = r.y + total;
    const TextMeasurer& m = TextMeasurer::Current();
    std::vector<Line> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float w = m.LineWidth(lines[i], font, size);
        float x = r.x;
        if (column == 1) x = r.x + (r.width - w) / 2;
        if (column == 2) x = r.x + r.width - w;
        // The stored y is the lower edge of the line's slot: with top 20 and a line height of 20,
        // the first line is at 0 and the second at -20.
        out.push_back({lines[i], {x, top - lh * static_cast<float>(i + 1)}, w});
    }
    return out;
}

float Text::PreferredWidth() const {
    float w = 0;
    // No width limit is passed, so this is the widest line between newlines, whatever the wrap
    // mode.
    for (const std::string& line : BreakLines(0, fontSize).lines) {
        w = std::max(w, TextMeasurer::Current().LineWidth(line, font, fontSize));
    }
    return w;
}

float Text::PreferredHeight() const {
    const RectTransform* rt = GetRectTransform();
    // When wrapping, the height depends on the present width, so a layout must settle the width
    // before asking for it.
    const float maxWidth =
        horizontalOverflow == HorizontalWrapMode::Wrap && rt ? rt->LocalRect().width : 0;
    return LineHeight(fontSize) * static_cast<float>(BreakLines(maxWidth, fontSize).lines.size());
}

}  // namespace engine
