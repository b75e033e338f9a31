#pragma once

#include "engine/Behaviour.h"
#include "engine/Collider.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"

// One place on a merge board, holding at most one unit of type T. Its pick collider is on
// exactly while it holds a live unit, so the pointer can only pick up occupied slots, and the
// unit in it stands on the slot's position (except while it is being dragged).
template <class T>
class MergeSlot : public engine::Behaviour {
public:
    // True when the slot holds a unit that still exists.
    bool HasUnit() const { return static_cast<bool>(unit); }
    // The unit in the slot, or nullptr.
    T* Unit() const { return unit.Get(); }
    // Puts a unit (or none) into the slot, then places it and switches the collider.
    void SetUnit(T* value) {
        unit = value;
        OnUnitChange();
    }
    // Exchanges units with another slot, this slot first; with itself, puts its unit back.
    void SwapUnitWith(MergeSlot& otherSlot) {
        T* kept = Unit();
        SetUnit(otherSlot.Unit());
        otherSlot.SetUnit(kept);
    }
    // Moves the unit onto the slot and keeps the pick collider in step with HasUnit.
    virtual void OnUnitChange() {
        if (T* held = Unit())
            held->GetTransform().SetPosition(GetTransform().Position());
        if (coll)
            coll->SetEnabled(HasUnit());
    }

    engine::Ref<engine::Collider> coll;  // pick collider; the one on this object when left empty

protected:
    MergeSlot() = default;

    // Slot-specific setup before the first placement.
    virtual void Init() {}

    void OnCreate() override {
        if (!coll)
            coll = GetSceneObject().template GetComponent<engine::Collider>();
    }
    void OnFirstFrame() override {
        Init();
        OnUnitChange();
    }

private:
    engine::Ref<T> unit;
};
