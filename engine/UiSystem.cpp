/*
 * Finds the widget under a point and turns pointer samples into press, drag and click calls. A hit
 * test sorts the cached canvases back to front, walks them and their graphics in reverse, and
 * climbs from the top graphic to the nearest pointer target. The pressed widget is carried from
 * one sample to the next, so samples must arrive in order. The cache is rebuilt when the world's
 * structure version differs from the one stored with it.
 */
#include "engine/UiSystem.h"

#include "engine/Screen.h"

#include <algorithm>

#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Graphic.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/World.h"

namespace engine {
namespace {

// Null in gives null out, which ProcessPointer relies on when nothing is pressed or the pressed
// widget has gone.
PointerTarget* AsTarget(Behaviour* behaviour) {
    return dynamic_cast<PointerTarget*>(behaviour);
}

// The nearest behaviour at or above the object that is a pointer target.
Behaviour* FindTargetUp(const SceneObject& object) {
    // Interactability is not tested here, so a widget that cannot react still ends the search and
    // its parent does not get the press.
    for (const SceneObject* at = &object; at; at = at->Parent())
        for (Behaviour* component : at->Components())
            if (AsTarget(component))
                return component;
    return nullptr;
}

bool TakesHit(const Graphic& graphic, glm::vec2 screenPoint) {
    if (!graphic.IsActiveAndEnabled() || !graphic.RaycastTarget())
        return false;
    const RectTransform* rect = graphic.GetRectTransform();
    if (!rect || !rect->ContainsScreenPoint(screenPoint))
        return false;
    return CanvasGroup::BlocksRaycastsAt(graphic.GetSceneObject());
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(world) {
    FollowInput();
}

glm::vec2 UiSystem::ScreenSize() const {
    return world_.GetService<Screen>().Size();
}

void UiSystem::SetSortingLayers(std::vector<std::string> backToFront) {
    if (backToFront.empty()) {
        Log::Warning("UI sorting layers: an empty list is ignored");
        return;
    }
    sortingLayers_ = std::move(backToFront);
}

int UiSystem::SortingLayerIndex(const std::string& name) const {
    const auto found = std::find(sortingLayers_.begin(), sortingLayers_.end(), name);
    return found == sortingLayers_.end() ? -1 : static_cast<int>(found - sortingLayers_.begin());
}

int UiSystem::LayerRank(const std::string& name) const {
    const int index = SortingLayerIndex(name);
    if (index >= 0)
        return index;
    // An unknown name ranks with "Default", or at 0 when that is not listed either. With layers
    // Back, Default, Top it gets 1; with Back, Top the index -1 becomes 0.
    return std::max(SortingLayerIndex("Default"), 0);
}

const std::vector<UiSystem::Layer>& UiSystem::Layers() const {
    if (layersAt_ == world_.StructureVersion())
        return layers_;
    layers_.clear();
    for (Canvas* canvas : world_.FindAllObjectsOfType<Canvas>()) {
        Layer layer{Ref<Canvas>(canvas), {}};
        for (Graphic* graphic : canvas->GetSceneObject().GetComponentsInChildren<Graphic>(true))
            layer.graphics.emplace_back(graphic);
        layers_.push_back(std::move(layer));
    }
    layersAt_ = world_.StructureVersion();
    return layers_;
}

std::vector<Canvas*> UiSystem::CanvasesBackToFront() const {
    std::vector<Canvas*> canvases;
    for (const Layer& layer : Layers())
        if (layer.canvas && layer.canvas->IsActiveAndEnabled() && !layer.canvas->IsDestroying())
            canvases.push_back(layer.canvas.Get());
    // Instance ids grow with creation, so they break ties in creation order.
    std::sort(canvases.begin(), canvases.end(), [this](const Canvas* a, const Canvas* b) {
        const int rankA = LayerRank(a->SortingLayerName());
        const int rankB = LayerRank(b->SortingLayerName());
        // The layer outweighs the order: order 50 on rank 0 is drawn behind order 0 on rank 1.
        if (rankA != rankB)
            return rankA < rankB;
        if (a->SortingOrder() != b->SortingOrder())
            return a->SortingOrder() < b->SortingOrder();
        return a->InstanceId() < b->InstanceId();
    });
    return canvases;
}

std::vector<Graphic*> UiSystem::RaycastAll(glm::vec2 screenPoint) const {
    std::vector<Graphic*> hits;
    const std::vector<Canvas*> canvases = CanvasesBackToFront();
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        // The search finds its canvas because the canvases were taken from this same list and
        // nothing in between changes the hierarchy.
        const auto layer = std::find_if(Layers().begin(), Layers().end(), [&](const Layer& each) {
            return each.canvas.Get() == *canvas;
        });
        // Pre-order is drawing order, so walking it backwards puts later siblings first.
        for (auto graphic = layer->graphics.rbegin(); graphic != layer->graphics.rend();
             ++graphic) {
            // A nested canvas sorts on its own; its graphics are not this canvas's.
            if (!*graphic || !TakesHit(**graphic, screenPoint) ||
                (*graphic)->GetCanvas() != *canvas)
                continue;
            hits.push_back(graphic->Get());
        }
    }
    return hits;
}

Graphic* UiSystem::RaycastTop(glm::vec2 screenPoint) const {
    const std::vector<Graphic*> hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

bool UiSystem::IsPointerOverUi(glm::vec2 screenPoint) const {
    return RaycastTop(screenPoint) != nullptr;
}

Behaviour* UiSystem::TargetAt(glm::vec2 screenPoint) const {
    const Graphic* top = RaycastTop(screenPoint);
    return top ? FindTargetUp(top->GetSceneObject()) : nullptr;
}

void UiSystem::ProcessPointer(const PointerSample& sample) {
    if (sample.down) {
        // Stored even when the widget cannot react. It then gets no OnPointerPress, yet is still
        // clicked if it has become interactable by the release.
        pressed_ = TargetAt(sample.position);
        PointerTarget* target = AsTarget(pressed_.Get());
        if (target && target->IsInteractable())
            target->OnPointerPress(sample.position);
    } else if (sample.held) {
        PointerTarget* target = AsTarget(pressed_.Get());
        if (target && target->IsInteractable())
            target->OnPointerDrag(sample.position);
    }
    if (!sample.up)
        return;
    Behaviour* pressed = pressed_.Get();
    // Cleared before the checks below, so a release ends the press whether or not it clicks, and
    // OnPointerClick already sees no pressed widget.
    pressed_.Reset();
    // Only the two end points are compared, so dragging off the widget and back still clicks.
    if (!pressed || TargetAt(sample.position) != pressed)
        return;
    // Needs no null check: TargetAt has just returned this same behaviour, and what it returns is
    // a pointer target or null.
    PointerTarget* target = AsTarget(pressed);
    if (target->IsInteractable())
        target->OnPointerClick();
}

}  // namespace engine
