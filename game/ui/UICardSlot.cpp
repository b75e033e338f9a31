/*
 * Fills a card from a champion level and darkens its picture when locked. Display has to come
 * before ActiveLockFrame, because it resets the picture to full colour.
 */
#include "game/ui/UICardSlot.h"

#include "engine/Image.h"
#include "engine/SceneObject.h"
#include "engine/TextLabel.h"
#include "game/gameplay/ChampionData.h"
#include "game/ui/UIManager.h"

void UICardSlot::Display(const ChampionData& champData) {
    if (champNameLabel)
        champNameLabel->SetText(champData.display_name);
    if (champIconImg) {
        champIconImg->SetSprite(champData.icon);
        champIconImg->SetColor(glm::vec4(1.f));
    }
    if (hpTxt)
        hpTxt->SetText(UIManager::AbbreviationIntString(champData.hp));
    if (dmgTxt)
        dmgTxt->SetText(UIManager::AbbreviationIntString(champData.damage));
}

void UICardSlot::ActiveLockFrame(bool value) {
    // Unlocking only hides the frame; the colour returns with the next Display.
    if (value && champIconImg)
        champIconImg->SetColor({0.f, 0.f, 0.f, 1.f});
    if (lockFrame)
        lockFrame->SetActive(value);
}
