#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/Object.h"
#include "engine/World.h"

namespace engine {

// A world service that advances every joined T once per frame, after every OnFrame: active,
// enabled ones not being destroyed get T::Update(seconds), with real seconds when
// T::UpdateInRealTime() says so and game seconds otherwise. Members join when enabled and
// leave when disabled; ones that join during a step start with the next frame. A member that
// has nothing left to do may leave to sleep and rejoin later in the place it joined in.
template <class T>
class FrameStepper {
public:
    explicit FrameStepper(World& world) : world_(world) {
        hook_ = world_.AddFrameHook(FramePhase::AfterFrame, [this] { Step(); });
    }
    ~FrameStepper() { world_.RemoveFrameHook(hook_); }
    FrameStepper(const FrameStepper&) = delete;
    FrameStepper& operator=(const FrameStepper&) = delete;

    // Starts stepping a member after all the others; returns its place for Rejoin.
    std::uint64_t Add(T& member) {
        members_.push_back({Ref<T>(member), nextPlace_});
        return nextPlace_++;
    }
    // Stops stepping a member; safe from inside a step.
    void Remove(T& member) {
        for (Slot& slot : members_)
            if (slot.member == &member) {
                slot.member.Reset();
                emptied_ = true;
            }
    }
    // Steps a member that was removed again, in the place Add gave it, as if it had never
    // left: inside a step, one whose place the step has not reached yet still gets this frame.
    void Rejoin(T& member, std::uint64_t place) {
        const auto at = std::lower_bound(
            members_.begin(), members_.end(), place,
            [](const Slot& slot, std::uint64_t wanted) { return slot.place < wanted; });
        const auto index = static_cast<std::size_t>(at - members_.begin());
        members_.insert(at, {Ref<T>(member), place});
        if (!stepping_)
            return;
        if (index <= cursor_)
            ++cursor_;
        ++end_;
    }

private:
    struct Slot {
        Ref<T> member;
        std::uint64_t place;  // order of joining; members_ is sorted by it
    };

    void Step() {
        if (emptied_) {
            std::erase_if(members_, [](const Slot& slot) { return !slot.member; });
            emptied_ = false;
        }
        const Time& time = world_.GetTime();
        stepping_ = true;
        end_ = members_.size();
        for (cursor_ = 0; cursor_ < end_; ++cursor_) {
            T* member = members_[cursor_].member.Get();
            if (!member || !member->IsActiveAndEnabled() || member->IsDestroying())
                continue;
            member->Update(member->UpdateInRealTime() ? time.UnscaledDeltaTime()
                                                      : time.DeltaTime());
        }
        stepping_ = false;
    }

    World& world_;
    int hook_;
    std::vector<Slot> members_;  // in order of joining; emptied slots are swept
    std::uint64_t nextPlace_ = 0;
    bool emptied_ = false;  // a slot has been emptied since the last sweep
    // The walk of a step: the member being stepped and the end of those there at its start.
    bool stepping_ = false;
    std::size_t cursor_ = 0;
    std::size_t end_ = 0;
};

}  // namespace engine
