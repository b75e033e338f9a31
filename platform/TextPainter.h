#pragma once

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "engine/TextLabel.h"

namespace platform {

class GlyphAtlas;
class QuadBatch;

// Lays text out in a rectangle, as a label shows it: broken into lines at spaces (and at line
// breaks) to fit the width, and made smaller until it fits the rectangle, so no amount or name
// ever runs out of its box; placed by the label's alignment, with a soft dark shadow so it reads
// on light and dark panels alike.
class TextPainter {
public:
    // Where a text lands: the box its lines take, in view pixels, and the pixel size it is
    // drawn at.
    struct Block {
        glm::vec2 min{0.f};
        glm::vec2 max{0.f};
        int size = 0;
        std::vector<std::u32string> lines;
    };

    TextPainter(GlyphAtlas& atlas, QuadBatch& batch) : atlas_(atlas), batch_(batch) {}

    // Lays UTF-8 text out in a rectangle of view pixels, starting at a pixel size.
    Block Lay(std::string_view text, glm::vec2 min, glm::vec2 max, float pixelSize,
              engine::TextAlignment alignment);
    // Draws UTF-8 text in a rectangle of view pixels at a pixel size, or smaller to fit.
    void Draw(std::string_view text, glm::vec2 min, glm::vec2 max, float pixelSize,
              engine::TextAlignment alignment, const glm::vec4& color);
    // Draws one line centred on a point, outlined dark all round (labels over the 3D world).
    void DrawOutlined(std::string_view text, glm::vec2 centre, float pixelSize,
                      const glm::vec4& color);

private:
    // The lines of text that fit a width.
    std::vector<std::u32string> Wrap(const std::u32string& text, int size, float width);
    // The widest of some lines.
    float Widest(const std::vector<std::u32string>& lines, int size);
    // Draws one line with its pen starting at `pen` (baseline-independent: the line's top-left),
    // or with an outline width, each glyph in its dark ring.
    void Line(const std::u32string& line, glm::vec2 topLeft, int size, const glm::vec4& color,
              int outline = 0);

    GlyphAtlas& atlas_;
    QuadBatch& batch_;
};

}  // namespace platform
