/*
 * Swaps an animated model for its ragdoll on death and back again on request. The bones of both
 * are paired into two parallel lists, on creation or at the first activation, and each activation
 * with copyBone set copies the pose through those lists before the ragdoll shows. Disabling the
 * behaviour hides the ragdoll.
 */
#include "game/gameplay/DeathRagdoll.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "game/gameplay/CopyBones.h"

void DeathRagdoll::OnCreate() {
    if (preCopyBones)
        PairBones();
}

void DeathRagdoll::OnDisable() {
    if (ragdoll)
        ragdoll->SetActive(false);
}

bool DeathRagdoll::ActiveRagdoll(const std::string& deathReason) {
    // ActiveOriginal leaves the count alone, so a model shown again still refuses a second ragdoll
    // unless canActiveMultipleTimes is set.
    if (activeCount > 0 && !canActiveMultipleTimes)
        return false;
    // A refusal here happens before the count rises, so it does not use up the single activation.
    if (!original || !ragdoll) {
        engine::Log::Error(ToString() + " needs both a model and a ragdoll.");
        return false;
    }
    original->SetActive(!disableOriginal);
    if (activeCount == 0 && copyBone && !preCopyBones)
        PairBones();
    // Copying local poses under the model's own parent puts the ragdoll's root where the
    // model's root is; it then goes back beside this behaviour where it lives.
    ragdoll->SetParent(original->Parent(), true);
    if (copyBone)
        Kelm::CopyBones::DoCopy(originalBones, ragdollBones);
    ragdoll->SetParent(GetSceneObject().Parent(), true);
    ragdoll->SetActive(true);
    onActiveRagdoll.Raise();
    onDeath.Raise(deathReason);
    ++activeCount;
    return true;
}

bool DeathRagdoll::ActiveOriginal() {
    if (ragdoll)
        ragdoll->SetActive(false);
    if (original)
        original->SetActive(true);
    onActiveOriginal.Raise();
    return true;
}

void DeathRagdoll::PairBones() {
    if (!original || !ragdoll) {
        engine::Log::Error(ToString() + " needs both a model and a ragdoll.");
        return;
    }
    Kelm::CopyBones::CreateBonesArray(*original, *ragdoll, originalBones, ragdollBones);
}
