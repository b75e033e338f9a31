#pragma once

#include <glm/glm.hpp>

#include <optional>

#include "engine/Event.h"

namespace engine {

class World;

// Which way up the screen is held. A square screen counts as portrait.
enum class ScreenOrientation { Portrait, Landscape };

// A rectangle in screen pixels, origin at the bottom-left.
struct ScreenRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    bool operator==(const ScreenRect&) const = default;
};

// The screen the game is shown on: its size in pixels, the safe area that notches and rounded
// corners leave free, orientation and pixel density. Headless it is a 1080x1920 phone held
// upright; the window sets the real values. A world service: world.GetService<Screen>().
class Screen {
public:
    explicit Screen(World& world);
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // Width and height in pixels.
    int Width() const { return size_.x; }
    int Height() const { return size_.y; }
    glm::ivec2 Size() const { return size_; }
    // Width over height.
    float AspectRatio() const;
    // Resizes; sizes that are not positive are refused (false, warning logged).
    bool SetSize(int width, int height);

    // The area free of notches: the configured one clipped to the screen, else the whole screen.
    ScreenRect SafeArea() const;
    // Configures the safe area; refused when it leaves nothing of the screen.
    bool SetSafeArea(const ScreenRect& area);
    // Goes back to the whole screen being safe.
    void ResetSafeArea();

    // Portrait when the screen is at least as tall as it is wide.
    ScreenOrientation Orientation() const;
    // Turns the screen: width and height swap when the orientation differs.
    void SetOrientation(ScreenOrientation orientation);

    // Pixels per inch.
    float Dpi() const { return dpi_; }
    // Sets the density; values that are not positive are refused (false, warning logged).
    bool SetDpi(float dpi);

    // True when the screen is a phone's shown in a desktop window (the device preview of the
    // editor): layouts may then use the phone's known safe area instead of the reported one.
    bool IsDevicePreview() const { return devicePreview_; }
    void SetDevicePreview(bool preview) { devicePreview_ = preview; }

    // Raised after the size, safe area or density changed, so layouts can refit.
    Event<> Changed;

private:
    // The configured area clipped to the screen; empty when nothing is left.
    std::optional<ScreenRect> Clip(const ScreenRect& area) const;

    glm::ivec2 size_{1080, 1920};
    std::optional<ScreenRect> safeArea_;
    float dpi_ = 160;
    bool devicePreview_ = false;
};

}  // namespace engine
