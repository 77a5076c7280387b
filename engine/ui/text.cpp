/*
 * Splits text into lines by measured width, optionally shrinks the font until everything fits, and
 * places each line inside the widget's rectangle. BreakLines is the common core: ShowsWhole uses
 * it to judge one font size, FittedFontSize searches sizes through ShowsWhole, and Layout breaks
 * the text again at the size found. The fitted size is remembered in m_fit, which const calls
 * update. The preferred sizes use the plain fontSize instead, so they do not depend on fitting.
 */
#include "engine/ui/text.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_measurer.hpp"

namespace engine {
namespace {

/// Byte length of the code point that starts at `s[i]`.
std::size_t CodePointBytes(const std::string& s, std::size_t i) {
    // UTF-8 continuation bytes have 10 as their top bits. Starting at 1 means even a stray byte
    // moves the caller's loop forward.
    std::size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
    return n;
}

/// The code point of `n` bytes at `s[i]`.
char32_t CodePointAt(const std::string& s, std::size_t i, std::size_t n) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The mask strips the length bits of the lead byte. For E4 B8 AD, n is 3 and the mask 0x0F,
    // leaving 4; the next two bytes add six bits each and give U+4E2D.
    char32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return cp;
}

/// Chinese and Japanese are written without spaces and break between any two characters.
bool BreaksAnywhere(char32_t cp) {
    // Hangul syllables lie outside these ranges, so Korean wraps at spaces like Latin text.
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

/// Steps of the search for the best-fitting size; each halves the interval, so eight steps
/// leave it under half a percent of the font size.
constexpr int kFitSteps = 8;

}  // namespace

float Text::LineHeight(float size) const {
    return TextMeasurer::Current().LineHeight(font, size) * lineSpacing;
}

Text::Broken Text::BreakLines(float maxWidth, float size) const {
    const TextMeasurer& m = TextMeasurer::Current();
    auto width = [&](const std::string& s) { return m.LineWidth(s, font, size); };
    Broken broken;
    std::vector<std::string>& lines = broken.lines;
    // Empty text gives no lines at all, hence a preferred height of 0.
    if (text.empty()) return broken;
    std::size_t start = 0;
    // The comparison includes the end so that a trailing newline yields a last empty line: "a\n"
    // becomes "a" and "".
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string para = text.substr(start, end - start);
        start = end + 1;
        // A maxWidth of 0 or less turns wrapping off, leaving only the breaks at newlines.
        if (maxWidth <= 0 || width(para) <= maxWidth) {
            lines.push_back(para);
            continue;
        }
        // Greedy word wrap; a single word wider than the line is cut between code points.
        std::string line;
        std::size_t i = 0;
        while (i < para.size()) {
            std::size_t wordEnd = para.find(' ', i);
            if (wordEnd == std::string::npos) wordEnd = para.size();
            std::string word = para.substr(i, wordEnd - i);
            i = wordEnd + 1;
            const std::string joined = line.empty() ? word : line + " " + word;
            if (width(joined) <= maxWidth) {
                line = joined;
                continue;
            }
            // The space between the finished line and the word that did not fit is dropped.
            if (!line.empty()) lines.push_back(line);
            line.clear();
            while (!word.empty() && width(word) > maxWidth) {
                std::size_t cut = 0;
                std::string piece;
                while (cut < word.size()) {
                    const std::size_t n = CodePointBytes(word, cut);
                    // The first code point is taken whatever its width; otherwise a very narrow
                    // box would never shorten the word and the loop would not end.
                    if (!piece.empty() && width(piece + word.substr(cut, n)) > maxWidth) break;
                    piece += word.substr(cut, n);
                    cut += n;
                }
                // Between two characters of a script written without spaces is an ordinary
                // line break; anywhere else the word is broken.
                std::size_t last = piece.size() - 1;
                while (last > 0 && (static_cast<unsigned char>(piece[last]) & 0xC0) == 0x80) --last;
                // Looks at the characters on both sides of the cut; one of them from such a script
                // is enough.
                const bool breakable =
                    BreaksAnywhere(CodePointAt(piece, last, piece.size() - last)) ||
                    (cut < word.size() &&
                     BreaksAnywhere(CodePointAt(word, cut, CodePointBytes(word, cut))));
                // A single character wider than the line does not fit either.
                if (!breakable || width(piece) > maxWidth) broken.splitWord = true;
                lines.push_back(piece);
                word = word.substr(cut);
            }
            // What is left of a cut word opens the next line, so following words can still join
            // it.
            line = word;
        }
        lines.push_back(line);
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
    // The key must hold every input that affects the fit, including the measurer's generation; a
    // new setting that changes widths or heights has to be added here and to the assignment below.
    // The memo also keeps the warning from repeating on each call with the same inputs.
    if (memo.text == text && memo.font == font && memo.fontSize == fontSize &&
        memo.lineSpacing == lineSpacing && memo.minScale == bestFitMinScale &&
        memo.width == r.width && memo.height == r.height && memo.modes == modes &&
        memo.measurer == measurer) {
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
            // Throughout the search lo fits and hi does not, which is why lo is the answer. With
            // fontSize 40 and a minimum scale of 0.5, the first try is 30, and eight halvings of
            // the 20 unit interval leave less than 0.1.
            float lo = smallest, hi = fontSize;
            for (int i = 0; i < kFitSteps; ++i) {
                const float mid = (lo + hi) / 2;
                (ShowsWhole(mid, r.width, r.height) ? lo : hi) = mid;
            }
            fitted = lo;
        }
    }
    // Filled by position, so the order must match the fields of FitMemo.
    memo = {text,    font,     fontSize, lineSpacing, bestFitMinScale,
            r.width, r.height, modes,    measurer,    fitted};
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
