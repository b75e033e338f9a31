/*
 * Asks for consent once Show enables the dialog, freezing game time until a button is clicked.
 * Both answers go through Answer, which stores the choice, restarts time, hides the dialog and
 * then tells the listeners. The policy button changes none of this.
 */
#include "game/dialogs/ConsentDialog.h"

#include "engine/Browser.h"
#include "engine/Button.h"
#include "engine/SceneObject.h"
#include "engine/StoredSettings.h"
#include "engine/World.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/DialogTemplate.h"

namespace Orvane {

ConsentDialog* ConsentDialog::Setup() {
    ConsentDialog* dialog = SetupDialog<ConsentDialog>(instance, DialogPaths::CONSENT_DIALOG);
    // Runs for an existing instance too, so calling Setup while the question is open hides it.
    if (instance)
        instance->SetActive(false);
    return dialog;
}

int ConsentDialog::AcceptConsent() {
    return engine::World::Current().Settings().GetInt(ACCEPT_CONSENT, -1);
}

void ConsentDialog::AcceptConsent(int value) {
    engine::StoredSettings& settings = engine::World::Current().Settings();
    settings.SetInt(ACCEPT_CONSENT, value);
    settings.Save();
}

void ConsentDialog::OnFirstFrame() {
    if (buttonYes)
        buttonYes->onClick.AddListener(this, &ConsentDialog::OnClickYes);
    if (buttonNo)
        buttonNo->onClick.AddListener(this, &ConsentDialog::OnClickNo);
    if (buttonPrivacyPolicy)
        buttonPrivacyPolicy->onClick.AddListener(this, &ConsentDialog::OnClickPrivacyPolicy);
}

void ConsentDialog::OnEnable() {
    BaseDialog::OnEnable();
    onShowing.Raise(true);
    // Scale 0 stops game time; Answer sets it back to 1.
    GetWorld().GetTime().SetTimeScale(0.f);
}

void ConsentDialog::OnDisable() {
    BaseDialog::OnDisable();
    onShowing.Raise(false);
}

void ConsentDialog::OnClickYes() {
    Answer(1);
}

void ConsentDialog::OnClickNo() {
    Answer(0);
}

void ConsentDialog::Answer(int consent) {
    // Saving comes before Hide and onAnswered, so whoever reacts to either reads the new value:
    // after a yes, AcceptConsent() gives 1 instead of -1.
    AcceptConsent(consent);
    engine::StoredSettings& settings = GetWorld().Settings();
    settings.SetInt(CAN_SHOW_CONSENT, 1);
    settings.Save();
    GetWorld().GetTime().SetTimeScale(1.f);
    Hide();
    onAnswered.Raise();
}

void ConsentDialog::OnClickPrivacyPolicy() {
    DialogManager* manager = DialogManager::Instance();
    if (manager && !manager->policyLink.empty())
        GetWorld().GetService<engine::Browser>().Open(manager->policyLink);
}

}  // namespace Orvane
