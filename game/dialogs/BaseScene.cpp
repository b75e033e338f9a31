/*
 * Routes the Escape key to a static stack of pop-ups shared by all scene instances. Each frame
 * OnFrame checks for the key's release and calls ProcessBackBtn, which first discards stale top
 * entries, then asks the top pop-up to close or falls back to OnBaseBack. ProcessBackBtn pops no
 * live entry itself; that is the job of Remove.
 */
#include "game/dialogs/BaseScene.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/dialogs/BackObj.h"

namespace Orvane {

void BaseScene::AddNewBackObj(BackObj& obj) {
    _backObjs.emplace_back(&obj);
}

void BaseScene::Remove() {
    if (_backObjs.empty())
        return;
    // Pops whatever is on top without checking who asked, so pop-ups must leave in the reverse of
    // the order they came.
    _backObjs.pop_back();
    if (_backObjs.empty() && actionStackEmty)
        actionStackEmty();
}

std::vector<BackObj*> BaseScene::BackStack() {
    std::vector<BackObj*> stack;
    for (const engine::Ref<BackObj>& entry : _backObjs)
        if (entry)
            stack.push_back(entry.Get());
    return stack;
}

void BaseScene::DropStaleTop() {
    // The null test must come first, since the later ones dereference the entry.
    while (!_backObjs.empty() && (!_backObjs.back() || _backObjs.back()->IsDestroying() ||
                                  !_backObjs.back()->GetSceneObject().IsActiveInHierarchy()))
        _backObjs.pop_back();
}

void BaseScene::ProcessBackBtn() {
    DropStaleTop();
    if (_backObjs.empty()) {
        OnBaseBack();
        return;
    }
    BackObj& top = *_backObjs.back();
    // A top pop-up with allowBack off still uses up the key: neither the pop-ups below nor
    // OnBaseBack get it.
    if (top.allowBack)
        top.DoOff();
}

void BaseScene::OnEnable() {
    LogStart();
}

void BaseScene::OnFirstFrame() {
    LogStart();
}

void BaseScene::OnFrame() {
    if (!isLockEscape && GetWorld().GetService<engine::Input>().KeyUp(engine::Key::Escape))
        ProcessBackBtn();
}

void BaseScene::OnDisable() {
    _backObjs.clear();
}

void BaseScene::OnDestroy() {
    _backObjs.clear();
    actionStackEmty = nullptr;
}

void BaseScene::LogStart() const {
    engine::Log::Info("Start Scene : <color=yellow>" + GetSceneObject().GetName() + "</color>");
}

}  // namespace Orvane
