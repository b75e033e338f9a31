/*
 * Keeps the sound and vibration choices in the stored settings and applies them to the audio and
 * haptics services. A switch's change event reaches SetSoundToggle or SetVibrationToggle, which
 * saves the value, updates the graphics and sets the service. OnStart sends the stored values down
 * the same path, so the dialog and the services agree from the start.
 */
#include "game/dialogs/SettingsDialog.h"

#include "engine/Audio.h"
#include "engine/Haptics.h"
#include "engine/SceneObject.h"
#include "engine/StoredSettings.h"
#include "engine/Toggle.h"
#include "engine/World.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/DialogTemplate.h"

namespace Orvane {
namespace {

bool StoredOn(const char* key) {
    // A missing key reads as 1, so both choices are on until the player changes them; any value
    // but 1 counts as off.
    return engine::World::Current().Settings().GetInt(key, 1) == 1;
}

void StoreOn(const char* key, bool value) {
    engine::StoredSettings& settings = engine::World::Current().Settings();
    settings.SetInt(key, value ? 1 : 0);
    settings.Save();
}

void ShowChoice(const engine::Ref<engine::SceneObject>& off,
                const engine::Ref<engine::SceneObject>& on, bool value) {
    // Exactly one of the two graphics is active when both are set.
    if (off)
        off->SetActive(!value);
    if (on)
        on->SetActive(value);
}

}  // namespace

SettingsDialog* SettingsDialog::Setup() {
    // Unlike the consent dialog's Setup, this leaves the object's active state alone, so an open
    // dialog stays open.
    return SetupDialog<SettingsDialog>(instance, DialogPaths::SETTING_DIALOG);
}

bool SettingsDialog::SoundOn() {
    return StoredOn(SOUND_ON);
}

void SettingsDialog::SoundOn(bool value) {
    StoreOn(SOUND_ON, value);
}

bool SettingsDialog::VibrationOn() {
    return StoredOn(VIBRATION_ON);
}

void SettingsDialog::VibrationOn(bool value) {
    StoreOn(VIBRATION_ON, value);
}

void SettingsDialog::OnFirstFrame() {
    if (soundToggle)
        soundToggle->onValueChanged.AddListener(this, &SettingsDialog::SetSoundToggle);
    if (vibrationToggle)
        vibrationToggle->onValueChanged.AddListener(this, &SettingsDialog::SetVibrationToggle);
}

void SettingsDialog::OnStart() {
    BaseDialog::OnStart();
    // Writes the stored value back unchanged; the call is made for its effect on the graphics and
    // the service.
    SetSoundToggle(SoundOn());
    SetVibrationToggle(VibrationOn());
    // The switches follow the stored choices too, or a click could ask for what already holds
    // and change nothing.
    if (soundToggle)
        soundToggle->SetIsOnWithoutNotify(SoundOn());
    // Set without notifying, since the listener would only repeat the work done above.
    if (vibrationToggle)
        vibrationToggle->SetIsOnWithoutNotify(VibrationOn());
}

void SettingsDialog::SetSoundToggle(bool value) {
    SoundOn(value);
    ShowChoice(soundToggleOffGraphic, soundToggleOnGraphic, SoundOn());
    // Sound is muted through the master volume: a stored 0 gives volume 0, a stored 1 gives full
    // volume.
    GetWorld().GetService<engine::Audio>().SetMasterVolume(value ? 1.f : 0.f);
}

void SettingsDialog::SetVibrationToggle(bool value) {
    VibrationOn(value);
    ShowChoice(vibrationToggleOffGraphic, vibrationToggleOnGraphic, VibrationOn());
    GetWorld().GetService<engine::Haptics>().SetEnabled(value);
}

}  // namespace Orvane
