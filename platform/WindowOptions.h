#pragma once

#include <glm/glm.hpp>

namespace platform {

// How the game window opens.
struct WindowOptions {
    glm::ivec2 size{540, 960};  // in window points
    bool fullscreen = false;
    bool vsync = true;  // off to measure how long frames take to make
};

}  // namespace platform
