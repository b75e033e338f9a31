#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "engine/RectTransform.h"
#include "platform/ShaderProgram.h"
#include "platform/VertexStream.h"

namespace platform {

// Flat 2D shapes in view pixels (origin bottom-left), drawn in the order they were added: rounded
// panels with a soft edge, glyphs from the text atlas, soft shadows and discs in one draw call;
// plain fills (the dimmed cover behind a pop-up), wedges of discs, pictures from the picture
// texture, and the world's bars and badges on their plates (with the glyphs of their labels) with
// shaders of their own, so no pixel pays for the work of another look. A turn set with SetTurn
// places everything added after it turned about a point, so a rotated widget draws rotated. The UI
// and the world's bars and labels go through it. Opaque plain fills (a panel's middle) hide what
// was added before them: it is left out when drawing, so the software renderer never shades a pixel
// twice for nothing, and what they cover of the 3D view can be left out too.
class QuadBatch {
public:
    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // Forgets what was added, and the turn.
    void Clear() {
        vertices_.clear();
        runs_.clear();
        covers_.clear();
        turn_ = glm::mat3(1.f);
    }
    // Places the shapes added from now on through a 2D transform of view pixels (identity to
    // stop turning).
    void SetTurn(const glm::mat3& turn) { turn_ = turn; }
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
    // A raised bar over [min, max] of `color`, filled from its left end up to `value` (0 to 1)
    // of its length, on a dark plate a little larger all round: a health bar in the world.
    void Gauge(glm::vec2 min, glm::vec2 max, float value, const glm::vec4& color);
    // A flat disc of `color` on a dark plate a little larger all round: a level badge.
    void Badge(glm::vec2 centre, float radius, const glm::vec4& color);
    // The part of a raised disc from the top counter-clockwise over `turns` of a full turn.
    void Wedge(glm::vec2 centre, float radius, float turns, const glm::vec4& color);
    // A quad of the picture texture (uv as rendered: v grows upwards), tinted.
    void Picture(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                 const glm::vec4& color);
    // A glyph quad: screen corners and atlas corners (uv y grows downwards in the atlas). With
    // `ringed`, a glyph in its dark ring, from an atlas entry that holds both (the ring's alpha in
    // red, the glyph's in green): the glyph in `color`, the ring dark at `color`'s alpha.
    void Glyph(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
               const glm::vec4& color, bool ringed = false);
    // The parts of the view hidden by the opaque fills added so far, in view pixels.
    std::vector<engine::Rect> Covered() const;
    // Draws everything added over a view of this size, with the glyph atlas on unit 0.
    void Draw(glm::vec2 viewSize);

private:
    enum class Look {
        Panel = 0,
        Glyph = 1,
        Shadow = 2,
        Fill = 3,
        Wedge = 4,
        Picture = 5,
        Gauge = 6,
        Badge = 7,
        RingedGlyph = 8
    };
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

    // A shape on its plate, in one quad; `radius` is the shape's corner radius.
    void Plated(glm::vec2 min, glm::vec2 max, float radius, float value, const glm::vec4& color,
                Look look);
    // The program that draws a look.
    const ShaderProgram* ProgramOf(Look look) const;
    // Leaves out the quads that later opaque fills hide, and cuts a plain fill that one of them
    // hides in part down to what still shows.
    void DropHidden();
    // Appends quad `quad` of vertices_ to kept_, or the parts of it that no later cover hides.
    void Keep(std::size_t quad);

    // Vertices up to `end` (counted in vertices) are drawn by one program.
    struct Run {
        const ShaderProgram* program;
        std::size_t end;
    };
    ShaderProgram program_;        // panels, glyphs and shadows
    ShaderProgram platedProgram_;  // bars and badges on their plates, and glyphs
    ShaderProgram fillProgram_;
    ShaderProgram wedgeProgram_;
    ShaderProgram pictureProgram_;
    VertexStream stream_;
    std::vector<float> vertices_;
    std::vector<Run> runs_;
    // An opaque fill: where it is, and how many vertices came before it (those it may hide).
    struct Cover {
        engine::Rect area;
        std::size_t after;
    };
    std::vector<Cover> covers_;
    std::vector<float> kept_;  // what DropHidden keeps of vertices_
    glm::mat3 turn_{1.f};
};

}  // namespace platform
