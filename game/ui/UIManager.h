#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Sequence.h"
#include "game/core/Singleton.h"

class Champion;
class EnvironmentData;
class UIBuyUnit;
class UICardSlot;
class UIResult;
class UITextCountAnimation;
namespace engine {
class Button;
class CanvasGroup;
class Image;
class SceneObject;
class TextLabel;
}  // namespace engine

// The in-level HUD of the battle scene: level title, gold, the environment bar and pictures,
// the two shop buttons, the main-menu buttons, the level's pop-ups (bonus level offer, new
// environment, first merge of a champion level, rate prompt, advertisement-not-available
// notice) and the two result panels. The battle mode decides when a level starts and ends and
// calls it.
class UIManager : public Singleton<UIManager> {
public:
    // Connects the HUD to the level and fills it; called once per level by the battle mode.
    void Init();
    // Title "Level {0}".
    void SetLevelTitle(int level);
    // Title text as given.
    void SetLevelTitle(const std::string& str);
    // Gold label; listener of the gold-change event. With a counter on the label, every amount
    // after the level's first is counted to.
    void SetGold(std::int64_t gold);
    // Shows or hides the buy-button group.
    void SetActiveBuyUnitGroup(bool status);
    // Hides every main-menu element when the fight starts.
    void DeactiveAllMainMenuElement();
    // Plays the advertisement-not-available notice from full alpha.
    void ShowAdNotAvailablePopup();
    // Opens the bonus-level offer.
    void PopupBonusLevel();
    // Offer button: plays the bonus level after a rewarded advertisement.
    void BonusLevelPopupPlayButton();
    // Offer button: plays the bonus level at once.
    void BonusLevelPopupPlayButtonWithoutAds();
    // The no-ads button: asks first, then removes interstitials and the banner for good.
    void NoAdsButton();
    // Offer button: declines the bonus level and shows the win panel.
    void BonusLevelPopupSkipButton();
    // Sets the current environment's picture.
    void SetCurrentEnvironmentImage(const std::string& sprite);
    // Sets the next environment's picture.
    void SetNextEnvironmentImage(const std::string& sprite);
    // Paints the environment bar for a 0-based level: passed steps, the current one, those ahead.
    void FillEnvironmentBar(int n);
    // Shows the new-environment pop-up for an environment.
    void NewEnvironmentPopup(const EnvironmentData& enviData);
    // Listener of the player board's merges: records a champion level's first merge and shows it.
    void OnPlayerMergeChamp(Champion& mergedChamp);
    // Shows the first-merge panel.
    void PlayMergePanel();

    // Gold, prices and stats as shown: below 1000 in plain digits, else the integer part in
    // thousands, millions ... with one truncated decimal and the unit's letter ("1.5K").
    static std::string AbbreviationLongString(std::int64_t num);
    // The same in 32-bit integers.
    static std::string AbbreviationIntString(std::int32_t num);

    bool ignoreDisplayNewCard = false;  // records first merges without showing the panel
    engine::Ref<engine::Button> settingsBtn;
    engine::Ref<engine::Button> cardInvenBtn;
    engine::Ref<engine::Button> noAdsBtn;
    engine::Ref<engine::TextLabel> levelTitleTxt;
    engine::Ref<engine::TextLabel> goldTxt;
    engine::Ref<UITextCountAnimation> goldCount;  // optional: counts the gold label to each amount
    engine::Ref<engine::SceneObject> goldPanel;
    std::array<engine::Ref<UIBuyUnit>, 2> buyUnitBtn;  // 0 sells Fuzzles, 1 Tinbolts
    engine::Ref<engine::Button> startBtn;
    engine::Ref<engine::SceneObject> buyUnitBtnGroup;
    engine::Ref<engine::SceneObject> environmentPanel;
    engine::Ref<engine::Image> currEnvironmentImg;
    engine::Ref<engine::Image> nextEnvironmentImg;
    std::vector<engine::Ref<engine::Image>> environmentBarSteps;  // left to right
    // Step looks: 0 a step passed, 1 the current step, 2 a step ahead.
    std::array<std::string, 3> environmentBarStepFillSprites;
    engine::Ref<engine::SceneObject> environmentPopup;
    engine::Ref<engine::Image> enviPopupIcon;
    engine::Ref<engine::TextLabel> enviPopupNameText;
    engine::Ref<engine::SceneObject> mergePanel;
    std::array<engine::Ref<UICardSlot>, 2> cardMerging;  // the two source cards
    engine::Ref<UICardSlot> cardMerged;                  // the card the merge made
    engine::Ref<engine::SceneObject> bonusLevelPopup;
    engine::Ref<engine::SceneObject> bonusLevelPlayTutBtn;  // plays without an advertisement
    engine::Ref<engine::SceneObject> bonusLevelGetBtn;      // plays after an advertisement
    engine::Ref<engine::CanvasGroup> adNotAvailablePopup;
    engine::Sequence adNotAvailablePopupSeq;  // the notice's running animation
    std::vector<int> rateAtLevel;             // displayed levels that open the rate prompt
    engine::Ref<engine::SceneObject> ratePopup;
    engine::Ref<UIResult> winResult;
    engine::Ref<UIResult> loseResult;

protected:
    // Takes the HUD's listeners off the gold-change event, which outlives the scene.
    void OnDestroy() override;

private:
    bool goldShown_ = false;  // the level's first amount is shown at once, not counted to
};
