#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "platform/ShaderProgram.h"
#include "platform/VertexStream.h"

namespace platform {

// Flat 2D shapes in view pixels (origin bottom-left), drawn in the order they were added: rounded
// panels with a soft edge, glyphs from the text atlas, soft shadows and discs in one draw call,
// and plain fills (the dimmed cover behind a pop-up) with a shader of their own that costs the
// software renderer next to nothing per pixel. The UI and the world's bars and labels go through
// it.
class QuadBatch {
public:
    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // Forgets what was added.
    void Clear() {
        vertices_.clear();
        runs_.clear();
    }
    // A rounded rectangle between two corners; `shade` (0 to 1) darkens its bottom and rim
    // for a raised look.
    void Panel(glm::vec2 min, glm::vec2 max, float radius, const glm::vec4& color,
               float shade = 1.f);
    // A blurred rounded rectangle, for drop shadows.
    void Shadow(glm::vec2 min, glm::vec2 max, float radius, float blur, const glm::vec4& color);
    // A plain rectangle of one colour, without rounding or edge.
    void Fill(glm::vec2 min, glm::vec2 max, const glm::vec4& color);
    // A filled circle.
    void Disc(glm::vec2 centre, float radius, const glm::vec4& color);
    // A glyph quad: screen corners and atlas corners (uv y grows downwards in the atlas).
    void Glyph(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
               const glm::vec4& color);
    // Draws everything added over a view of this size, with the glyph atlas on unit 0.
    void Draw(glm::vec2 viewSize);

private:
    enum class Look { Panel = 0, Glyph = 1, Shadow = 2, Fill = 3 };
    // Where a quad goes on screen, and the shader's local coordinates at its corners.
    struct Corners {
        glm::vec2 min, max, localMin, localMax;
    };
    // One quad of a shape whose rectangle has half size `half`, its colour blending from
    // `bottom` to `top`.
    void Add(const Corners& at, glm::vec2 half, const glm::vec4& bottom, const glm::vec4& top,
             float radius, float extra, Look look);
    // A shape over [min, max] as four edge quads `inset` wide that the shader rounds and softens,
    // around a plain middle that blends from `innerBottom` to `innerTop`; small ones in one quad.
    void Framed(glm::vec2 min, glm::vec2 max, glm::vec2 half, float inset, const glm::vec4& color,
                const glm::vec4& innerBottom, const glm::vec4& innerTop, float radius, float extra,
                Look look);

    // Vertices up to `end` (counted in vertices) are drawn as plain fills or as shapes.
    struct Run {
        bool fill;
        std::size_t end;
    };
    ShaderProgram program_;
    ShaderProgram fillProgram_;
    VertexStream stream_;
    std::vector<float> vertices_;
    std::vector<Run> runs_;
};

}  // namespace platform
