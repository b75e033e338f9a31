#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/SceneDrawList.h"
#include "platform/Viewport.h"
#include "platform/WindowOptions.h"

struct SDL_Window;
typedef void* SDL_GLContext;

namespace engine {
class World;
}

namespace platform {

class EffectRenderer;
class QuadBatch;
class UiRenderer;
class WorldRenderer;

// A frame read back from the window: the game view's pixels, RGBA, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The SDL2 window with its OpenGL 3.3 core context and the renderers that draw a world into
// it: the game view letterboxed to the game's portrait shape, the scene, its effects and the
// UI on top. It keeps the world's Screen service at the view's size in pixels (and the display's
// density), so layouts and picking match what is drawn; previewing a phone, the view keeps the
// phone's shape and the Screen has the phone's pixels.
class GameWindow {
public:
    // Opens the window; nullptr with the reason in `error` when there is no display or no
    // OpenGL 3.3. SDL's video part must be initialised.
    static std::unique_ptr<GameWindow> Open(const WindowOptions& options, std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Re-fits the view after the window changed size or moved to another display.
    void Refit();
    // Tells the world's screen the view's size and density.
    void ApplyScreen(engine::World& world) const;
    // Draws the world as it is now into the back buffer.
    void Draw(engine::World& world);
    // Shows the back buffer.
    void Present();
    // The game view of the back buffer as drawn by the last Draw.
    Picture ReadPicture() const;

    const Viewport& View() const { return viewport_; }
    // The SDL window's id, to tell its events apart.
    std::uint32_t WindowId() const;

private:
    GameWindow(SDL_Window* window, SDL_GLContext context, std::optional<DevicePreview> device);
    // Dims what the previewed phone's safe area leaves out.
    void DimCutOuts();

    SDL_Window* window_;
    SDL_GLContext context_;
    Viewport viewport_;
    SceneDrawList list_;
    std::unique_ptr<WorldRenderer> world_;
    std::unique_ptr<EffectRenderer> effects_;
    std::unique_ptr<UiRenderer> ui_;
    std::optional<DevicePreview> device_;
    std::unique_ptr<QuadBatch> cutOuts_;  // only in the device preview
};

}  // namespace platform
