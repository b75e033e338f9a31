#include "engine/ParticleEffect.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/World.h"

namespace engine {
namespace {

// Every effect on the objects below the given one, in pre-order.
std::vector<ParticleEffect*> ChildEffects(const SceneObject& object) {
    std::vector<ParticleEffect*> found;
    for (const SceneObject* child : object.Children())
        for (ParticleEffect* effect : child->GetComponentsInChildren<ParticleEffect>(true))
            found.push_back(effect);
    return found;
}

}  // namespace

void ParticleEffect::SetDuration(float seconds) {
    duration_ = std::max(seconds, 0.f);
}

void ParticleEffect::SetParticleLifetime(float seconds) {
    particleLifetime_ = std::max(seconds, 0.f);
}

void ParticleEffect::Play(bool withChildren) {
    PlaySelf();
    if (withChildren)
        for (ParticleEffect* child : ChildEffects(GetSceneObject()))
            child->PlaySelf();
}

void ParticleEffect::Stop(bool withChildren, bool clearParticles) {
    StopSelf(clearParticles);
    if (withChildren)
        for (ParticleEffect* child : ChildEffects(GetSceneObject()))
            child->StopSelf(clearParticles);
}

bool ParticleEffect::IsPlaying() const {
    return running_ && Now() < emitsUntil_ + particleLifetime_;
}

bool ParticleEffect::IsEmitting() const {
    return running_ && Now() < emitsUntil_;
}

float ParticleEffect::ElapsedTime() const {
    return IsPlaying() ? static_cast<float>(Now() - startedAt_) : 0.f;
}

void ParticleEffect::OnEnable() {
    if (playOnAwake_)
        PlaySelf();
}

void ParticleEffect::OnDisable() {
    StopSelf(true);
}

void ParticleEffect::PlaySelf() {
    // Switched-off effects show nothing, so they do not start either. The object being active is
    // what counts, so a parent switching on can start its children's effects before their own
    // enable step has run.
    if (!IsEnabled() || IsDestroying() || !GetSceneObject().IsActiveInHierarchy())
        return;
    running_ = true;
    startedAt_ = Now();
    emitsUntil_ = loop_ ? kForever : startedAt_ + duration_;
}

void ParticleEffect::StopSelf(bool clearParticles) {
    if (clearParticles) {
        running_ = false;
        return;
    }
    if (IsEmitting())
        emitsUntil_ = Now();
}

double ParticleEffect::Now() const {
    const Time& time = GetWorld().GetTime();
    return useUnscaledTime_ ? time.RealTime() : time.GameTime();
}

}  // namespace engine
