#pragma once

#include <functional>

#include "engine/Object.h"
#include "game/dialogs/BaseDialog.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

namespace Orvane {

// "Remove ads?": the question behind the HUD's no-ads button. Yes runs the caller's
// actionConfirm and hides the dialog; no only hides it.
class RemoveAdsDialog : public BaseDialog {
public:
    // The dialog, made from its template when there is none, left hidden for Show().
    static RemoveAdsDialog* Setup();

    // The player confirms.
    void OnClickYes();
    // The player keeps the advertisements.
    void OnClickNo();

    inline static engine::Ref<engine::SceneObject> instance;  // the dialog's object, or none

    std::function<void()> actionConfirm;  // what a yes does; set by the caller before Show()
    engine::Ref<engine::Button> buttonYes;
    engine::Ref<engine::Button> buttonNo;

protected:
    void OnFirstFrame() override;
};

}  // namespace Orvane
