#pragma once

#include "engine/Event.h"
#include "engine/Object.h"
#include "game/dialogs/BaseDialog.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

namespace Orvane {

// The advertising-consent question, made from the template "UI/ConsentDialog". It pauses the
// game while it is open; an answer is stored, the game goes on, the dialog hides (which calls
// the caller's actionCloseBase) and onAnswered lets the advertising go on. While it is open the
// app-open advertisements hold back (onShowing).
class ConsentDialog : public BaseDialog {
public:
    static constexpr const char* ACCEPT_CONSENT = "ACCEPT_CONSENT";
    static constexpr const char* CAN_SHOW_CONSENT = "CAN_SHOW_CONSENT";

    // The dialog, made from its template when there is none, left hidden for Show().
    static ConsentDialog* Setup();
    // The stored answer: -1 not asked yet, 1 accepted, 0 refused; writing stores and saves it.
    static int AcceptConsent();
    static void AcceptConsent(int value);

    // The player accepts.
    void OnClickYes();
    // The player refuses.
    void OnClickNo();
    // Opens the privacy policy when the build has its address; the dialog stays open.
    void OnClickPrivacyPolicy();

    inline static engine::Ref<engine::SceneObject> instance;  // the dialog's object, or none
    // True when the question opens, false when it closes.
    inline static engine::Event<bool> onShowing;
    // The player answered; the answer is stored and the dialog hidden.
    inline static engine::Event<> onAnswered;

    engine::Ref<engine::Button> buttonYes;
    engine::Ref<engine::Button> buttonNo;
    engine::Ref<engine::Button> buttonPrivacyPolicy;

protected:
    void OnFirstFrame() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Answer(int consent);
};

}  // namespace Orvane
