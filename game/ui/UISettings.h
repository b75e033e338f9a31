#pragma once

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine {
class Button;
class SceneObject;
class Toggle;
}  // namespace engine

// The in-level settings and pause panel: the sound and vibration switches, kept under "Sound On"
// and "Vibration On" and applied to the master volume and the haptics, and the pause that stops
// game time and the sound until the game resumes.
class UISettings : public engine::Behaviour {
public:
    static constexpr const char* SOUND_ON_KEY = "Sound On";
    static constexpr const char* VIBRATION_ON_KEY = "Vibration On";

    // Stores the sound choice and sets the master volume to full or silence.
    void SetSoundToggle(bool value);
    // Stores the vibration choice and switches the haptics on or off.
    void SetVibrationToggle(bool value);
    // Pauses: game time stops and the sound goes silent.
    void PauseGame();
    // Resumes: game time runs and the sound comes back as stored.
    void ResumeGame();
    // True while paused.
    bool IsPause() const { return isPause; }

    engine::Ref<engine::SceneObject> settingsPanel;
    engine::Ref<engine::SceneObject> pauseGamePanel;  // optional
    engine::Ref<engine::Button> settingsButton;
    engine::Ref<engine::Button> pauseButton;
    engine::Ref<engine::Toggle> soundToggle;
    engine::Ref<engine::Toggle> vibrationToggle;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    bool StoredOn(const char* key) const;

    bool isPause = false;
};
