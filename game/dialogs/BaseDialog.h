#pragma once

#include <functional>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace Orvane {

// The base of the modal dialogs made from templates at run time (settings, consent): it plays
// the appear animation, draws the dialog's canvas above every other open dialog, and offers
// show, hide and destroy with callbacks.
class BaseDialog : public engine::Behaviour {
public:
    using BoxCallbackDelegate = std::function<void()>;

    // Shows the dialog (its enable step stacks and animates it).
    virtual void Show();
    // Hides the dialog.
    virtual void Hide();
    // The appear animation: mainPanel grows from 0 with a little overshoot, in real time.
    virtual void DoAppear();
    // Takes a sorting order above every open dialog; dialogs extend it.
    virtual void OnStart();
    // Called by dialogs that close with an action of their own; nothing here.
    virtual void ActionDoOff() {}

    // The dialog's own canvas, found at creation; nullptr without one.
    engine::Canvas* GetCanvas() const { return canvas.Get(); }

    // Every dialog shown with isStack, most recent last; only live, active ones count.
    inline static std::vector<engine::Ref<BaseDialog>> StackBox;

    BoxCallbackDelegate OnCloseBox;                // called by DestroyBox before the destruction
    engine::Ref<engine::RectTransform> mainPanel;  // what the appear animation scales
    bool isAnim = true;                            // play the appear animation
    std::function<void()> OnAppearDone;            // called once the dialog has appeared
    std::function<void()> actionCloseBase;         // called once when the dialog is next hidden
    bool isStack = true;  // take part in the stack: sorting, appear animation, close callback

protected:
    // Calls OnCloseBox, then destroys the dialog's object.
    void DestroyBox();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::Canvas> canvas;
};

}  // namespace Orvane
