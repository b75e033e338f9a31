#pragma once

#include <glm/glm.hpp>

namespace platform {

// Where the game view sits in the window: the largest rectangle of the game's aspect that fits
// the drawable area, centred, with bars on the other sides. Window points (top-left origin, in
// the window system's units) map to view pixels (bottom-left origin, in drawable pixels), so
// high-DPI windows with more pixels than points still put the pointer where it is.
class Viewport {
public:
    // The portrait shape the game is laid out for.
    static constexpr float kGameAspect = 9.f / 16.f;

    // Fits the view into a window of `windowPoints` with `drawablePixels` behind it.
    void Fit(glm::ivec2 windowPoints, glm::ivec2 drawablePixels, float aspect = kGameAspect);
    // The game's screen behind the view when it differs from the view's own pixels (a previewed
    // phone); ToViewPixels then gives the screen's pixels. A zero size goes back to the view's.
    void SetScreenPixels(glm::ivec2 screen) { screen_ = screen; }
    // The size of the game's screen: the view's, or the previewed phone's.
    glm::ivec2 ScreenSize() const { return screen_.x > 0 && screen_.y > 0 ? screen_ : size_; }

    // The view's bottom-left corner in drawable pixels (origin bottom-left, as GL has it).
    glm::ivec2 Origin() const { return origin_; }
    // The view's size in drawable pixels; at least 1x1.
    glm::ivec2 Size() const { return size_; }
    // The whole drawable area in pixels.
    glm::ivec2 Drawable() const { return drawable_; }
    // Drawable pixels per window point (above 1 on high-DPI screens).
    float PixelsPerPoint() const { return pixelsPerPoint_.x; }
    // A window point in the game screen's pixels, origin at the view's bottom-left; points on
    // the bars come out below 0 or past the size.
    glm::vec2 ToViewPixels(glm::vec2 windowPoint) const;

private:
    glm::ivec2 origin_{0};
    glm::ivec2 size_{1};
    glm::ivec2 drawable_{1};
    glm::vec2 pixelsPerPoint_{1.f};
    glm::ivec2 screen_{0};
};

}  // namespace platform
