/*
 * Turns a line of UTF-8 into pixels by choosing, for its code points, installed fonts that have
 * the glyphs. The constructor starts SDL_ttf and builds a regular and a bold list of faces;
 * elsewhere a face is known by its index in one of those lists. Split picks faces and scripts and
 * produces runs, which LineWidth measures and RenderLine draws and joins on one baseline. Fonts
 * come from Font, which opens them on demand and closes the least recently used, while glyph
 * answers are kept apart and outlive the closing.
 */
#include "engine/backend/sdl/font_chain.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <hb.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/log.hpp"

namespace engine {
namespace {

// Counts faces and sizes together, including the fonts opened at kProbeSize.
constexpr std::size_t kMaxOpenFonts = 32;
// Glyph coverage does not depend on the size, so one probing size is enough for a face.
constexpr int kProbeSize = 32;

// A font to look for. The name is more than a label: IsCjkVariant, PreferredCjkFace and Split
// search it for "CJK", "CJK JP" and the like, so renaming an entry can change which face is
// chosen. `index` selects a face inside a .ttc collection, and the first of `paths` that exists is
// taken.
struct Candidate {
    const char* name;
    int index;
    std::vector<const char*> paths;
    /// The Debian package that installs it, for the message when it is missing.
    const char* package;
};

// Debian's font packages: fonts-comfortaa, fonts-noto-core, fonts-noto-cjk, fonts-dejavu-core.
const std::vector<Candidate>& Candidates(bool bold) {
    // The order here is the fallback order. The three CJK entries are one .ttc file with different
    // indices; SC stands first although its index is 2, so the glyph probe in FaceHas lands on it.
    static const std::vector<Candidate> regular{
        {"Comfortaa",
         0,
         {"/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf"},
         "fonts-comfortaa"},
        {"Noto Sans",
         0,
         {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"},
         "fonts-noto-core"},
        {"Noto Sans CJK SC",
         2,
         {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"},
         "fonts-noto-cjk"},
        {"Noto Sans CJK JP",
         0,
         {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"},
         "fonts-noto-cjk"},
        {"Noto Sans CJK KR",
         1,
         {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"},
         "fonts-noto-cjk"},
        {"Noto Sans Devanagari",
         0,
         {"/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf"},
         "fonts-noto-core"},
        {"DejaVu Sans",
         0,
         {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
         "fonts-dejavu-core"},
    };
    static const std::vector<Candidate> boldFaces{
        {"Comfortaa Bold",
         0,
         {"/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"},
         "fonts-comfortaa"},
        {"Noto Sans Bold",
         0,
         {"/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"},
         "fonts-noto-core"},
        {"Noto Sans CJK SC Bold",
         2,
         {"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"},
         "fonts-noto-cjk"},
        {"Noto Sans CJK JP Bold",
         0,
         {"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"},
         "fonts-noto-cjk"},
        {"Noto Sans CJK KR Bold",
         1,
         {"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"},
         "fonts-noto-cjk"},
        {"Noto Sans Devanagari Bold",
         0,
         {"/usr/share/fonts/truetype/noto/NotoSansDevanagari-Bold.ttf"},
         "fonts-noto-core"},
        {"DejaVu Sans Bold",
         0,
         {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
         "fonts-dejavu-core"},
    };
    return bold ? boldFaces : regular;
}

// False for SC, which precedes the other two in the lists and answers glyph questions for them.
bool IsCjkVariant(const std::string& name) {
    return name.find("CJK JP") != std::string::npos || name.find("CJK KR") != std::string::npos;
}

// These end a word in Split, the no-break space (0xA0) and the ideographic space (0x3000)
// included.
bool IsSpace(char32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0x3000 || cp == 0xA0;
}

// Empty for code points tied to no single script, such as digits and common punctuation, so that
// Split can let them inherit the script before them.
std::string ScriptTag(char32_t cp) {
    const hb_script_t s = hb_unicode_script(hb_unicode_funcs_get_default(), cp);
    if (s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN) return {};
    // hb_tag_to_string writes four letters and no terminator; the fifth, zeroed byte ends the
    // string.
    char tag[5] = {};
    hb_tag_to_string(hb_script_to_iso15924_tag(s), tag);
    return tag;
}

// Rebuilds run text from what DecodeUtf8 produced. A bad input byte became U+FFFD there and comes
// out as EF BF BD, so SDL_ttf gets it as an ordinary character. U+20AC takes the three-byte branch
// and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::vector<char32_t> DecodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the length: 110xxxxx is 2, 1110xxxx is 3, 11110xxx is 4. A
        // stray continuation byte gives 0.
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Masks off the length bits: for n = 3, 0x7F >> 3 is 0x0F, the four payload bits.
        char32_t cp = n == 1 ? c : c & (0x7F >> n);
        bool ok = true;
        for (int k = 1; k < n; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // A broken sequence skips a single byte, so the characters behind a bad lead byte survive:
        // E2 41 42 gives U+FFFD, 'A', 'B'.
        i += ok ? n : 1;
    }
    return out;
}

FontChain& FontChain::Shared() {
    static FontChain chain;
    return chain;
}

FontChain::FontChain(std::string root) : m_root(std::move(root)) {
    // SDL_ttf counts its starts: each chain starts and stops it once, so one chain going away
    // does not pull the library from under another.
    if (TTF_Init() != 0) {
        // Both face lists stay empty on this path, so Available() is false and Split returns no
        // runs.
        LogError(std::string("text: cannot start SDL_ttf: ") + TTF_GetError());
        return;
    }
    m_ttfStarted = true;
    m_regular = FindFaces(false);
    m_bold = FindFaces(true);
    // Bold text falls back to the regular faces. Their names lack "Bold", so the loop below still
    // reports the bold ones as missing.
    if (m_bold.empty()) m_bold = m_regular;
    // One line, naming what to install: a line per missing face says the same thing many times.
    std::string missing;
    std::vector<std::string> packages;
    for (bool bold : {false, true}) {
        for (const Candidate& c : Candidates(bold)) {
            const auto& faces = bold ? m_bold : m_regular;
            const bool have = std::any_of(faces.begin(), faces.end(),
                                          [&](const Face& f) { return f.name == c.name; });
            if (have) continue;
            missing += (missing.empty() ? "" : ", ") + std::string(c.name);
            // Noto Sans and Noto Sans Devanagari, among others, share a package, which should
            // appear once in the install line.
            if (std::find(packages.begin(), packages.end(), c.package) == packages.end()) {
                packages.emplace_back(c.package);
            }
        }
    }
    std::string install;
    for (const std::string& p : packages) install += " " + p;
    if (m_regular.empty()) {
        const Candidate& first = Candidates(false).front();
        LogError(std::string("text: no font found, so no text can be drawn: the game's font '") +
                 first.name + "' is in the Debian package " + first.package +
                 " (apt-get install" + install + ")");
    } else if (!missing.empty()) {
        LogWarning("text: fonts not installed: " + missing +
                   "; text they would draw uses the next font (apt-get install" + install + ")");
    }
}

// Fonts have to be closed while SDL_ttf is still running, so TTF_Quit comes last. It is skipped
// when this chain's TTF_Init failed, which keeps the library's start count balanced.
FontChain::~FontChain() {
    for (auto& [key, opened] : m_open) TTF_CloseFont(opened.font);
    m_open.clear();
    if (m_ttfStarted) TTF_Quit();
}

// Case matters: "BOLD" does not match, and "Title" must be the whole name.
bool FontChain::IsBoldName(std::string_view font) {
    return font.find("Bold") != std::string_view::npos ||
           font.find("bold") != std::string_view::npos || font == "Title";
}

std::vector<FontChain::Face> FontChain::FindFaces(bool bold) const {
    std::vector<Face> faces;
    for (const Candidate& c : Candidates(bold)) {
        for (const char* installed : c.paths) {
            // relative_path() drops the leading slash; joining an absolute path would replace
            // m_root instead of extending it.
            const std::string path =
                (std::filesystem::path(m_root) / std::filesystem::path(installed).relative_path())
                    .string();
            std::error_code ec;
            if (std::filesystem::exists(path, ec)) {
                // Missing fonts leave no gap, so an index is a place among the installed faces:
                // without Comfortaa, Noto Sans is face 0.
                faces.push_back({path, c.index, c.name});
                break;
            }
        }
    }
    return faces;
}

// The cache owns the returned font and may close it in a later call that opens another, so callers
// use the pointer at once and neither keep nor free it.
TTF_Font* FontChain::Font(bool bold, int face, int px) {
    const std::vector<Face>& faces = Faces(bold);
    if (face < 0 || face >= static_cast<int>(faces.size())) return nullptr;
    // The clamp also keeps px inside the key's low 20 bits, clear of the face number.
    px = std::clamp(px, 1, 2048);
    // Bold face 2 at 32 px becomes (1 << 40) | (2 << 20) | 32. IsOpen unpacks the same layout.
    const std::uint64_t key = (static_cast<std::uint64_t>(bold) << 40) |
                              (static_cast<std::uint64_t>(face) << 20) |
                              static_cast<std::uint64_t>(px);
    if (auto it = m_open.find(key); it != m_open.end()) {
        // splice moves the node to the front and leaves the iterator stored in the entry valid.
        m_openLru.splice(m_openLru.begin(), m_openLru, it->second.lru);
        return it->second.font;
    }
    TTF_Font* font = TTF_OpenFontIndex(faces[face].path.c_str(), px, faces[face].index);
    if (!font) {
        LogError("text: cannot open '" + faces[face].path + "': " + TTF_GetError());
        return nullptr;
    }
    // Light hinting keeps advances close to proportional, so a line measured at one size has
    // the same shape at the size it is drawn.
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
    m_openLru.push_front(key);
    m_open[key] = {font, m_openLru.begin()};
    // The new font is at the front of the list, so evicting from the back cannot close the one
    // about to be returned.
    while (m_open.size() > kMaxOpenFonts) {
        const std::uint64_t old = m_openLru.back();
        m_openLru.pop_back();
        TTF_CloseFont(m_open[old].font);
        m_open.erase(old);
    }
    return font;
}

bool FontChain::IsOpen(bool bold, int face) const {
    for (const auto& [key, opened] : m_open) {
        if (static_cast<bool>(key >> 40) == bold &&
            static_cast<int>((key >> 20) & 0xFFFFF) == face) {
            return true;
        }
    }
    return false;
}

// A remembered answer does not need the font to be open. A font that failed to open is remembered
// as lacking the glyph.
bool FontChain::FaceHas(bool bold, int face, char32_t cp) {
    const std::vector<Face>& faces = Faces(bold);
    if (face < 0 || face >= static_cast<int>(faces.size())) return false;
    // The regional CJK faces share one glyph set: ask the first of them.
    if (IsCjkVariant(faces[face].name)) {
        // One probe and one open font then serve the regional faces, which share the first one's
        // bit.
        for (int i = 0; i < face; ++i) {
            if (faces[i].name.find("CJK") != std::string::npos) {
                face = i;
                break;
            }
        }
    }
    // Kept apart for bold and regular, because the same index can mean different fonts in the two
    // lists.
    Known& known = m_coverage[bold ? 1 : 0][cp];
    // One bit a face limits a list to 32 faces.
    const std::uint32_t bit = 1u << face;
    if (!(known.probed & bit)) {
        known.probed |= bit;
        if (TTF_Font* f = Font(bold, face, kProbeSize); f && TTF_GlyphIsProvided32(f, cp)) {
            known.has |= bit;
        }
    }
    return (known.has & bit) != 0;
}

int FontChain::FirstFaceWith(bool bold, char32_t cp) {
    const int count = static_cast<int>(Faces(bold).size());
    for (int i = 0; i < count; ++i) {
        if (FaceHas(bold, i, cp)) return i;
    }
    return -1;
}

// Han characters share code points between languages, so the whole line is searched for kana or
// hangul to tell which regional shapes suit it. Kana wins when both occur, and Han alone gives SC.
// With -1 (face not installed) Split keeps the face it found.
int FontChain::PreferredCjkFace(bool bold, std::string_view utf8) const {
    bool kana = false, hangul = false;
    for (char32_t cp : DecodeUtf8(utf8)) {
        if ((cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x31F0 && cp <= 0x31FF)) kana = true;
        if ((cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0x1100 && cp <= 0x11FF) ||
            (cp >= 0x3130 && cp <= 0x318F)) {
            hangul = true;
        }
    }
    const char* want = kana ? "CJK JP" : hangul ? "CJK KR" : "CJK SC";
    const std::vector<Face>& faces = Faces(bold);
    for (int i = 0; i < static_cast<int>(faces.size()); ++i) {
        if (faces[i].name.find(want) != std::string::npos) return i;
    }
    return -1;
}

// Works in three passes: faces for words, faces for whatever is left, then runs, cut where the
// face or the script family changes. The runs joined in order hold the whole line, spaces
// included.
std::vector<FontChain::Run> FontChain::Split(std::string_view utf8, bool bold) {
    std::vector<Run> runs;
    if (!Available()) return runs;
    const std::vector<char32_t> cps = DecodeUtf8(utf8);
    const int cjk = PreferredCjkFace(bold, utf8);
    const int faceCount = static_cast<int>(Faces(bold).size());
    // Swaps whichever CJK face the glyph search found for the one that suits the line; other faces
    // pass through.
    auto regional = [&](int face) {
        const std::vector<Face>& faces = Faces(bold);
        if (cjk >= 0 && face >= 0 && faces[face].name.find("CJK") != std::string::npos) {
            return cjk;
        }
        return face;
    };
    std::vector<int> faceOf(cps.size(), -1);
    // Words first: one face for the whole word when some face has all of it. Faces are asked in
    // chain order and only as far as needed, so a Latin text never opens the CJK faces.
    for (std::size_t i = 0; i < cps.size();) {
        if (IsSpace(cps[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < cps.size() && !IsSpace(cps[end])) ++end;
        int wordFace = -1;
        for (int f = 0; f < faceCount && wordFace < 0; ++f) {
            bool all = true;
            for (std::size_t k = i; k < end && all; ++k) all = FaceHas(bold, f, cps[k]);
            if (all) wordFace = f;
        }
        // With no face for the whole word, its characters are placed one by one; one that no face
        // has stays at -1 for the next pass.
        for (std::size_t k = i; k < end; ++k) {
            faceOf[k] = wordFace >= 0 ? wordFace : FirstFaceWith(bold, cps[k]);
        }
        i = end;
    }
    // Spaces go with the text before them (or after, at the start).
    for (std::size_t i = 0; i < cps.size(); ++i) {
        // Still at -1 are spaces and characters no face has. Two words in face 1 stay one run when
        // the space between them is taken from face 1 too; face 0's space would make three.
        if (faceOf[i] >= 0) continue;
        if (i > 0 && faceOf[i - 1] >= 0 && FaceHas(bold, faceOf[i - 1], cps[i])) {
            faceOf[i] = faceOf[i - 1];
        } else {
            faceOf[i] = FirstFaceWith(bold, cps[i]);
        }
        if (faceOf[i] < 0) faceOf[i] = 0;  // drawn as the first face's missing-glyph box
    }
    std::string script;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        const int face = regional(faceOf[i]);
        std::string s = ScriptTag(cps[i]);
        // A digit after a Devanagari letter stays "Deva"; at the start of the line it counts as
        // "Latn".
        if (s.empty()) s = script.empty() ? "Latn" : script;
        // Kana and Han mix freely in Japanese; one run keeps the line's shaping in one piece.
        auto family = [](const std::string& t) {
            return (t == "Hira" || t == "Kana" || t == "Hani") ? std::string("Hani") : t;
        };
        // Families are compared, but the run keeps the tag of its first code point: Han then
        // hiragana is one run tagged "Hani", the reverse order one tagged "Hira".
        if (runs.empty() || runs.back().face != face || family(runs.back().script) != family(s)) {
            runs.push_back({{}, face, s});
        }
        AppendUtf8(runs.back().utf8, cps[i]);
        script = s;
    }
    return runs;
}

// Skips controls, zero-width space and joiners, and a variation selector, which need no glyph of
// their own. The result follows text order and repeats a code point that occurs twice.
std::vector<char32_t> FontChain::MissingCodePoints(std::string_view utf8, bool bold) {
    std::vector<char32_t> missing;
    for (char32_t cp : DecodeUtf8(utf8)) {
        if (cp < 0x20 || cp == 0x200B || cp == 0x200C || cp == 0x200D || cp == 0xFE0F) continue;
        if (FirstFaceWith(bold, cp) < 0) missing.push_back(cp);
    }
    return missing;
}

// The script is set on the cached font, which other runs share, so it has to be set again before a
// run is measured or drawn.
void FontChain::ApplyScript(TTF_Font* font, const std::string& script) {
    // Harmless without HarfBuzz; with it, the script picks the shaper (Devanagari reordering).
    TTF_SetFontScriptName(font, script.c_str());
}

// A run whose font cannot be opened or measured adds nothing to the width.
int FontChain::LineWidth(std::string_view utf8, bool bold, int px) {
    int total = 0;
    for (const Run& run : Split(utf8, bold)) {
        TTF_Font* f = Font(bold, run.face, px);
        if (!f) continue;
        ApplyScript(f, run.script);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, run.utf8.c_str(), &w, &h) == 0) total += w;
    }
    return total;
}

// Face 0 sets the line's metrics whatever fallback faces the text uses. Without a font, px stands
// in here and in Height, which makes the descent zero.
int FontChain::Ascent(bool bold, int px) {
    TTF_Font* f = Font(bold, 0, px);
    return f ? TTF_FontAscent(f) : px;
}

int FontChain::Height(bool bold, int px) {
    TTF_Font* f = Font(bold, 0, px);
    return f ? TTF_FontHeight(f) : px;
}

// Renders the runs to separate surfaces, tracks the furthest reach above and below the baseline,
// then copies them side by side. Runs that fail to open or render are left out.
SDL_Surface* FontChain::RenderLine(std::string_view utf8, bool bold, int px, int& baseline) {
    baseline = 0;
    struct Piece {
        SDL_Surface* surface;
        int ascent;
    };
    std::vector<Piece> pieces;
    int width = 0, ascent = Ascent(bold, px), descent = Height(bold, px) - Ascent(bold, px);
    const SDL_Color white{255, 255, 255, 255};
    for (const Run& run : Split(utf8, bold)) {
        TTF_Font* f = Font(bold, run.face, px);
        if (!f) continue;
        ApplyScript(f, run.script);
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, run.utf8.c_str(), white);
        if (!s) continue;
        // SDL_ttf moves the baseline down inside the picture by however far the tallest glyph
        // (a stacked Vietnamese accent) reaches above the font's ascent.
        int top = TTF_FontAscent(f);
        for (char32_t cp : DecodeUtf8(run.utf8)) {
            int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
            if (TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &advance) == 0) {
                top = std::max(top, maxy);
            }
        }
        const int a = top;
        ascent = std::max(ascent, a);
        // A run 52 high with its baseline at 40 needs 12 below it.
        descent = std::max(descent, s->h - a);
        width += s->w;
        pieces.push_back({s, a});
    }
    if (pieces.empty() || width <= 0) {
        // Pieces can exist with a total width of zero, so they are freed on this path too.
        for (Piece& p : pieces) SDL_FreeSurface(p.surface);
        return nullptr;
    }
    SDL_Surface* line =
        SDL_CreateRGBSurfaceWithFormat(0, width, ascent + descent, 32, SDL_PIXELFORMAT_ARGB8888);
    if (line) {
        SDL_FillRect(line, nullptr, 0);
        int x = 0;
        for (Piece& p : pieces) {
            // Copy the glyph pixels as they are; blending onto transparent black would darken
            // the antialiased edges.
            SDL_SetSurfaceBlendMode(p.surface, SDL_BLENDMODE_NONE);
            // Lowers a run with a smaller ascent so that the baselines meet: line ascent 40 and
            // run ascent 32 put it at y = 8.
            SDL_Rect dst{x, ascent - p.ascent, p.surface->w, p.surface->h};
            SDL_BlitSurface(p.surface, nullptr, line, &dst);
            // Advances by the surface's own width, since SDL_BlitSurface overwrites dst with the
            // clipped area.
            x += p.surface->w;
        }
    }
    for (Piece& p : pieces) SDL_FreeSurface(p.surface);
    baseline = ascent;
    return line;
}

}  // namespace engine
