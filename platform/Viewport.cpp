/*
 * Fits a centred view of a given aspect into the drawable area and maps window points into it,
 * using the sizes the last Fit stored.
 */
#include "platform/Viewport.h"

#include <algorithm>
#include <cmath>

namespace platform {

void Viewport::Fit(glm::ivec2 windowPoints, glm::ivec2 drawablePixels, float aspect) {
    // At least 1 each way, so that a window of size 0 causes no division by zero.
    drawable_ = glm::max(drawablePixels, glm::ivec2(1));
    const glm::ivec2 points = glm::max(windowPoints, glm::ivec2(1));
    pixelsPerPoint_ = glm::vec2(drawable_) / glm::vec2(points);
    const float width = static_cast<float>(drawable_.x);
    const float height = static_cast<float>(drawable_.y);
    if (width / height > aspect) {
        // Wider than the game: bars left and right.
        size_ = {std::max(1, static_cast<int>(std::lround(height * aspect))), drawable_.y};
    } else {
        size_ = {drawable_.x, std::max(1, static_cast<int>(std::lround(width / aspect)))};
    }
    // A 1000 x 1000 drawable at 9/16 gets a 563 x 1000 view at (218, 0); the odd pixel widens the
    // right bar.
    origin_ = (drawable_ - size_) / 2;
}

glm::vec2 Viewport::ToViewPixels(glm::vec2 windowPoint) const {
    const glm::vec2 pixels = windowPoint * pixelsPerPoint_;
    const float fromBottom = static_cast<float>(drawable_.y) - pixels.y;
    const glm::vec2 inView{pixels.x - static_cast<float>(origin_.x),
                           fromBottom - static_cast<float>(origin_.y)};
    return inView * glm::vec2(ScreenSize()) / glm::vec2(size_);
}

}  // namespace platform
