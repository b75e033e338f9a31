/*
 * Ties a panel's visibility to the back stack: enabling plays the show clip and enters the stack,
 * while both ways of closing leave the stack before deactivating the object. The isDoOffed flag
 * lets one close run per showing, and enabling clears it.
 */
#include "game/dialogs/BackObj.h"

#include <algorithm>

#include "engine/Button.h"
#include "engine/ClipPlayer.h"
#include "engine/SceneObject.h"
#include "game/dialogs/BaseScene.h"

namespace Orvane {

void BackObj::OnCreate() {
    animPopUp = GetSceneObject().GetComponent<engine::ClipPlayer>();
    if (popUpShow)
        RegisterClip(*popUpShow, SHOW_STRING);
    if (popUpHide)
        RegisterClip(*popUpHide, HIDE_STRING);
}

void BackObj::RegisterClip(const engine::AnimationClip& clip, const char* name) {
    if (!animPopUp)
        return;
    // The clip player finds clips by name, so the panel's clip is copied under the fixed name with
    // its events, leaving the shared original untouched.
    auto named = std::make_shared<engine::AnimationClip>(name, clip.Length(), clip.IsLooping());
    for (const engine::AnimationEvent& key : clip.Events())
        named->AddEvent(key.time, key.name, key.args);
    animPopUp->AddClip(std::move(named));
    nameClips.emplace_back(name);
}

void BackObj::OnEnable() {
    isDoOffed = false;
    PlayAnim(SHOW_STRING);
    BaseScene::AddNewBackObj(*this);
    if (closeBtn) {
        // An animated close disabled the button, so a panel shown again needs it back.
        closeBtn->SetEnabled(true);
        closeBtn->onClick.AddListener(this, &BackObj::DoOff);
    }
    if (delegateOnThisPopUpShow)
        std::exchange(delegateOnThisPopUpShow, nullptr)();
}

void BackObj::OnDisable() {
    if (closeBtn)
        closeBtn->onClick.RemoveListener(this, &BackObj::DoOff);
    if (delegateOnThisPopUpHide)
        std::exchange(delegateOnThisPopUpHide, nullptr)();
}

void BackObj::PlayAnim(const std::string& anim) {
    if (animPopUp && std::ranges::find(nameClips, anim) != nameClips.end())
        animPopUp->Play(anim);
}

void BackObj::DoOff() {
    if (isDoOffed || !GetSceneObject().IsActiveInHierarchy())
        return;
    isDoOffed = true;
    StartRoutine(CloseAfterHideClip());
}

engine::Routine BackObj::CloseAfterHideClip() {
    if (closeBtn)
        closeBtn->SetEnabled(false);
    BaseScene::Remove();
    PlayAnim(HIDE_STRING);
    if (actionDoOff)
        actionDoOff();
    // The wait ignores the clip's length: with timeAnimClose at 0.2, a 0.5-second hide clip gets
    // only 0.2 seconds.
    co_await engine::WaitRealSeconds(timeAnimClose);
    GetSceneObject().SetActive(false);
}

void BackObj::DoOffNotDelay() {
    if (isDoOffed)
        return;
    // Neither the hide clip nor actionDoOff runs on this path; the one-time hide callback still
    // does, through OnDisable.
    isDoOffed = true;
    BaseScene::Remove();
    GetSceneObject().SetActive(false);
}

void BackObj::ShowStack() {
    GetSceneObject().SetActive(true);
}

float BackObj::getHideLenght() const {
    return popUpHide ? popUpHide->Length() : 0.f;
}

}  // namespace Orvane
