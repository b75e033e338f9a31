#pragma once

#include <memory>
#include <string>

#include "platform/ChildProcess.h"

namespace window_testing {

// An Xvfb server of its own for a test, on a display number it picks itself, so tests can run
// side by side. While it lives, DISPLAY names it (for this process and the programs it starts).
class VirtualDisplay {
public:
    // Starts Xvfb with a screen of this size; Available() is false when Xvfb is not installed.
    VirtualDisplay(int width, int height);
    ~VirtualDisplay();

    // True when the server runs.
    bool Available() const { return !name_.empty(); }
    // True when the Xvfb program is not on this machine at all (the only reason to skip).
    static bool Missing();
    // ":N".
    const std::string& Name() const { return name_; }

private:
    std::unique_ptr<ChildProcess> server_;
    std::string name_;
};

}  // namespace window_testing
