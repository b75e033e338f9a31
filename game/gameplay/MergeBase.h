#pragma once

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/Event.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Physics.h"
#include "engine/Ray.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "game/gameplay/MergeSlot.h"
#include "game/util/Utility.h"

// A drag-and-merge board of units of type T: the player presses on a unit, drags it over the
// board and lets go; it lands on the nearest slot, merging with the unit there when the
// subclass allows it and otherwise trading places with whatever the slot holds.
//
// The empty-slot searches expect exactly 15 slots in three rows of five (0-4, 5-9, 10-14),
// each row filled middle first and then alternately one step left and one right.
template <class T>
class MergeBase : public engine::Behaviour {
public:
    using Slot = MergeSlot<T>;

    // Search order for the first empty slot: the row 0-4 first.
    static constexpr std::array<int, 15> slotOrderUp{2, 1, 3,  0,  4,  7,  6, 8,
                                                     5, 9, 12, 11, 13, 10, 14};
    // Search order for the last empty slot: the row 10-14 first.
    static constexpr std::array<int, 15> slotOrderDown{12, 11, 13, 10, 14, 7, 6, 8,
                                                       5,  9,  2,  1,  3,  0, 4};

    // Whether a unit dropped on another one merges with it.
    virtual bool CanMerge(const T& fromUnit, const T& toUnit) const = 0;

    // The first slot without a live unit in slotOrderUp, or nullptr on a full board.
    Slot* GetFirstEmptySlot() const { return FirstEmptyIn(slotOrderUp); }
    // The first slot without a live unit in slotOrderDown, or nullptr on a full board.
    Slot* GetLastEmptySlot() const { return FirstEmptyIn(slotOrderDown); }
    // The slot closest to the dragged unit (ties to the lower index); nullptr when not dragging.
    Slot* GetNearestSlot() const {
        T* dragged = draggingUnit.Get();
        if (!dragged)
            return nullptr;
        const glm::vec3 at = dragged->GetTransform().Position();
        Slot* best = nullptr;
        float bestDistance = std::numeric_limits<float>::infinity();
        for (const engine::Ref<Slot>& slot : slots) {
            if (!slot)
                continue;
            const glm::vec3 offset = slot->GetTransform().Position() - at;
            const float distance = glm::dot(offset, offset);
            if (distance < bestDistance) {
                best = slot.Get();
                bestDistance = distance;
            }
        }
        return best;
    }
    // This board's occupied slot under the pointer, or nullptr (also over a UI widget).
    Slot* GetHoveringSlot() const {
        if (IsPointerOverUIObject())
            return nullptr;
        const std::optional<engine::Ray> ray = RayFromCamera();
        if (!ray)
            return nullptr;
        const std::optional<engine::RaycastHit> hit =
            GetWorld().template GetService<engine::Physics>().Raycast(
                *ray, std::numeric_limits<float>::infinity(), mergeSlotLayer);
        if (!hit)
            return nullptr;
        Slot* slot = hit->collider->GetSceneObject().template GetComponent<Slot>();
        return IsOwnSlot(slot) ? slot : nullptr;
    }
    // Number of slots without a live unit.
    int GetEmptySlotCount() const {
        int count = 0;
        for (const engine::Ref<Slot>& slot : slots)
            if (slot && !slot->HasUnit())
                ++count;
        return count;
    }
    // True when the pointer is over a UI widget.
    static bool IsPointerOverUIObject() { return Kelm::Utility::IsPointerOverUIObject(); }

    std::uint32_t mergeSlotLayer = 0;      // physics layers of the slots' pick colliders
    glm::vec3 draggingOffset{0.f};         // added to the drag point to place the dragged unit
    engine::Ref<engine::Collider> plane;   // invisible drag surface over the board
    std::vector<engine::Ref<Slot>> slots;  // in board order
    engine::Event<T&> onMergeDone;         // with the unit a merge produced
    engine::Event<> onBoardChange;         // after every drop (and adds and removals)

protected:
    MergeBase() = default;

