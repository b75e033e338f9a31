#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace platform {

// The game's text as glyphs rendered once by SDL2_ttf into one texture, per pixel size, so a
// whole screen of labels draws in the same batch as the panels. When the texture fills up it
// starts over on the next frame. Without the font file every text is skipped (one warning).
class GlyphAtlas {
public:
    // Where a glyph sits in the texture and how it steps the pen, in pixels.
    struct Glyph {
        glm::vec2 uvMin{0.f};
        glm::vec2 uvMax{0.f};
        glm::vec2 size{0.f};  // the glyph's cell: advance-wide, line-high
        float advance = 0;
    };

    // Opens the font file; SDL2_ttf must be initialised.
    explicit GlyphAtlas(std::string fontPath);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // True when the font opened.
    bool IsReady() const { return ready_; }
    // Starts a frame: an atlas that filled up in the last one is cleared.
    void BeginFrame();
    // A glyph at a pixel size (2 to 256), rendered on first use; nullptr when it cannot be had.
    const Glyph* Find(int pixelSize, char32_t codepoint);
    // Extra advance between two glyphs.
    float Kerning(int pixelSize, char32_t left, char32_t right);
    // The pen advance of a line of text.
    float Width(int pixelSize, std::u32string_view text);
    // Distance between two lines.
    float LineHeight(int pixelSize);
    // Binds the texture to a texture unit.
    void Bind(int unit) const;

    // The code points of UTF-8 text; broken sequences become U+FFFD.
    static std::u32string Decode(std::string_view utf8);

private:
    TTF_Font* FontOf(int pixelSize);

    std::string path_;
    bool ready_ = false;
    bool full_ = false;
    unsigned texture_ = 0;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::pair<int, char32_t>, Glyph> glyphs_;
    // Shelf packing: the current row's top, its height, and the pen along it.
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    int penX_ = 0;
};

}  // namespace platform
