/*
 * Measures how well each readable text stands out from what lies around its letters, and offers
 * the results to scripts. The scene is drawn three times in software: as it is, then with the
 * texts black, then white. The difference between the last two marks the letter strokes whatever
 * the background, and the first picture supplies the real colours of strokes and surroundings.
 * Text colours and outlines are changed for the drawings and put back before the analysis, so no
 * frame may run in between.
 */
#include "engine/backend/sdl/text_contrast.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/automation/script_driver.hpp"
#include "engine/backend/sdl/software_frame.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/screen.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_raycaster.hpp"

namespace engine {
namespace {

// Undoes the sRGB curve for a channel in 0..1, since luminance must be summed in linear light. A
// channel of 0.5 becomes about 0.214.
float Linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

/// Relative luminance of an 0xAARRGGBB pixel (alpha ignored: the frame is opaque).
float Luminance(std::uint32_t p) {
    return 0.2126f * Linear(static_cast<float>((p >> 16) & 255) / 255) +
           0.7152f * Linear(static_cast<float>((p >> 8) & 255) / 255) +
           0.0722f * Linear(static_cast<float>(p & 255) / 255);
}

// Contrast ratio of two luminances in either order: 1 for equal ones, 21 for black against white.
// The added 0.05 also prevents a division by zero on pure black.
float Ratio(float a, float b) {
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

// Walks up to the root and puts each parent's name in front, giving a path that reads from the
// root down to the object.
std::string PathOf(const SceneObject* o) {
    std::string path = o->Name();
    for (const SceneObject* p = o->Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

bool IsAncestorOrSelf(const SceneObject* maybe, const SceneObject* of) {
    for (const SceneObject* o = of; o; o = o->Parent()) {
        if (o == maybe) return true;
    }
    return false;
}

/// A text a player can read now: shown, mostly opaque, and not under a layer that catches the
/// pointer (a panel's dimmed backdrop) at its centre.
bool Readable(Text& t) {
    if (!t.IsActiveAndEnabled() || t.text.empty() || t.DrawColor().a < 0.5f) return false;
    const RectTransform* rt = t.GetRectTransform();
    if (!rt) return false;
    const Rect r = rt->ScreenRect();
    const Vec2 screen = Screen::Size();
    if (r.x + r.width < 0 || r.y + r.height < 0 || r.x > screen.x || r.y > screen.y) return false;
    // The text itself or one of its ancestors on top is fine, such as the button that holds a
    // label. Any other graphic there counts as covering the text. Only the centre is probed, so a
    // cover over one end goes unnoticed.
    const Graphic* top = UiRaycaster::Raycast(r.Center());
    return !top || IsAncestorOrSelf(top->Owner(), t.Owner());
}

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    // Does no range check; callers keep x and y inside the picture.
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Returns a copy because the next Draw reuses the same surface. Rows are copied one by one since
// the surface's pitch, counted in bytes, may be larger than its width times 4.
Picture Take(SoftwareFrame& frame) {
    frame.Draw();
    SDL_Surface* s = frame.Surface();
    Picture p{s->w, s->h, std::vector<std::uint32_t>(static_cast<std::size_t>(s->w) * s->h)};
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
        std::copy(row, row + s->w, p.pixels.begin() + static_cast<std::ptrdiff_t>(y) * s->w);
    }
    return p;
}

int ChannelSum(std::uint32_t p) {
    return static_cast<int>(((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255));
}

}  // namespace

std::vector<TextContrast> MeasureTextContrast() {
    std::vector<TextContrast> out;
    // Layouts are settled first, so the rectangles tested and scanned below match what is drawn.
    LayoutGroup::ApplyAll();
    std::vector<Text*> texts;
    for (Text* t : Engine::Current().FindObjectsOfType<Text>()) {
        if (Readable(*t)) texts.push_back(t);
    }
    if (texts.empty()) return out;
    const int w = Screen::Width(), h = Screen::Height();
    // The frame has the screen's own size, so a screen point and a picture pixel are the same and
    // ScreenRect can index the picture directly.
    SoftwareFrame frame(w, h);
    if (!frame.Ok()) return out;
    // Has to be taken before the texts are repainted: it is the only picture with their real
    // colours and outlines.
    const Picture shown = Take(frame);

    // The strokes: every text plain black, then plain white, without its rim.
    struct Saved {
        Color color;
        TextOutline outline;
    };
    std::vector<Saved> saved;
    for (Text* t : texts) saved.push_back({t->color, t->outline});
    // Keeps each text's alpha and changes only colour and outline. Without the outline, the black
    // and white pictures differ in the letters alone.
    auto paint = [&](float v) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            texts[i]->color = {v, v, v, saved[i].color.a};
            texts[i]->outline = TextOutline::Off;
        }
    };
    paint(0);
    const Picture black = Take(frame);
    paint(1);
    const Picture white = Take(frame);
    // Every path that reaches the repainting passes through here. The returns above happen before
    // any text is changed.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        texts[i]->color = saved[i].color;
        texts[i]->outline = saved[i].outline;
    }
    std::vector<std::uint8_t> stroke(static_cast<std::size_t>(w) * h, 0);
    for (std::size_t i = 0; i < stroke.size(); ++i) {
        // Three quarters covered or more: the inside of a stroke, not its antialiased edge.
        stroke[i] = ChannelSum(white.pixels[i]) - ChannelSum(black.pixels[i]) >= 3 * 255 * 3 / 4;
    }
    // Points outside the picture are simply no stroke, so the search around a pixel at the edge
    // needs no checks of its own.
    auto isStroke = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && stroke[static_cast<std::size_t>(y) * w + x];
    };

