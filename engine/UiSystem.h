#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {

class Behaviour;
class Canvas;
class Graphic;
class World;

// The primary pointer as the UI sees it in one frame, in screen pixels (origin bottom-left).
struct PointerSample {
    glm::vec2 position{0.f};
    bool down = false;  // went down this frame
    bool up = false;    // went up this frame
    bool held = false;  // is held down
};

// A widget that takes the pointer: buttons, toggles, sliders. A press goes to the nearest one
// at or above the graphic that was hit; implemented by behaviours.
class PointerTarget {
public:
    virtual ~PointerTarget() = default;
    // True when the widget reacts now: its own flag, active and enabled, and every canvas group
    // above it interactable.
    virtual bool IsInteractable() const = 0;

protected:
    friend class UiSystem;
    // The pointer went down on the widget while it was interactable.
    virtual void OnPointerPress(glm::vec2 /*screenPoint*/) {}
    // The pointer moved while held, after a press on the widget.
    virtual void OnPointerDrag(glm::vec2 /*screenPoint*/) {}
    // Press and release both landed on the widget while it was interactable.
    virtual void OnPointerClick() {}
};

// The world's UI: the screen it is laid out on, the order of canvases, pointer hits and click
// routing. A world service: world.GetService<UiSystem>().
//
// A click is a press whose top-most hit belongs to a widget, then a release whose top-most hit
// belongs to the same widget, which must be interactable at the release. Only the top-most
// graphic under the pointer counts, so a panel in front swallows presses on what lies behind.
class UiSystem {
public:
    explicit UiSystem(World& world);

    // The screen size in pixels, as the screen service has it.
    glm::vec2 ScreenSize() const;

    // The sorting layers, back to front (default just "Default"). Ignored, with a warning, when
    // empty.
    void SetSortingLayers(std::vector<std::string> backToFront);
    const std::vector<std::string>& SortingLayers() const { return sortingLayers_; }
    // A layer's place in the list, or -1 for an unknown name.
    int SortingLayerIndex(const std::string& name) const;

    // Active, enabled canvases in drawing order, back to front.
    std::vector<Canvas*> CanvasesBackToFront() const;
    // Every graphic under a screen point that can take a hit, top-most first: active, enabled,
    // a raycast target, with a rectangle holding the point and every canvas group above it
    // blocking raycasts.
    std::vector<Graphic*> RaycastAll(glm::vec2 screenPoint) const;
    // The top-most graphic under a screen point, or nullptr.
    Graphic* RaycastTop(glm::vec2 screenPoint) const;
    // True when a screen point is over UI that takes hits (the board ignores such presses).
    bool IsPointerOverUi(glm::vec2 screenPoint) const;

    // Feeds one frame of the pointer: presses, drags and releases go to the widgets.
    void ProcessPointer(const PointerSample& sample);
    // The widget the pointer went down on while it is held (the window draws it pressed), or
    // nullptr.
    Behaviour* PressedWidget() const { return pressed_.Get(); }

private:
    // The widget at or above the top-most hit, as the behaviour that implements it.
    Behaviour* TargetAt(glm::vec2 screenPoint) const;
    int LayerRank(const std::string& name) const;
    // Feeds the UI from the world's input service at the start of every frame.
    void FollowInput();

    // A canvas with the graphics below it (inactive ones too), in pre-order.
    struct Layer {
        Ref<Canvas> canvas;
        std::vector<Ref<Graphic>> graphics;
    };
    // Every canvas and its graphics, kept until the hierarchy changes: the boards ask whether
    // the pointer is over the UI every frame.
    const std::vector<Layer>& Layers() const;

    World& world_;
    mutable std::vector<Layer> layers_;
    mutable std::uint64_t layersAt_ = ~std::uint64_t{0};  // the structure version of layers_
    std::vector<std::string> sortingLayers_{"Default"};
    Ref<Behaviour> pressed_;
};

}  // namespace engine
