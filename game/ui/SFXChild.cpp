/*
 * Hooks a button's click, once at creation, to the shared sound of a group; without a button or
 * group nothing plays.
 */
#include "game/ui/SFXChild.h"

#include "engine/Button.h"
#include "engine/SceneObject.h"
#include "game/ui/SFXGroup.h"

void SFXChild::OnCreate() {
    if (!buttonTrigger)
        buttonTrigger = GetSceneObject().GetComponent<engine::Button>();
    if (buttonTrigger)
        buttonTrigger->onClick.AddListener(this, &SFXChild::Play);
}

void SFXChild::Play() {
    if (sfxGroup)
        sfxGroup->Play();
}
