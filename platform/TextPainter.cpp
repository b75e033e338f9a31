/*
 * Turns UTF-8 text into glyph quads: the text is decoded, broken into lines, shrunk until it fits,
 * placed by its alignment and handed to the batch glyph by glyph. The atlas supplies both the
 * measurements and the glyphs, so a layout holds only for the pixel size it was measured at. Y
 * grows upwards here, so lines are stacked from the block's top by subtracting. Outlined text
 * skips the wrapping and shrinking and stays on one line.
 */
#include "platform/TextPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/GlyphAtlas.h"
#include "platform/QuadBatch.h"

namespace platform {
namespace {

// The pixel sizes a text is drawn at.
constexpr int kSmallest = 6;
constexpr int kLargest = 256;

// Horizontal and vertical placement of an alignment: 0 start, 0.5 centre, 1 end (y from the
// top).
glm::vec2 Placement(engine::TextAlignment alignment) {
    using A = engine::TextAlignment;
    switch (alignment) {
        case A::TopLeft:
            return {0.f, 0.f};
        case A::Top:
            return {0.5f, 0.f};
        case A::TopRight:
            return {1.f, 0.f};
        case A::Left:
            return {0.f, 0.5f};
        case A::Center:
            return {0.5f, 0.5f};
        case A::Right:
            return {1.f, 0.5f};
        case A::BottomLeft:
            return {0.f, 1.f};
        case A::Bottom:
            return {0.5f, 1.f};
        case A::BottomRight:
            return {1.f, 1.f};
    }
    // A value that no case names is centred.
    return {0.5f, 0.5f};
}

}  // namespace

// Fills each line greedily with whole words. Runs of spaces shrink to one, and a word wider than
// the width keeps a line to itself, unbroken. Empty lines survive: "a\n\nb" gives three.
std::vector<std::u32string> TextPainter::Wrap(const std::u32string& text, int size, float width) {
    std::vector<std::u32string> lines;
    std::u32string line;
    std::u32string word;
    const auto flushWord = [&] {
        if (word.empty())
            return;
        const std::u32string joined = line.empty() ? word : line + U' ' + word;
        // Without the check for an empty line, an overlong first word would leave a blank line
        // above it.
        if (!line.empty() && atlas_.Width(size, joined) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = joined;
        }
        word.clear();
    };
    for (char32_t c : text) {
        if (c == U' ') {
            flushWord();
        } else if (c == U'\n') {
            // The pending word must join its line before the break ends that line.
            flushWord();
            lines.push_back(line);
            line.clear();
        } else {
            word.push_back(c);
        }
    }
    flushWord();
    // Added even when empty, so the result has at least one line.
    lines.push_back(line);
    return lines;
}

void TextPainter::Line(const std::u32string& line, glm::vec2 topLeft, int size,
                       const glm::vec4& color, int outline) {
    float pen = topLeft.x;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const GlyphAtlas::Glyph* glyph =
            atlas_.Find(size, line[i], GlyphAtlas::Face::Text, outline);
        // A character without a glyph takes no room and draws nothing.
        if (!glyph)
            continue;
        // Only the quad is rounded to whole pixels; the pen keeps its fraction, so rounding errors
        // don't add up along the line.
        const glm::vec2 min{std::round(pen), std::round(topLeft.y - glyph->size.y)};
        batch_.Glyph(min + glyph->inkMin, min + glyph->inkMax, glyph->uvMin, glyph->uvMax, color,
                     outline > 0);
        pen += glyph->advance;
        if (i + 1 < line.size())
            pen += atlas_.Kerning(size, line[i], line[i + 1]);
    }
}

float TextPainter::Widest(const std::vector<std::u32string>& lines, int size) {
    float widest = 0.f;
    for (const std::u32string& line : lines)
        widest = std::max(widest, atlas_.Width(size, line));
    return widest;
}

TextPainter::Block TextPainter::Lay(std::string_view text, glm::vec2 min, glm::vec2 max,
                                    float pixelSize, engine::TextAlignment alignment) {
    Block block;
    block.size = std::clamp(static_cast<int>(std::lround(pixelSize)), kSmallest, kLargest);
    const std::u32string decoded = GlyphAtlas::Decode(text);
    const glm::vec2 room = max - min;
    block.lines = Wrap(decoded, block.size, room.x);
    // Each step takes a tenth off, so a long amount lands close to the largest size that fits.
    while (block.size > kSmallest &&
           (Widest(block.lines, block.size) > room.x ||
            atlas_.LineHeight(block.size) * static_cast<float>(block.lines.size()) > room.y)) {
        // Integer division takes off at least one pixel, so the loop ends: 40, 36, 32, 28 and so
        // on down to kSmallest, where text may still overflow.
        block.size = std::max(kSmallest, block.size * 9 / 10);
        // Smaller glyphs can let more words onto a line, so the old breaks no longer hold.
        block.lines = Wrap(decoded, block.size, room.x);
    }
    const glm::vec2 size{Widest(block.lines, block.size),
                         atlas_.LineHeight(block.size) * static_cast<float>(block.lines.size())};
    const glm::vec2 place = Placement(alignment);
    // The vertical share counts from the top: a block 20 high in a rectangle from 0 to 100 spans
    // 80 to 100 at the top, 40 to 60 centred and 0 to 20 at the bottom.
    block.min = {min.x + (room.x - size.x) * place.x, max.y - (room.y - size.y) * place.y - size.y};
    block.max = block.min + size;
    return block;
}

void TextPainter::Draw(std::string_view text, glm::vec2 min, glm::vec2 max, float pixelSize,
                       engine::TextAlignment alignment, const glm::vec4& color) {
    if (!atlas_.IsReady() || text.empty() || color.a <= 0.f)
        return;
    const Block block = Lay(text, min, max, pixelSize, alignment);
    const float lineHeight = atlas_.LineHeight(block.size);
    const glm::vec2 place = Placement(alignment);
    float top = block.max.y;
    const glm::vec4 shadow{0.f, 0.f, 0.05f, 0.35f * color.a};
    // Six percent of the size, but at least a pixel: 1.8 at size 30, 1 at size 12.
    const glm::vec2 drop{0.f, -std::max(1.f, static_cast<float>(block.size) * 0.06f)};
    for (const std::u32string& line : block.lines) {
        const float width = atlas_.Width(block.size, line);
        const float left = block.min.x + (block.max.x - block.min.x - width) * place.x;
        Line(line, glm::vec2(left, top) + drop, block.size, shadow);
        Line(line, {left, top}, block.size, color);
        top -= lineHeight;
    }
}

void TextPainter::DrawOutlined(std::string_view text, glm::vec2 centre, float pixelSize,
                               const glm::vec4& color) {
    // The floor is lower than in Lay, so distant labels can go on shrinking.
    const int size = std::clamp(static_cast<int>(std::lround(pixelSize)), 2, kLargest);
    if (!atlas_.IsReady() || text.empty() || color.a <= 0.f)
        return;
    const std::u32string line = GlyphAtlas::Decode(text);
    const glm::vec2 topLeft{std::round(centre.x - atlas_.Width(size, line) * 0.5f),
                            std::round(centre.y + atlas_.LineHeight(size) * 0.5f)};
    // The outline is the line moved a whole number of pixels each way (the nearest to 8 % of the
    // size), made once per glyph in the atlas with the glyph inside it: one quad a glyph.
    const int outline = std::max(1, static_cast<int>(std::lround(pixelSize * 0.08f)));
    // The outline is at least 1, which is how Line knows to draw rings; a size of 30 gets 2.
    Line(line, topLeft, size, color, outline);
}

}  // namespace platform
