#include "game/ui/UISettings.h"

#include "engine/Audio.h"
#include "engine/Haptics.h"
#include "engine/SceneObject.h"
#include "engine/StoredSettings.h"
#include "engine/Toggle.h"
#include "engine/World.h"

void UISettings::OnCreate() {
    if (soundToggle) {
        soundToggle->onValueChanged.AddListener(this, &UISettings::SetSoundToggle);
        soundToggle->SetIsOn(StoredOn(SOUND_ON_KEY));
    }
    if (vibrationToggle) {
        vibrationToggle->onValueChanged.AddListener(this, &UISettings::SetVibrationToggle);
        vibrationToggle->SetIsOn(StoredOn(VIBRATION_ON_KEY));
    }
}

void UISettings::OnFirstFrame() {
    // The toggles may already have held the stored values, so nothing was applied on creation.
    SetSoundToggle(StoredOn(SOUND_ON_KEY));
    SetVibrationToggle(StoredOn(VIBRATION_ON_KEY));
}

void UISettings::SetSoundToggle(bool value) {
    GetWorld().Settings().SetInt(SOUND_ON_KEY, value ? 1 : 0);
    GetWorld().GetService<engine::Audio>().SetMasterVolume(value ? 1.f : 0.f);
}

void UISettings::SetVibrationToggle(bool value) {
    GetWorld().Settings().SetInt(VIBRATION_ON_KEY, value ? 1 : 0);
    GetWorld().GetService<engine::Haptics>().SetEnabled(value);
}

void UISettings::PauseGame() {
    isPause = true;
    if (pauseGamePanel)
        pauseGamePanel->SetActive(true);
    GetWorld().GetTime().SetTimeScale(0.f);
    GetWorld().GetService<engine::Audio>().SetMasterVolume(0.f);
}

void UISettings::ResumeGame() {
    isPause = false;
    if (pauseGamePanel)
        pauseGamePanel->SetActive(false);
    GetWorld().GetTime().SetTimeScale(1.f);
    // Full or silent as the switch shows it; an edited settings file holding another number
    // counts as off, as it does for the switch.
    GetWorld().GetService<engine::Audio>().SetMasterVolume(StoredOn(SOUND_ON_KEY) ? 1.f : 0.f);
}

bool UISettings::StoredOn(const char* key) const {
    return GetWorld().Settings().GetInt(key, 1) == 1;
}
