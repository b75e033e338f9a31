#pragma once

#include "engine/Object.h"
#include "game/dialogs/BaseDialog.h"

namespace engine {
class SceneObject;
class Toggle;
}  // namespace engine

namespace Orvane {

// The sound and vibration dialog, made from the template "UI/SettingDialog". Its two choices
// live under keys of their own ("SOUND_ON", "VIBRATION_ON"), apart from the in-level panel's.
class SettingsDialog : public BaseDialog {
public:
    static constexpr const char* SOUND_ON = "SOUND_ON";
    static constexpr const char* VIBRATION_ON = "VIBRATION_ON";

    // The dialog, made from its template (shown at once) when there is none in the scene.
    static SettingsDialog* Setup();
    // The stored sound choice (on when absent); writing stores and saves it at once.
    static bool SoundOn();
    static void SoundOn(bool value);
    // The stored vibration choice (on when absent); writing stores and saves it at once.
    static bool VibrationOn();
    static void VibrationOn(bool value);

    // Stores the sound choice, shows its picture and sets the master volume.
    void SetSoundToggle(bool value);
    // Stores the vibration choice, shows its picture and switches the haptics.
    void SetVibrationToggle(bool value);
    // Sorts the dialog above the others and applies the stored choices.
    void OnStart() override;

    inline static engine::Ref<engine::SceneObject> instance;  // the dialog's object, or none

    engine::Ref<engine::Toggle> soundToggle;
    engine::Ref<engine::Toggle> vibrationToggle;
    engine::Ref<engine::SceneObject> soundToggleOffGraphic;
    engine::Ref<engine::SceneObject> soundToggleOnGraphic;
    engine::Ref<engine::SceneObject> vibrationToggleOffGraphic;
    engine::Ref<engine::SceneObject> vibrationToggleOnGraphic;

protected:
    void OnFirstFrame() override;
};

}  // namespace Orvane
