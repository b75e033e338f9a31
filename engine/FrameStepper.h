#pragma once

#include <algorithm>
#include <vector>

#include "engine/Object.h"
#include "engine/World.h"

namespace engine {

// A world service that advances every joined T once per frame, after every OnFrame: active,
// enabled ones not being destroyed get T::Update(seconds), with real seconds when
// T::UpdateInRealTime() says so and game seconds otherwise. Members join when enabled and
// leave when disabled; ones that join during a step start with the next frame.
template <class T>
class FrameStepper {
public:
    explicit FrameStepper(World& world) : world_(world) {
        hook_ = world_.AddFrameHook(FramePhase::AfterFrame, [this] { Step(); });
    }
    ~FrameStepper() { world_.RemoveFrameHook(hook_); }
    FrameStepper(const FrameStepper&) = delete;
    FrameStepper& operator=(const FrameStepper&) = delete;

    // Starts stepping a member.
    void Add(T& member) { members_.emplace_back(member); }
    // Stops stepping a member; safe from inside a step.
    void Remove(T& member) {
        for (Ref<T>& slot : members_)
            if (slot == &member) {
                slot.Reset();
                emptied_ = true;
            }
    }

private:
    void Step() {
        if (emptied_) {
            std::erase_if(members_, [](const Ref<T>& slot) { return !slot; });
            emptied_ = false;
        }
        const Time& time = world_.GetTime();
        const std::size_t count = members_.size();
        for (std::size_t i = 0; i < count; ++i) {
            T* member = members_[i].Get();
            if (!member || !member->IsActiveAndEnabled() || member->IsDestroying())
                continue;
            member->Update(member->UpdateInRealTime() ? time.UnscaledDeltaTime()
                                                      : time.DeltaTime());
        }
    }

    World& world_;
    int hook_;
    std::vector<Ref<T>> members_;  // in order of joining; emptied slots are swept
    bool emptied_ = false;         // a slot has been emptied since the last sweep
};

}  // namespace engine
