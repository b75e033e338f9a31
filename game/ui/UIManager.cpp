/*
 * Connects the HUD to the save record, the player's board and the advertisements. Init adds the
 * listeners, gives the buy buttons their prices and sets up the level-dependent parts; the board
 * must exist by then, or merges go unnoticed. From there events drive it: gold changes reach the
 * counter and the buy buttons, granted units raise the saved counts, and the first merge into a
 * champion level records it and may open the merge panel. Widgets are tested before use, so a
 * scene can leave some out.
 */
#include "game/ui/UIManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/SceneObject.h"
#include "engine/StoredSettings.h"
#include "engine/TextLabel.h"
#include "engine/Tweens.h"
#include "engine/World.h"
#include "game/ads/Advertisements.h"
#include "game/core/GameSaveFile.h"
#include "game/core/PlayerSave.h"
#include "game/core/SaveLoad.h"
#include "game/core/StoredKeys.h"
#include "game/dialogs/RemoveAdsDialog.h"
#include "game/gameplay/Champion.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/EnvironmentData.h"
#include "game/gameplay/GPExecutor.h"
#include "game/gameplay/GPMerge.h"
#include "game/gameplay/GameFormula.h"
#include "game/gameplay/MergeChamp.h"
#include "game/ui/GameTutorial.h"
#include "game/ui/UIBuyUnit.h"
#include "game/ui/UICardSlot.h"
#include "game/ui/UIResult.h"
#include "game/ui/UITextCountAnimation.h"

