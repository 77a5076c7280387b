#pragma once
/// The fonts text is drawn with: a rounded Latin face first, then Noto faces for what it lacks
/// (Latin and Cyrillic extras, Chinese, Japanese, Korean, Devanagari) and DejaVu for symbols.
/// Text is split into runs by the face that has its glyphs and by script, and each run is shaped
/// by HarfBuzz inside SDL_ttf with its script set, so Devanagari conjuncts and marks come out
/// right.
///
/// Sizes are in pixels (one em). Fonts are opened on demand per face and size and kept in a small
/// cache, and a face is only asked for a glyph when every face before it in the chain lacks it,
/// so the large CJK faces stay closed until a text needs them. Everything here runs on the main
/// thread.

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct _TTF_Font;
struct SDL_Surface;

namespace engine {

class FontChain {
  public:
    /// One face of the chain.
    struct Face {
        std::string path;
        int index = 0;
        /// Human name for logs and tests, e.g. "Comfortaa" or "Noto Sans CJK JP".
        std::string name;
    };
    /// A piece of text drawn with one face and one script.
    struct Run {
        std::string utf8;
        int face = 0;
        /// ISO 15924 tag HarfBuzz shapes the run as, e.g. "Latn", "Deva", "Hani".
        std::string script;
    };

    /// The process-wide chain (opens SDL_ttf on first use).
    static FontChain& Shared();

    /// Looks for the fonts where Debian installs them, under `root` ("/" but in tests).
    explicit FontChain(std::string root = "/");
    ~FontChain();
    FontChain(const FontChain&) = delete;
    FontChain& operator=(const FontChain&) = delete;

    /// False when not even the first face could be opened (nothing can be drawn).
    bool Available() const { return !m_regular.empty(); }
    /// True for font names the bold chain draws ("Bold", "Title", any name containing "Bold").
    static bool IsBoldName(std::string_view font);
    /// The faces of a chain, in fallback order, as found on this machine.
    const std::vector<Face>& Faces(bool bold) const { return bold ? m_bold : m_regular; }

    /// Splits one line of UTF-8 into runs. A word keeps one face when a face has all of it, so a
    /// Vietnamese word is not drawn in two fonts.
    std::vector<Run> Split(std::string_view utf8, bool bold);
    /// The code points of the text that no face has (control characters aside).
    std::vector<char32_t> MissingCodePoints(std::string_view utf8, bool bold);

    /// The face opened at `px` pixels, or null.
    _TTF_Font* Font(bool bold, int face, int px);
    /// True while face `face` of a chain is open at some size.
    bool IsOpen(bool bold, int face) const;
    /// Advance width of one line at `px`, pixels.
    int LineWidth(std::string_view utf8, bool bold, int px);
    /// The first face's ascent and height (ascent + descent) at `px`, pixels.
    int Ascent(bool bold, int px);
    int Height(bool bold, int px);
    /// One line drawn white on transparent (ARGB8888) with every run on one baseline; its height
    /// is Height() unless a fallback face reaches further. Null for empty text or no fonts.
    /// `baseline` is set to the baseline's distance from the top. The caller frees the surface.
    SDL_Surface* RenderLine(std::string_view utf8, bool bold, int px, int& baseline);

  private:
    struct Opened {
        _TTF_Font* font = nullptr;
        std::list<std::uint64_t>::iterator lru;
    };
    std::vector<Face> FindFaces(bool bold) const;
    /// Which faces have been asked about a code point, and which of those have it (bit i:
    /// face i).
    struct Known {
        std::uint32_t probed = 0;
        std::uint32_t has = 0;
    };
    /// True when face `face` has the glyph (asked once, then remembered).
    bool FaceHas(bool bold, int face, char32_t cp);
    /// The first face in the chain with the glyph, or -1.
    int FirstFaceWith(bool bold, char32_t cp);
    /// The CJK face to use for this text (Japanese with kana, Korean with hangul, else Chinese).
    int PreferredCjkFace(bool bold, std::string_view utf8) const;
    void ApplyScript(_TTF_Font* font, const std::string& script);

    std::string m_root;
    std::vector<Face> m_regular;
    std::vector<Face> m_bold;
    std::unordered_map<std::uint64_t, Opened> m_open;  // bold | face | px
    std::list<std::uint64_t> m_openLru;
    std::unordered_map<char32_t, Known> m_coverage[2];
    bool m_ttfStarted = false;
};

/// Decodes UTF-8 into code points (invalid bytes become U+FFFD).
std::vector<char32_t> DecodeUtf8(std::string_view utf8);

}  // namespace engine
