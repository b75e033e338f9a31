#pragma once

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace engine {
class SceneObject;
}

// Swaps an animated model for its ragdoll copy, in the pose the model had at that moment.
class DeathRagdoll : public engine::Behaviour {
public:
    // Shows the ragdoll in the model's pose; false once used up (see canActiveMultipleTimes).
    bool ActiveRagdoll(const std::string& deathReason);
    // Shows the ragdoll with no reason given.
    bool ActiveRagdoll() { return ActiveRagdoll(""); }
    // Hides the ragdoll and shows the animated model again.
    bool ActiveOriginal();
    // Sets the animated model (authored by the builder).
    void SetOriginal(engine::SceneObject& model) { original = model; }

    bool copyBone = true;                 // copy the model's pose onto the ragdoll
    bool preCopyBones = true;             // pair the bones on creation rather than at first use
    bool disableOriginal = true;          // hide the model while the ragdoll shows
    bool canActiveMultipleTimes = false;  // allow activations after the first
    engine::Ref<engine::SceneObject> ragdoll;
    engine::Event<> onActiveRagdoll;
    engine::Event<> onActiveOriginal;
    engine::Event<std::string> onDeath;  // with the reason given to ActiveRagdoll

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    // Pairs the bones of the model and the ragdoll by name.
    void PairBones();

    engine::Ref<engine::SceneObject> original;
    std::vector<engine::Ref<engine::SceneObject>> originalBones;
    std::vector<engine::Ref<engine::SceneObject>> ragdollBones;  // same index, same name
    int activeCount = 0;
};