namespace {

// One more unit of a line bought; past the last count whose price still grows it stays there.
void CountPurchase(int& bought) {
    // With a limit of 50, a count of 49 becomes 50 and 50 stays 50.
    bought = std::min(bought + 1, GameFormula::maxGrowingBoughtUnit);
}

// By index: a division by 1000 to that power. Index 0 is never printed.
constexpr char abbreviationSuffix[] = {'\0', 'K', 'M', 'B', 'T', 'Q', 'S', 'X', '-'};

template <class Int>
std::string Abbreviate(Int num) {
    // Negative numbers also leave here and print in full.
    if (num < 1000)
        return fmt::format("{}", num);
    Int prev = num;
    int index = 0;
    // `prev` ends as the last value divided, below 1000000, and `num` as its thousands. For
    // 1234567 the first pass gives prev 1234567 and num 1234, the second prev 1234 and num 1, with
    // index 2.
    do {
        prev = num;
        num = prev / 1000;
        ++index;
    } while (prev > 999999);
    // The first decimal, cut off rather than rounded: 1234 gives (1234 - 1000) / 100 = 2, so
    // 1234567 prints as 1.2M, and 1999 prints as 1.9K.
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

void UIManager::Init() {
    GPExecutor* executor = GPExecutor::Instance();
    GPMerge* mode = executor ? executor->Gameplay() : nullptr;
    if (mode && mode->playerBoard)
        mode->playerBoard->onMergeDone.AddListener(this, &UIManager::OnPlayerMergeChamp);

    PlayerSave::onGoldChange.AddListener(this, &UIManager::SetGold);
    for (const auto& button : buyUnitBtn)
        if (button)
            PlayerSave::onGoldChange.AddListener(button.Get(), &UIBuyUnit::OnGoldChange);

    // The button has already raised its own count and price when this runs; here the purchase goes
    // into the save record, from which the next Init sets the price again.
    if (buyUnitBtn[0])
        buyUnitBtn[0]->onBuySuccess.AddListener(
            [] { CountPurchase(Kelm::SaveLoad::SaveFile().boughtFuzzle); });
    if (buyUnitBtn[1])
        buyUnitBtn[1]->onBuySuccess.AddListener(
            [] { CountPurchase(Kelm::SaveLoad::SaveFile().boughtTinbolt); });

    // A button's price is 0 by default, which an empty purse would cover, so the saved counts have
    // to reach the buttons before their mode means anything.
    Kelm::GameSaveFile& save = Kelm::SaveLoad::SaveFile();
    if (buyUnitBtn[0])
        buyUnitBtn[0]->UpdatePrice(save.boughtFuzzle, save.curGameLevel);
    if (buyUnitBtn[1])
        buyUnitBtn[1]->UpdatePrice(save.boughtTinbolt, save.curGameLevel);

    FillEnvironmentBar(save.curGameLevel);
    // The offer stands only while there are advertisements to remove.
    Orvane::Ads::Advertisements* ads = Orvane::Ads::Advertisements::Instance();
    SetActive(noAdsBtn, ads && ads->AdvertisingEnabled() && ads->CanShowAds());

    // The saved level counts from 0 and rateAtLevel from 1: a curGameLevel of 4 is compared as
    // level 5.
    const int shown = save.curGameLevel + 1;
    engine::StoredSettings& settings = GetWorld().Settings();
    // The stored level keeps the prompt from coming back when the same level is set up again; the
    // default -1 stands for never asked.
    if (std::find(rateAtLevel.begin(), rateAtLevel.end(), shown) != rateAtLevel.end() &&
        settings.GetInt(StoredKeys::last_rate_level, -1) != shown) {
        SetActive(ratePopup, true);
        // Stored as soon as the prompt is shown, whatever the player then chooses.
        settings.SetInt(StoredKeys::last_rate_level, shown);
    }
}

void UIManager::OnDestroy() {
    // The event belongs to PlayerSave rather than to this HUD, so the listeners Init put on it
    // have to be taken off, each with the same object and method.
    PlayerSave::onGoldChange.RemoveListener(this, &UIManager::SetGold);
    for (const auto& button : buyUnitBtn)
        if (button)
            PlayerSave::onGoldChange.RemoveListener(button.Get(), &UIBuyUnit::OnGoldChange);
}

void UIManager::SetLevelTitle(int level) {
    SetLevelTitle(fmt::format("Level {}", level));
}

void UIManager::SetLevelTitle(const std::string& str) {
    if (levelTitleTxt)
        levelTitleTxt->SetText(str);
}

void UIManager::SetGold(std::int64_t gold) {
    if (goldCount) {
        // The second argument is true only for the first amount, as goldShown_ stays set
        // afterwards. With a counter present the plain gold label is not written.
        goldCount->SetTargetValue(gold, !goldShown_);
        goldShown_ = true;
        return;
    }
    if (goldTxt)
        goldTxt->SetText(AbbreviationLongString(gold));
}

void UIManager::SetActiveBuyUnitGroup(bool status) {
    SetActive(buyUnitBtnGroup, status);
}

void UIManager::DeactiveAllMainMenuElement() {
    // Popups and the win result are not touched here, so one that is open stays open.
    SetActive(settingsBtn, false);
    SetActive(cardInvenBtn, false);
    SetActive(noAdsBtn, false);
    SetActive(environmentPanel, false);
    SetActive(levelTitleTxt, false);
    SetActive(goldPanel, false);
    SetActive(startBtn, false);
    SetActive(buyUnitBtnGroup, false);
}

void UIManager::ShowAdNotAvailablePopup() {
    if (!adNotAvailablePopup)
        return;
    // A notice still running would animate the same scale and alpha as the new one, so it is
    // stopped first.
    adNotAvailablePopupSeq.Kill();
    auto& tweens = GetWorld().GetService<engine::Tweens>();
    // The callbacks capture this copy and test it, because the popup can disappear during the 3
    // seconds the sequence takes (0.2 + 0.3 + 2 + 0.5).
    engine::Ref<engine::CanvasGroup> group = adNotAvailablePopup;
    engine::Transform& transform = group->GetSceneObject().GetTransform();
    adNotAvailablePopupSeq = tweens.CreateSequence();
    adNotAvailablePopupSeq
        .AppendCallback([group] {
            if (!group)
                return;
            // The previous run faded the group to 0, or was stopped partway, so each run starts by
            // making it opaque again.
            group->SetAlpha(1.f);
            group->GetSceneObject().SetActive(true);
        })
        .Append(tweens.ScaleTo(transform, glm::vec3(1.05f), 0.2f).SetEase(engine::Ease::BackOut))
        .Append(tweens.ScaleTo(transform, glm::vec3(1.f), 0.3f).SetEase(engine::Ease::Linear))
        .AppendInterval(2.f)
        .Append(tweens
                    .FloatTo([group] { return group ? group->Alpha() : 0.f; },
                             [group](float alpha) {
                                 if (group)
                                     group->SetAlpha(alpha);
                             },
                             0.f, 0.5f)
                    .SetEase(engine::Ease::Linear))
        // A notice, like every dialog animation, plays on while the game is paused.
        .SetUpdateInRealTime()
        .SetTarget(group);
}

void UIManager::PopupBonusLevel() {
    // The first bonus level is played without an advertisement, as the draw-mode tutorial.
    if (GameTutorial::DoDrawModeTutorial()) {
        SetActive(bonusLevelPlayTutBtn, true);
        SetActive(bonusLevelGetBtn, false);
    }
    SetActive(bonusLevelPopup, true);
}

void UIManager::BonusLevelPopupPlayButton() {
    Orvane::Ads::Advertisements* ads = Orvane::Ads::Advertisements::Instance();
    if (!ads)
        return;
    ads->ShowRewardedVideo(
        [](bool) {
            // Looked up when the video ends rather than at the click, as the executor may have
            // gone by then.
            if (GPExecutor* executor = GPExecutor::Instance())
                executor->PlayBonusLevel();
        },
        "PlayBonusLevel");
}

void UIManager::BonusLevelPopupPlayButtonWithoutAds() {
    if (GPExecutor* executor = GPExecutor::Instance())
        executor->PlayBonusLevel();
}

void UIManager::NoAdsButton() {
    Orvane::RemoveAdsDialog* dialog = Orvane::RemoveAdsDialog::Setup();
    if (!dialog)
        return;
    // The dialog can outlive this HUD, so the HUD is held by a reference: advertisements are
    // removed either way, and the button is hidden only if the HUD is still there.
    dialog->actionConfirm = [hud = engine::Ref<UIManager>(*this)] {
        if (Orvane::Ads::Advertisements* ads = Orvane::Ads::Advertisements::Instance())
            ads->RemoveAds(true);
        if (hud)
            SetActive(hud->noAdsBtn, false);
    };
    dialog->Show();
}

void UIManager::BonusLevelPopupSkipButton() {
    // Skipping the bonus level leads on to the win result, so one panel replaces the other.
    SetActive(bonusLevelPopup, false);
    SetActive(winResult, true);
}

void UIManager::SetCurrentEnvironmentImage(const std::string& sprite) {
    if (currEnvironmentImg)
        currEnvironmentImg->SetSprite(sprite);
}

void UIManager::SetNextEnvironmentImage(const std::string& sprite) {
    if (nextEnvironmentImg)
        nextEnvironmentImg->SetSprite(sprite);
}

void UIManager::FillEnvironmentBar(int n) {
    const int steps = static_cast<int>(environmentBarSteps.size());
    // Without steps the remainder below would divide by zero.
    if (steps == 0)
        return;
    // The bar starts over after its last step: with 5 steps, level 7 gives m = 2, so steps 0 and 1
    // take sprite 0, step 2 takes sprite 1, and steps 3 and 4 take sprite 2.
    const int m = n % steps;
    for (int i = 0; i < steps; ++i) {
        const std::size_t look = i < m ? 0 : (i == m ? 1 : 2);
        if (const auto& step = environmentBarSteps[static_cast<std::size_t>(i)])
            step->SetSprite(environmentBarStepFillSprites[look]);
    }
}

void UIManager::NewEnvironmentPopup(const EnvironmentData& enviData) {
    if (enviPopupIcon)
        enviPopupIcon->SetSprite(enviData.icon);
    if (enviPopupNameText)
        enviPopupNameText->SetText(enviData.environmentName);
    SetActive(environmentPopup, true);
}

void UIManager::OnPlayerMergeChamp(Champion& mergedChamp) {
    ChampionData* data = mergedChamp.soData.Get();
    // Only the first merge into a level goes further; repeats end here.
    if (!data || PlayerSave::HasMergedChamp(*data))
        return;
    // Recorded before the display switch is tested, so the level unlocks in the card collection
    // even when no panel is shown.
    PlayerSave::SetHasMergedChamp(*data, 1);
    if (ignoreDisplayNewCard)
        return;
    // Every source card shows the same level, the one just below the result. A level with nothing
    // below it leaves these cards as they were.
    if (ChampionData* source = data->prevUpgrade.Get())
        for (const auto& card : cardMerging)
            if (card)
                card->Display(*source);
    if (cardMerged)
        cardMerged->Display(*data);
    PlayMergePanel();
}

void UIManager::PlayMergePanel() {
    SetActive(mergePanel, true);
}

std::string UIManager::AbbreviationLongString(std::int64_t num) {
    // The largest 64-bit value prints as 9.2S, so the suffix index stays within the table.
    return Abbreviate(num);
}

std::string UIManager::AbbreviationIntString(std::int32_t num) {
    // The largest 32-bit value, 2147483647, prints as 2.1B.
    return Abbreviate(num);
}
