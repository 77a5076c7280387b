#include "engine/ui/text.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_measurer.hpp"

namespace engine {
namespace {

/// Byte length of the code point that starts at `s[i]`.
std::size_t CodePointBytes(const std::string& s, std::size_t i) {
    std::size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
    return n;
}

}  // namespace

float Text::LineHeight() const {
    return TextMeasurer::Current().LineHeight(font, fontSize) * lineSpacing;
}

std::vector<std::string> Text::BreakLines(float maxWidth) const {
    const TextMeasurer& m = TextMeasurer::Current();
    auto width = [&](const std::string& s) { return m.LineWidth(s, font, fontSize); };
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string para = text.substr(start, end - start);
        start = end + 1;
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
            if (!line.empty()) lines.push_back(line);
            line.clear();
            while (!word.empty() && width(word) > maxWidth) {
                std::size_t cut = 0;
                std::string piece;
                while (cut < word.size()) {
                    const std::size_t n = CodePointBytes(word, cut);
                    if (!piece.empty() && width(piece + word.substr(cut, n)) > maxWidth) break;
                    piece += word.substr(cut, n);
                    cut += n;
                }
                lines.push_back(piece);
                word = word.substr(cut);
            }
            line = word;
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<Text::Line> Text::Layout() const {
    const RectTransform* rt = GetRectTransform();
    const Rect r = rt ? rt->LocalRect() : Rect{};
    const float maxWidth = horizontalOverflow == HorizontalWrapMode::Wrap ? r.width : 0;
    std::vector<std::string> lines = BreakLines(maxWidth);
    const float lh = LineHeight();
    if (verticalOverflow == VerticalWrapMode::Truncate && lh > 0) {
        const auto fit =
            static_cast<std::size_t>(std::max(0.0f, std::floor(r.height / lh + 1e-4f)));
        if (lines.size() > fit) lines.resize(fit);
    }
    const int a = static_cast<int>(alignment);
    const int column = a % 3;  // 0 left, 1 centre, 2 right
    const int row = a / 3;     // 0 upper, 1 middle, 2 lower
    const float total = lh * static_cast<float>(lines.size());
    float top = r.y + r.height;
    if (row == 1) top = r.y + (r.height + total) / 2;
    if (row == 2) top = r.y + total;
    const TextMeasurer& m = TextMeasurer::Current();
    std::vector<Line> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float w = m.LineWidth(lines[i], font, fontSize);
        float x = r.x;
        if (column == 1) x = r.x + (r.width - w) / 2;
        if (column == 2) x = r.x + r.width - w;
        out.push_back({lines[i], {x, top - lh * static_cast<float>(i + 1)}, w});
    }
    return out;
}

float Text::PreferredWidth() const {
    float w = 0;
    for (const std::string& line : BreakLines(0)) {
        w = std::max(w, TextMeasurer::Current().LineWidth(line, font, fontSize));
    }
    return w;
}

float Text::PreferredHeight() const {
    const RectTransform* rt = GetRectTransform();
    const float maxWidth =
        horizontalOverflow == HorizontalWrapMode::Wrap && rt ? rt->LocalRect().width : 0;
    return LineHeight() * static_cast<float>(BreakLines(maxWidth).size());
}

}  // namespace engine