    // Builds the merged unit into toSlot (in subclasses), then empties fromSlot and reports it.
    virtual void DoMerge(Slot& fromSlot, Slot& toSlot) {
        if (fromSlot.HasUnit())
            fromSlot.SetUnit(nullptr);
        if (T* merged = toSlot.Unit())
            onMergeDone.Raise(*merged);
    }
    // A drag has picked up a unit.
    virtual void OnStartDragging(T& target) { (void)target; }
    // Every frame of a drag, after the unit followed the pointer.
    virtual void OnDragging(T& target) { (void)target; }
    // The drop has been resolved; targetSlot is where the unit was let go (nullptr if nowhere).
    virtual void OnEndDragging(Slot* targetSlot) {
        (void)targetSlot;
        onBoardChange.Raise();
    }

    // Press picks up, release drops, holding drags; a press drags in its own frame too.
    void OnFrame() override {
        engine::Input& input = GetWorld().template GetService<engine::Input>();
        if (input.PointerDown()) {
            draggingUnit = GetHoveringUnit();
            if (T* picked = draggingUnit.Get())
                OnStartDragging(*picked);
        } else if (input.PointerUp() && draggingUnitFromSlot) {
            Drop();
        }
        if (input.PointerHeld() && draggingUnit) {
            DragObject(draggingUnit->GetTransform());
            OnDragging(*draggingUnit);
        }
    }

    // The ray from the main camera through the pointer; empty without a main camera.
    std::optional<engine::Ray> RayFromCamera() const {
        engine::World& world = GetWorld();
        const engine::Camera* camera = engine::Camera::Main(world);
        if (!camera)
            return std::nullopt;
        return camera->ScreenPointToRay(
            world.template GetService<engine::Input>().PointerPosition());
    }
    // The unit of the hovered slot, which becomes the drag's start slot; none over UI.
    T* GetHoveringUnit() {
        if (IsPointerOverUIObject())
            return nullptr;
        draggingUnitFromSlot = GetHoveringSlot();
        return draggingUnitFromSlot ? draggingUnitFromSlot->Unit() : nullptr;
    }
    // Puts the target where the pointer ray meets the drag surface, plus the offset.
    void DragObject(engine::Transform& target) {
        const std::optional<engine::Ray> ray = RayFromCamera();
        if (!ray || !plane)
            return;
        if (const std::optional<engine::RaycastHit> hit = plane->Raycast(*ray, 100.f))
            target.SetPosition(hit->point + draggingOffset);
    }

    engine::Ref<Slot> draggingUnitFromSlot;  // where the current drag started
    engine::Ref<T> draggingUnit;             // the unit being dragged

private:
    // Merge onto a mergeable neighbour, otherwise trade places (with itself: back home).
    void Drop() {
        Slot* fromSlot = draggingUnitFromSlot.Get();
        Slot* otherSlot = GetNearestSlot();
        T* dragged = draggingUnit.Get();
        if (otherSlot && otherSlot->HasUnit() && otherSlot != fromSlot && dragged &&
            CanMerge(*dragged, *otherSlot->Unit()))
            DoMerge(*fromSlot, *otherSlot);
        else if (otherSlot)
            fromSlot->SwapUnitWith(*otherSlot);
        draggingUnitFromSlot.Reset();
        draggingUnit.Reset();
        OnEndDragging(otherSlot);
    }
    Slot* FirstEmptyIn(const std::array<int, 15>& order) const {
        for (int index : order) {
            if (index >= static_cast<int>(slots.size()))
                continue;
            Slot* slot = slots[index].Get();
            if (slot && !slot->HasUnit())
                return slot;
        }
        return nullptr;
    }
    bool IsOwnSlot(const Slot* slot) const {
        if (!slot)
            return false;
        for (const engine::Ref<Slot>& own : slots)
            if (own == slot)
                return true;
        return false;
    }
};
