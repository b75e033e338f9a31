/*
 * Holds a canvas's layout settings and derives its scale from them. The resolution setter admits
 * only positive sides, so ScaleFactorFor can divide by them and take logarithms. Nothing is
 * cached: a changed screen or setting shows in the next call.
 */
#include "engine/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/UiSystem.h"
#include "engine/World.h"

namespace engine {

void Canvas::SetReferenceResolution(glm::vec2 resolution) {
    if (!(resolution.x > 0.f && resolution.y > 0.f)) {
        Log::WarningF("Canvas {}: reference resolution {}x{} ignored", GetName(), resolution.x,
                      resolution.y);
        return;
    }
    referenceResolution_ = resolution;
}

void Canvas::SetMatchWidthOrHeight(float match) {
    // NaN fails the comparison and becomes 0.
    match_ = match > 0.f ? std::min(match, 1.f) : 0.f;
}

void Canvas::SetSortingLayerName(std::string name) {
    if (GetWorld().GetService<UiSystem>().SortingLayerIndex(name) < 0)
        Log::WarningF("Canvas {}: unknown sorting layer '{}', drawn as Default", GetName(), name);
    sortingLayer_ = std::move(name);
}

float Canvas::ScaleFactor() const {
    return ScaleFactorFor(GetWorld().GetService<UiSystem>().ScreenSize());
}

float Canvas::ScaleFactorFor(glm::vec2 screenSize) const {
    if (!(screenSize.x > 0.f && screenSize.y > 0.f))
        return 1.f;
    // Blending in log space keeps a 2x-wide, 0.5x-tall screen at 1 for a half-and-half match.
    const float byWidth = std::log2(screenSize.x / referenceResolution_.x);
    const float byHeight = std::log2(screenSize.y / referenceResolution_.y);
    // With the default reference 1080x1920, a 2160x1920 screen gives byWidth 1 and byHeight 0; a
    // match of 0.5 then yields 2^0.5, about 1.41.
    return std::exp2(byWidth + (byHeight - byWidth) * match_);
}

glm::vec2 Canvas::Size() const {
    return GetWorld().GetService<UiSystem>().ScreenSize() / ScaleFactor();
}

}  // namespace engine
