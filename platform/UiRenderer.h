#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/RectTransform.h"
#include "platform/GlyphAtlas.h"
#include "platform/PictureBook.h"
#include "platform/QuadBatch.h"
#include "platform/TextPainter.h"

namespace engine {
class Canvas;
class Graphic;
class Image;
class World;
}  // namespace engine

namespace platform {

class SceneDrawList;
class WorldRenderer;
struct SpriteLook;

// Draws the flat layer over the 3D view: first the world's health bars and level labels, facing
// the camera at their champions, then every canvas back to front by sorting layer and order,
// each in hierarchy order. Images draw their sprite (SpriteCatalog): backgrounds as rounded,
// raised panels (buttons with a lip that sinks while pressed, greyed while not interactable),
// symbols as icon-font glyphs, and the pictures the game describes as models (portraits,
// sceneries) from the PictureBook; toggles are switches. Labels are TrueType text that shrinks
// to fit its box. A widget turned about the viewing axis draws turned, with everything below
// it; canvas-group alpha fades everything below it. Canvas units scale with the view, so the
// UI keeps its layout at any window size.
class UiRenderer {
public:
    // Uses the font files for texts and icons, and `world` to render pictures; `world` must
    // outlive this renderer.
    UiRenderer(const std::string& textFont, const std::string& iconFont, WorldRenderer& world);

    // Lays this frame's UI out over a view of `viewSize` pixels, rendering any picture it shows
    // for the first time. `viewProjection` and `projection` are the main camera's (world widgets
    // are skipped without a camera: pass `hasCamera` false).
    void Lay(engine::World& world, const SceneDrawList& list, glm::vec2 viewSize, bool hasCamera,
             const glm::mat4& viewProjection, const glm::mat4& projection);
    // The parts of the view that the laid-out UI covers with opaque plates, in view pixels:
    // nothing drawn before it shows there.
    std::vector<engine::Rect> Covered() const { return batch_.Covered(); }
    // Draws what Lay laid out.
    void Draw();

private:
    void DrawWorldWidgets(const SceneDrawList& list, glm::vec2 viewSize,
                          const glm::mat4& viewProjection, const glm::mat4& projection);
    void DrawCanvas(engine::World& world, const engine::Canvas& canvas);
    void DrawGraphic(engine::World& world, const engine::Graphic& graphic, float scale);
    // Draws an image over its area: a switch, or its sprite.
    void DrawImage(engine::World& world, const engine::Image& image, const engine::Rect& area,
                   glm::vec4 color, float lip, float scale);
    // Draws an icon glyph (or a row of them) centred in an area, outlined dark.
    void DrawIcon(const SpriteLook& look, const engine::Rect& area, const glm::vec4& color);

    GlyphAtlas atlas_;
    QuadBatch batch_;
    TextPainter text_;
    PictureBook pictures_;
    glm::vec2 viewSize_{0.f};  // of the frame being drawn
};

}  // namespace platform
