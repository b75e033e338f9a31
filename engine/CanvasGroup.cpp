#include "engine/CanvasGroup.h"

#include <algorithm>

#include "engine/SceneObject.h"

namespace engine {
namespace {

// Calls visit for every enabled group from the object up to its root, until visit says stop.
template <class Visit>
void ForEachGroupUp(const SceneObject& object, Visit visit) {
    for (const SceneObject* at = &object; at; at = at->Parent())
        for (const CanvasGroup* group : at->GetComponents<CanvasGroup>())
            if (group->IsEnabled() && !visit(*group))
                return;
}

}  // namespace

// Written so that a NaN from a broken tween lands on 0 rather than spreading.
void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = alpha > 0.f ? std::min(alpha, 1.f) : 0.f;
}

float CanvasGroup::AlphaAt(const SceneObject& object) {
    float alpha = 1.f;
    ForEachGroupUp(object, [&](const CanvasGroup& group) {
        alpha *= group.Alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::InteractableAt(const SceneObject& object) {
    bool interactable = true;
    ForEachGroupUp(object, [&](const CanvasGroup& group) {
        interactable = group.Interactable();
        return interactable;
    });
    return interactable;
}

bool CanvasGroup::BlocksRaycastsAt(const SceneObject& object) {
    bool blocks = true;
    ForEachGroupUp(object, [&](const CanvasGroup& group) {
        blocks = group.BlocksRaycasts();
        return blocks;
    });
    return blocks;
}

}  // namespace engine
