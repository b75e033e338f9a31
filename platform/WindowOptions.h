#pragma once

#include <glm/glm.hpp>

#include <optional>

namespace platform {

// A phone shown in the window, as an editor previews a device: the game sees the phone's screen
// and the window keeps its shape, dimming what the phone's safe area leaves out.
struct DevicePreview {
    glm::ivec2 screen{1080, 1920};           // the phone's screen in pixels, portrait
    glm::vec4 safeArea{0.f, 0.f, 1.f, 1.f};  // x, y, width, height as fractions, origin bottom-left
};

// How the game window opens.
struct WindowOptions {
    glm::ivec2 size{540, 960};  // in window points; 0 x 0 fits a previewed phone to the display
    bool fullscreen = false;
    bool vsync = true;  // off to measure how long frames take to make
    std::optional<DevicePreview> device;
};

}  // namespace platform
