/*
 * Each call goes through the dialog's own Setup, so no dialog pointer is kept here.
 */
#include "game/dialogs/DialogManager.h"

#include "game/dialogs/ConsentDialog.h"
#include "game/dialogs/SettingsDialog.h"

namespace Orvane {

void DialogManager::OpenSettingsGame() {
    // The member function of the same name hides the class, hence Orvane::; lookup before a ::
    // skips functions.
    if (Orvane::SettingsDialog* dialog = SettingsDialog::Setup())
        dialog->Show();
}

void DialogManager::OpenConsentFlow() {
    if (Orvane::ConsentDialog* dialog = ConsentDialog::Setup())
        dialog->Show();
}

SettingsDialog* DialogManager::SettingsDialog() const {
    return SettingsDialog::Setup();
}

ConsentDialog* DialogManager::ConsentDialog() const {
    return ConsentDialog::Setup();
}

}  // namespace Orvane
