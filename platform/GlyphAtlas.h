#pragma once

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace platform {

// The game's text and icons as glyphs rendered once by SDL2_ttf into one texture, per face and
// pixel size, so a whole screen of labels and icons draws in the same batch as the panels. When
// the texture fills up it starts over on the next frame. Without a face's font file its glyphs
// are skipped (one warning).
class GlyphAtlas {
public:
    // The two fonts: the text's and the icon font's.
    enum class Face { Text = 0, Icons = 1 };

    // Where a glyph sits in the texture and how it steps the pen, in pixels. Only its ink is
    // kept and drawn, the box round its covered pixels: the rest of the cell is clear, and
    // would cost the software renderer a blended pixel each for nothing.
    struct Glyph {
        glm::vec2 uvMin{0.f};  // of the ink
        glm::vec2 uvMax{0.f};
        glm::vec2 size{0.f};    // the glyph's cell: advance-wide, line-high
        glm::vec2 inkMin{0.f};  // the ink's corners within the cell, from its bottom-left
        glm::vec2 inkMax{0.f};  // (equal for a glyph without ink)
        float advance = 0;
    };

    // Opens the font files; SDL2_ttf must be initialised.
    GlyphAtlas(std::string textFont, std::string iconFont);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // True when the text font is there.
    bool IsReady() const { return HasFace(Face::Text); }
    // True when a face's font is there.
    bool HasFace(Face face) const { return texture_ && !paths_[Index(face)].empty(); }
    // Starts a frame: an atlas that filled up in the last one is cleared.
    void BeginFrame();
    // A glyph at a pixel size (2 to 256), rendered on first use; nullptr when it cannot be had.
    // A code point the face lacks shows as "?"; its coverage is in the texture's red channel. With
    // an outline width, the glyph in its dark ring instead, one quad in place of five: the ring in
    // red (the coverage moved that many pixels left, right, up and down, the four together as
    // drawing them over each other would give), the glyph's coverage within it in green, its ink
    // grown by the width on each side; made once when first asked for.
    const Glyph* Find(int pixelSize, char32_t codepoint, Face face = Face::Text, int outline = 0);
    // True when the face has a glyph of its own for the code point.
    bool Provides(Face face, char32_t codepoint);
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
    static std::size_t Index(Face face) { return static_cast<std::size_t>(face); }
    TTF_Font* FontOf(int pixelSize, Face face = Face::Text);

    std::array<std::string, 2> paths_;  // by face; empty when the file is missing
    bool full_ = false;
    unsigned texture_ = 0;
    std::map<std::pair<Face, int>, TTF_Font*> fonts_;
    std::map<std::tuple<Face, int, int, char32_t>, Glyph> glyphs_;  // by face, size, outline
    // Shelf packing: the current row's top, its height, and the pen along it.
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    int penX_ = 0;
};

}  // namespace platform
