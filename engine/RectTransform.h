#pragma once

#include <glm/glm.hpp>

#include "engine/Behaviour.h"

namespace engine {

class Canvas;

// An axis-aligned rectangle, min at the bottom-left.
struct Rect {
    glm::vec2 min{0.f};
    glm::vec2 max{0.f};

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    // Half-open on the top and right, so two widgets sharing an edge never both hold a point.
    bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x < max.x && point.y < max.y;
    }
    bool operator==(const Rect&) const = default;
};

// Where a UI object sits in 2D, relative to its UI parent: the nearest ancestor with a
// RectTransform, or the canvas. The anchors pick a sub-rectangle of the parent (normalised);
// the offsets, or equally the size delta and anchored position, place the corners from there.
// The object's Transform scale (x, y) scales the rectangle and everything below it about the
// pivot, so scale tweens on pop-ups move the hit areas too. The Transform's rotation about the
// viewing axis (z) turns what is drawn of the object and everything below it about its pivot
// (a wheel's arrow), while hit tests keep to the unturned rectangle; Transform position is not
// used. An object that carries the Canvas covers the whole canvas whatever its anchors.
class RectTransform : public Behaviour {
public:
    const glm::vec2& AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(glm::vec2 anchor) { anchorMin_ = anchor; }
    const glm::vec2& AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(glm::vec2 anchor) { anchorMax_ = anchor; }
    // Sets both anchors at once (a safe-area fitter, a stretched panel).
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    // The point the rectangle is placed and scaled about, normalised within the rectangle.
    const glm::vec2& Pivot() const { return pivot_; }
    void SetPivot(glm::vec2 pivot) { pivot_ = pivot; }
    // The size beyond the anchor rectangle (the plain size when both anchors are equal).
    const glm::vec2& SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(glm::vec2 size) { sizeDelta_ = size; }
    // The pivot's offset from its place in the anchor rectangle.
    const glm::vec2& AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(glm::vec2 position) { anchoredPosition_ = position; }
    // The bottom-left corner's offset from the lower anchor; setting it keeps the top-right.
    glm::vec2 OffsetMin() const;
    void SetOffsetMin(glm::vec2 offset);
    // The top-right corner's offset from the upper anchor; setting it keeps the bottom-left.
    glm::vec2 OffsetMax() const;
    void SetOffsetMax(glm::vec2 offset);

    // The rectangle in the UI parent's layout space, before this object's own scale.
    Rect LocalRect() const;
    // The rectangle in canvas units (origin at the canvas's bottom-left), scales applied.
    Rect WorldRect() const;
    // The rectangle in screen pixels (origin at the bottom-left).
    Rect ScreenRect() const;
    // True when a screen pixel position lies inside ScreenRect.
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;
    // The canvas this object is drawn on (the nearest at or above it), or nullptr.
    Canvas* GetCanvas() const;

private:
    // Maps a point of a layout space to canvas units: origin + scale * point.
    struct Mapping {
        glm::vec2 origin{0.f};
        glm::vec2 scale{1.f};
    };
    struct Layout {
        Rect local;
        Mapping toCanvas;
    };

    Layout Resolve() const;

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.f};
    glm::vec2 anchoredPosition_{0.f};
};

}  // namespace engine
