/*
 * Enabling a stacked dialog drops dead entries from the shared StackBox, adds the dialog, starts
 * its appearance and then lifts its canvas above the other active ones. Hiding only deactivates
 * the object, so its entry stays in the list until the dialog is destroyed and a later show prunes
 * it.
 */
#include "game/dialogs/BaseDialog.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "engine/Canvas.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Tweens.h"
#include "engine/World.h"

namespace Orvane {
namespace {

constexpr const char* kDialogLayer = "GUI";
constexpr float kAppearSeconds = 0.5f;

}  // namespace

void BaseDialog::OnCreate() {
    canvas = GetSceneObject().GetComponent<engine::Canvas>();
    if (canvas)
        canvas->SetSortingLayerName(kDialogLayer);
}

void BaseDialog::OnEnable() {
    if (!isStack)
        return;
    // Dialogs that are gone stay out of the list; inactive ones are skipped when sorting.
    std::erase_if(StackBox, [](const engine::Ref<BaseDialog>& entry) { return !entry; });
    StackBox.emplace_back(this);
    DoAppear();
    OnStart();
}

void BaseDialog::OnDisable() {
    if (isStack && actionCloseBase)
        std::exchange(actionCloseBase, nullptr)();
}

void BaseDialog::DoAppear() {
    if (!isAnim) {
        // Without the animation this runs inside OnEnable, before OnStart has given the canvas its
        // new sorting order.
        if (OnAppearDone)
            OnAppearDone();
        return;
    }
    if (!mainPanel)
        return;
    engine::Transform& panel = mainPanel->GetTransform();
    panel.SetLocalScale(glm::vec3(0.f));
    // The completion holds a reference instead of a bare this, because the dialog may be destroyed
    // while the panel is still growing.
    GetWorld()
        .GetService<engine::Tweens>()
        .ScaleTo(panel, glm::vec3(1.f), kAppearSeconds)
        .SetEase(engine::Ease::BackOut)
        .SetUpdateInRealTime()
        .OnComplete([self = engine::Ref<BaseDialog>(this)] {
            if (self && self->OnAppearDone)
                self->OnAppearDone();
        });
}

void BaseDialog::OnStart() {
    if (StackBox.empty() || !canvas)
        return;
    const std::vector<engine::Ref<BaseDialog>> snapshot = StackBox;
    // With active dialogs at 3 and 7 this one gets 8. The dialog's own current order counts too,
    // and repeated entries do not change the maximum. Starting from 0 means the result is at least
    // 1.
    int highest = 0;
    for (const engine::Ref<BaseDialog>& entry : snapshot)
        if (entry && entry->GetSceneObject().IsActiveInHierarchy() && entry->canvas)
            highest = std::max(highest, entry->canvas->SortingOrder());
    canvas->SetSortingOrder(highest + 1);
}

void BaseDialog::Show() {
    GetSceneObject().SetActive(true);
}

void BaseDialog::Hide() {
    GetSceneObject().SetActive(false);
}

void BaseDialog::DestroyBox() {
    if (OnCloseBox)
        OnCloseBox();
    GetSceneObject().Destroy();
}

}  // namespace Orvane
