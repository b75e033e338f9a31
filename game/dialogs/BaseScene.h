#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace Orvane {

class BackObj;

// The behaviour on a scene's root that turns the back key (Escape) into closing the top-most
// pop-up of the back stack. The back stack is shared by every scene; a scene root clears it
// when it is disabled or destroyed.
class BaseScene : public engine::Behaviour {
public:
    // Puts a pop-up on top of the back stack.
    static void AddNewBackObj(BackObj& obj);
    // Takes the top pop-up off the stack; once the stack is empty, calls actionStackEmty.
    static void Remove();
    // The pop-ups on the back stack, bottom first.
    static std::vector<BackObj*> BackStack();
    // Closes the top-most pop-up when it allows the back key; with none open, OnBaseBack.
    virtual void ProcessBackBtn();

    bool isLockEscape = false;                            // the back key is ignored while set
    inline static std::function<void()> actionStackEmty;  // called when the stack empties

protected:
    // The back key with no pop-up open; nothing here, scenes decide.
    virtual void OnBaseBack() {}

    void OnEnable() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void LogStart() const;
    // Drops top entries that can no longer be closed: destroyed, or switched off by other means
    // than closing, which would otherwise swallow the back key for good.
    static void DropStaleTop();

    inline static std::vector<engine::Ref<BackObj>> _backObjs;
};

}  // namespace Orvane
