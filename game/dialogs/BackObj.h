#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Button;
class ClipPlayer;
}  // namespace engine

namespace Orvane {

// A closable pop-up panel. While it is shown it sits on the back stack (BaseScene), so the back
// key closes the top-most one; it plays its show and hide clips and closes on its close button.
class BackObj : public engine::Behaviour {
public:
    using ActionDelegate = std::function<void()>;

    static constexpr const char* SHOW_STRING = "Show";
    static constexpr const char* HIDE_STRING = "Hide";

    // Plays the registered clip of that name; nothing for a name that was not registered.
    void PlayAnim(const std::string& anim);
    // Closes with the hide clip: leaves the back stack at once, deactivates after timeAnimClose
    // seconds of real time. Ignored while already closing or when not shown.
    void DoOff();
    // Closes at once. Ignored while already closing.
    void DoOffNotDelay();
    // Shows the panel; showing puts it on the back stack.
    void ShowStack();
    // Seconds the hide clip lasts, 0 without one.
    float getHideLenght() const;

    engine::Ref<engine::Button> closeBtn;                    // optional
    engine::Ref<engine::ClipPlayer> animPopUp;               // found on the same object at creation
    std::shared_ptr<const engine::AnimationClip> popUpShow;  // optional
    std::shared_ptr<const engine::AnimationClip> popUpHide;  // optional
    ActionDelegate delegateOnThisPopUpShow;  // called once at the next show, then cleared
    ActionDelegate delegateOnThisPopUpHide;  // called once at the next hide, then cleared
    std::vector<std::string> nameClips;      // the names of the registered clips
    bool allowBack = true;                   // the back key may close this panel
    float timeAnimClose = 0.f;               // real seconds from the hide clip to deactivation
    std::function<void()> actionDoOff;       // called when closing starts
    bool isDoOffed = false;                  // true while closing

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Registers a clip in the clip player under a name of its own.
    void RegisterClip(const engine::AnimationClip& clip, const char* name);
    engine::Routine CloseAfterHideClip();
};

}  // namespace Orvane
