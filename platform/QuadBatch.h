#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "platform/ShaderProgram.h"
#include "platform/VertexStream.h"

namespace platform {

// Flat 2D shapes in view pixels (origin bottom-left), drawn in the order they were added in one
// draw call: rounded panels with a soft edge, glyphs from the text atlas, soft shadows and
// discs. The UI and the world's bars and labels go through it.
class QuadBatch {
public:
    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // Forgets what was added.
    void Clear() { vertices_.clear(); }
    // A rounded rectangle between two corners; `shade` (0 to 1) darkens its bottom and rim
    // for a raised look.
    void Panel(glm::vec2 min, glm::vec2 max, float radius, const glm::vec4& color,
               float shade = 1.f);
    // A blurred rounded rectangle, for drop shadows.
    void Shadow(glm::vec2 min, glm::vec2 max, float radius, float blur, const glm::vec4& color);
    // A filled circle.
    void Disc(glm::vec2 centre, float radius, const glm::vec4& color);
    // A glyph quad: screen corners and atlas corners (uv y grows downwards in the atlas).
    void Glyph(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
               const glm::vec4& color);
    // Draws everything added over a view of this size, with the glyph atlas on unit 0.
    void Draw(glm::vec2 viewSize);

private:
    enum class Look { Panel = 0, Glyph = 1, Shadow = 2 };
    void Add(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color,
             float radius, float extra, Look look);

    ShaderProgram program_;
    VertexStream stream_;
    std::vector<float> vertices_;
};

}  // namespace platform
