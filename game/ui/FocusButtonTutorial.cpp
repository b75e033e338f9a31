/*
 * Lets a tutorial routine wait for a button: the click listener only sets a flag, which the
 * waiting routine polls once a frame.
 */
#include "game/ui/FocusButtonTutorial.h"

#include "engine/Button.h"
#include "engine/SceneObject.h"

void FocusButtonTutorial::OnCreate() {
    if (!focusButton)
        focusButton = GetSceneObject().GetComponent<engine::Button>();
    if (focusButton)
        focusButton->onClick.AddListener(this, &FocusButtonTutorial::OnButtonClick);
}

void FocusButtonTutorial::OnButtonClick() {
    clicked = true;
}

engine::Routine FocusButtonTutorial::WaitButtonClicked(engine::Ref<FocusButtonTutorial> self) {
    // A click from before the wait must not count.
    if (self)
        self->clicked = false;
    while (self && !self->clicked)
        co_await engine::NextFrame{};
}

engine::Routine FocusButtonTutorial::ShowAndWaitButtonClicked(
    engine::Ref<FocusButtonTutorial> self) {
    if (!self)
        co_return;
    self->GetSceneObject().SetActive(true);
    co_await WaitButtonClicked(self);
    // The object may have gone during the wait, so the reference is tested again.
    if (self)
        self->GetSceneObject().SetActive(false);
}