    for (Text* t : texts) {
        // The text's rectangle on the picture (screen points are its pixels), a little wider
        // for letters that reach past it.
        const Rect r = t->GetRectTransform()->ScreenRect();
        // Both ends are inclusive and clamped to the picture. A rectangle from 10.5 to 30.5 is
        // scanned from 6 to 35.
        const int x0 = std::max(0, static_cast<int>(std::floor(r.x)) - 4);
        const int x1 = std::min(w - 1, static_cast<int>(std::ceil(r.x + r.width)) + 4);
        const int y0 = std::max(0, static_cast<int>(std::floor(r.y)) - 4);
        const int y1 = std::min(h - 1, static_cast<int>(std::ceil(r.y + r.height)) + 4);
        std::vector<float> strokeL, ringL;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                if (isStroke(x, y)) {
                    strokeL.push_back(Luminance(shown.At(x, y)));
                    continue;
                }
                // Two steps from a stroke and not next to one: just outside the letters.
                bool near = false, ring = false;
                for (int dy = -2; dy <= 2 && !near; ++dy) {
                    for (int dx = -2; dx <= 2; ++dx) {
                        if (!isStroke(x + dx, y + dy)) continue;
                        if (std::abs(dx) <= 1 && std::abs(dy) <= 1) {
                            near = true;
                            break;
                        }
                        ring = true;
                    }
                }
                if (ring && !near) ringL.push_back(Luminance(shown.At(x, y)));
            }
        }
        // Too few stroke pixels give no dependable letter colour, and an empty ring would leave
        // nothing to index below. Such a text is left out of the result, neither passed nor
        // failed.
        if (strokeL.size() < 8 || ringL.empty()) continue;
        // The median ignores a minority of odd pixels, such as a highlight in the letters.
        // nth_element puts it in place without a full sort.
        std::nth_element(strokeL.begin(), strokeL.begin() + strokeL.size() / 2, strokeL.end());
        const float letters = strokeL[strokeL.size() / 2];
        std::vector<float> ratios;
        ratios.reserve(ringL.size());
        for (float l : ringL) ratios.push_back(Ratio(letters, l));
        // Four fifths of the ring reach this ratio.
        const std::size_t fifth = ratios.size() / 5;
        std::nth_element(ratios.begin(), ratios.begin() + fifth, ratios.end());
        TextContrast c;
        c.path = PathOf(t->Owner());
        c.text = t->text;
        c.ratio = std::round(ratios[fifth] * 100) / 100;
        // Large text: about 24 points on a phone, or 19 bold, in the layout's units.
        const bool bold = t->font.find("Bold") != std::string::npos;
        // The size is the fitted one, after any shrinking. At 56 units a bold text needs 3 and a
        // regular one 4.5. Bold is recognised by the font's name, with a capital B.
        c.needed = t->FittedFontSize() >= (bold ? 50.0f : 64.0f) ? 3.0f : 4.5f;
        out.push_back(std::move(c));
    }
    return out;
}

void RegisterTextContrastScriptCommands(ScriptDriver& driver) {
    // Measures afresh on each call, which costs three drawings of the scene. The handlers below
    // capture this lambda by value, as they are called after the registering function has
    // returned.
    auto json = [](bool failingOnly) {
        nlohmann::json list = nlohmann::json::array();
        for (const TextContrast& c : MeasureTextContrast()) {
            if (failingOnly && c.Passes()) continue;
            // Rounded again as a double, because a float such as 4.53 widened to double would
            // print with a tail of stray digits.
            list.push_back(
                {{"path", c.path},
                 {"text", c.text},
                 {"ratio", std::round(static_cast<double>(c.ratio) * 100) / 100},
                 {"needed", static_cast<double>(c.needed)}});
        }
        return list;
    };
    driver.AddPrintTarget("text-contrast", [json]() -> std::optional<nlohmann::json> {
        return json(true);
    });
    driver.AddPrintTarget("text-contrast-all", [json]() -> std::optional<nlohmann::json> {
        return json(false);
    });
    // True also when no text was measured, as all_of holds for an empty list.
    driver.AddPrintTarget("text-contrast-passes", []() -> std::optional<nlohmann::json> {
        const std::vector<TextContrast> all = MeasureTextContrast();
        return std::all_of(all.begin(), all.end(),
                           [](const TextContrast& c) { return c.Passes(); });
    });
    // The argument is checked before anything changes, so a wrong call leaves the outline setting
    // as it was.
    driver.AddCommand("outlines", [](const ScriptDriver::Args& a) -> std::string {
        if (a.size() != 1 || (a[0] != "on" && a[0] != "off")) return "outlines needs on or off";
        Text::SetOutlinesDrawn(a[0] == "on");
        return {};
    });
}

}  // namespace engine
