#pragma once

#include <glm/glm.hpp>

#include <memory>

#include "platform/GlyphAtlas.h"
#include "platform/QuadBatch.h"
#include "platform/TextPainter.h"

namespace engine {
class Canvas;
class Graphic;
class World;
}  // namespace engine

namespace platform {

class SceneDrawList;

// Draws the flat layer over the 3D view: first the world's health bars and level labels, facing
// the camera at their champions, then every canvas back to front by sorting layer and order,
// each in hierarchy order. Images are rounded, raised panels (buttons with a lip that sinks
// while pressed, greyed while not interactable; toggles as switches; named sprites as
// emblems), labels are TrueType text; canvas-group alpha fades everything below it. Canvas
// units scale with the view, so the UI keeps its layout at any window size.
class UiRenderer {
public:
    // Uses the font file at `fontPath` for every text.
    explicit UiRenderer(const std::string& fontPath);

    // Draws over a view of `viewSize` pixels. `viewProjection` and `projection` are the main
    // camera's (world widgets are skipped without a camera: pass `hasCamera` false).
    void Draw(engine::World& world, const SceneDrawList& list, glm::vec2 viewSize, bool hasCamera,
              const glm::mat4& viewProjection, const glm::mat4& projection);

private:
    void DrawWorldWidgets(const SceneDrawList& list, glm::vec2 viewSize,
                          const glm::mat4& viewProjection, const glm::mat4& projection);
    void DrawCanvas(engine::World& world, const engine::Canvas& canvas);
    void DrawGraphic(engine::World& world, const engine::Graphic& graphic, float scale);

    GlyphAtlas atlas_;
    QuadBatch batch_;
    TextPainter text_;
    glm::vec2 viewSize_{0.f};  // of the frame being drawn
};

}  // namespace platform
