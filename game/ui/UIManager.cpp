#include "game/ui/UIManager.h"

#include <fmt/format.h>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/SceneObject.h"
#include "engine/StoredSettings.h"
#include "engine/TextLabel.h"
#include "engine/World.h"
#include "game/gameplay/EnvironmentData.h"

namespace {

// By index: a division by 1000 to that power. Index 0 is never printed.
constexpr char abbreviationSuffix[] = {'\0', 'K', 'M', 'B', 'T', 'Q', 'S', 'X', '-'};

template <class Int>
std::string Abbreviate(Int num) {
    if (num < 1000)
        return fmt::format("{}", num);
    Int prev = num;
    int index = 0;
    do {
        prev = num;
        num = prev / 1000;
        ++index;
    } while (prev > 999999);
    const Int digit = (prev - num * 1000) / 100;
    return fmt::format("{}.{}{}", num, digit, abbreviationSuffix[index]);
}

template <class T>
void SetActive(const engine::Ref<T>& widget, bool active) {
    if (widget)
        widget->GetSceneObject().SetActive(active);
}

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object)
        object->SetActive(active);
}

}  // namespace

void UIManager::SetLevelTitle(int level) {
    SetLevelTitle(fmt::format("Level {}", level));
}

void UIManager::SetLevelTitle(const std::string& str) {
    if (levelTitleTxt)
        levelTitleTxt->SetText(str);
}

void UIManager::SetActiveBuyUnitGroup(bool status) {
    SetActive(buyUnitBtnGroup, status);
}

void UIManager::DeactiveAllMainMenuElement() {
    SetActive(settingsBtn, false);
    SetActive(cardInvenBtn, false);
    SetActive(noAdsBtn, false);
    SetActive(environmentPanel, false);
    SetActive(levelTitleTxt, false);
    SetActive(goldPanel, false);
    SetActive(startBtn, false);
    SetActive(buyUnitBtnGroup, false);
}

void UIManager::PopupBonusLevel() {
    // The first bonus level is played without an advertisement, as the draw-mode tutorial.
    if (GetWorld().Settings().GetInt("play_draw_mode_first_time", 1) == 1) {
        SetActive(bonusLevelPlayTutBtn, true);
        SetActive(bonusLevelGetBtn, false);
    }
    SetActive(bonusLevelPopup, true);
}

void UIManager::SetCurrentEnvironmentImage(const std::string& sprite) {
    if (currEnvironmentImg)
        currEnvironmentImg->SetSprite(sprite);
}

void UIManager::SetNextEnvironmentImage(const std::string& sprite) {
    if (nextEnvironmentImg)
        nextEnvironmentImg->SetSprite(sprite);
}

void UIManager::NewEnvironmentPopup(const EnvironmentData& enviData) {
    if (enviPopupIcon)
        enviPopupIcon->SetSprite(enviData.icon);
    if (enviPopupNameText)
        enviPopupNameText->SetText(enviData.environmentName);
    SetActive(environmentPopup, true);
}

std::string UIManager::AbbreviationLongString(std::int64_t num) {
    return Abbreviate(num);
}

std::string UIManager::AbbreviationIntString(std::int32_t num) {
    return Abbreviate(num);
}
