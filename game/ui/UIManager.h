#pragma once

#include <cstdint>
#include <string>

#include "engine/Object.h"
#include "game/core/Singleton.h"

class EnvironmentData;
class UIResult;
namespace engine {
class Button;
class Image;
class SceneObject;
class TextLabel;
}  // namespace engine

// The in-level HUD of the battle scene: level title, main-menu elements, environment pictures,
// pop-ups and the two result panels. The shop, the gold label, the environment bar, the merge
// panel and the rate prompt come with the rest of the HUD.
class UIManager : public Singleton<UIManager> {
public:
    // Connects the HUD to the level; the shop and gold hooks come with the rest of the HUD.
    void Init() {}
    // Title "Level {0}".
    void SetLevelTitle(int level);
    // Title text as given.
    void SetLevelTitle(const std::string& str);
    // Shows or hides the buy-button group.
    void SetActiveBuyUnitGroup(bool status);
    // Hides every main-menu element when the fight starts.
    void DeactiveAllMainMenuElement();
    // Opens the bonus-level offer.
    void PopupBonusLevel();
    // Sets the current environment's picture.
    void SetCurrentEnvironmentImage(const std::string& sprite);
    // Sets the next environment's picture.
    void SetNextEnvironmentImage(const std::string& sprite);
    // Shows the new-environment pop-up for an environment.
    void NewEnvironmentPopup(const EnvironmentData& enviData);

    // Gold, prices and stats as shown: below 1000 in plain digits, else the integer part in
    // thousands, millions ... with one truncated decimal and the unit's letter ("1.5K").
    static std::string AbbreviationLongString(std::int64_t num);
    // The same in 32-bit integers.
    static std::string AbbreviationIntString(std::int32_t num);

    engine::Ref<engine::Button> settingsBtn;
    engine::Ref<engine::Button> cardInvenBtn;
    engine::Ref<engine::Button> noAdsBtn;
    engine::Ref<engine::TextLabel> levelTitleTxt;
    engine::Ref<engine::SceneObject> goldPanel;
    engine::Ref<engine::Button> startBtn;
    engine::Ref<engine::SceneObject> buyUnitBtnGroup;
    engine::Ref<engine::SceneObject> environmentPanel;
    engine::Ref<engine::Image> currEnvironmentImg;
    engine::Ref<engine::Image> nextEnvironmentImg;
    engine::Ref<engine::SceneObject> environmentPopup;
    engine::Ref<engine::Image> enviPopupIcon;
    engine::Ref<engine::TextLabel> enviPopupNameText;
    engine::Ref<engine::SceneObject> bonusLevelPopup;
    engine::Ref<engine::SceneObject> bonusLevelPlayTutBtn;
    engine::Ref<engine::SceneObject> bonusLevelGetBtn;
    engine::Ref<UIResult> winResult;
    engine::Ref<UIResult> loseResult;
};
