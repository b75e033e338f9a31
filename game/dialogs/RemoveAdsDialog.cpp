/*
 * Asks for confirmation and runs the caller's one-time action on yes. Both buttons clear
 * actionConfirm, so an answer leaves nothing behind for the next opening.
 */
#include "game/dialogs/RemoveAdsDialog.h"

#include "engine/Button.h"
#include "engine/SceneObject.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/DialogTemplate.h"

namespace Orvane {

RemoveAdsDialog* RemoveAdsDialog::Setup() {
    RemoveAdsDialog* dialog =
        SetupDialog<RemoveAdsDialog>(instance, DialogPaths::REMOVE_ADS_DIALOG);
    if (instance)
        instance->SetActive(false);
    return dialog;
}

void RemoveAdsDialog::OnFirstFrame() {
    if (buttonYes)
        buttonYes->onClick.AddListener(this, &RemoveAdsDialog::OnClickYes);
    if (buttonNo)
        buttonNo->onClick.AddListener(this, &RemoveAdsDialog::OnClickNo);
}

void RemoveAdsDialog::OnClickYes() {
    Hide();
    // The action is moved out before it runs, so it may set a new actionConfirm without that being
    // wiped afterwards.
    if (const std::function<void()> confirm = std::exchange(actionConfirm, nullptr))
        confirm();
}

void RemoveAdsDialog::OnClickNo() {
    actionConfirm = nullptr;
    Hide();
}

}  // namespace Orvane
