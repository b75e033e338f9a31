#pragma once

#include <glm/glm.hpp>

#include <string>

#include "engine/Behaviour.h"

namespace engine {

// The root of a piece of UI, drawn over the whole screen. Layout happens in canvas units: the
// canvas keeps its reference resolution and scales to the actual screen, following the width,
// the height or a blend of both. Canvases are drawn by sorting layer, then sorting order, then
// creation; the UI system keeps the list of layers.
class Canvas : public Behaviour {
public:
    // The screen size the UI was laid out for (default 1080x1920).
    const glm::vec2& ReferenceResolution() const { return referenceResolution_; }
    // Ignored, with a warning, unless both sides are positive.
    void SetReferenceResolution(glm::vec2 resolution);
    // 0 follows the screen width, 1 its height, in between blends the two.
    float MatchWidthOrHeight() const { return match_; }
    // Clamped to 0..1.
    void SetMatchWidthOrHeight(float match);
    // Higher orders draw on top within a sorting layer.
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // The sorting layer; a name the UI system does not know sorts as "Default".
    const std::string& SortingLayerName() const { return sortingLayer_; }
    void SetSortingLayerName(std::string name);

    // Screen pixels per canvas unit on the UI system's current screen.
    float ScaleFactor() const;
    // Screen pixels per canvas unit on a screen of the given size (1 for a degenerate size).
    float ScaleFactorFor(glm::vec2 screenSize) const;
    // The canvas's extent in canvas units on the current screen.
    glm::vec2 Size() const;

private:
    glm::vec2 referenceResolution_{1080.f, 1920.f};
    float match_ = 0.f;
    int sortingOrder_ = 0;
    std::string sortingLayer_ = "Default";
};

}  // namespace engine
