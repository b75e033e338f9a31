#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/GameWindow.h"

namespace window_testing {

// What a test does on an X display from outside the game, as a person and a window manager
// would: look at the screen and close a window.
class XServer {
public:
    // What the display shows in its top-left `size` pixels; empty when it cannot be read.
    static platform::Picture ScreenShot(const std::string& display, glm::ivec2 size);
    // Asks a window to close, as a window manager's close button does.
    static bool CloseWindow(const std::string& display, unsigned long window);
};

}  // namespace window_testing
