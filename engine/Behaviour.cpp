/*
 * Passes a behaviour's requests on: naming goes to its scene object, while enabling, routines and
 * destruction go to the world reached through that object. Reaching the world dereferences owner_,
 * so the behaviour must be attached first.
 */
#include "engine/Behaviour.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace engine {

Behaviour::~Behaviour() = default;

World& Behaviour::GetWorld() const {
    return owner_->GetWorld();
}

const std::string& Behaviour::GetName() const {
    return owner_->GetName();
}

void Behaviour::SetName(std::string name) {
    owner_->SetName(std::move(name));
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    // Stored before the world is told, so a nested call with the same value returns at once.
    enabled_ = enabled;
    if (enabled)
        GetWorld().WakeComponent(*this);
    else
        GetWorld().SleepComponent(*this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!enableActive_ || destroying_) {
        Log::Warning("Timed routine not started: " + ToString() + " is inactive or disabled.");
        return {};
    }
    // Lets StopAllRoutines skip the world for a behaviour that never started one.
    hostsRoutines_ = true;
    return GetWorld().Routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(const RoutineHandle& routine) {
    GetWorld().Routines().Stop(routine);
}

void Behaviour::StopAllRoutines() {
    if (hostsRoutines_)
        GetWorld().Routines().StopAll(*this);
}

void Behaviour::Destroy() {
    GetWorld().Destroy(*this);
}

}  // namespace engine
