/*
 * Sells units for gold or for a rewarded advertisement and keeps the shown price in step with the
 * purchase count. A click follows the current mode to one of the two purchases. Either one calls
 * UpdatePrice for the next unit and then raises onBuySuccess, once per unit. UpdatePrice leaves
 * the mode alone, so the mode changes only through SetVisual, mainly on a gold change.
 */
#include "game/ui/UIBuyUnit.h"

#include <algorithm>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/TextLabel.h"
#include "game/ads/Advertisements.h"
#include "game/core/GameSaveFile.h"
#include "game/core/SaveLoad.h"
#include "game/gameplay/GPExecutor.h"
#include "game/gameplay/GPMerge.h"
#include "game/gameplay/GameFormula.h"
#include "game/gameplay/MergeChamp.h"
#include "game/ui/UIManager.h"
#include "game/util/Gold.h"

namespace {

// Units one advertisement grants at most.
constexpr int kUnitsPerAd = 2;

// Empty slots of the running battle mode's player board; 0 when there is none.
int EmptySlotsOfPlayerBoard() {
    GPExecutor* executor = GPExecutor::Instance();
    GPMerge* mode = executor ? executor->Gameplay() : nullptr;
    if (!mode || !mode->playerBoard)
        return 0;
    return mode->playerBoard->GetEmptySlotCount();
}

}  // namespace

void UIBuyUnit::OnCreate() {
    if (!btn)
        btn = GetSceneObject().GetComponent<engine::Button>();
    if (btn)
        btn->onClick.AddListener(this, &UIBuyUnit::OnClickBuyBtn);
}

void UIBuyUnit::UpdatePrice(int bought, int gameLevel) {
    m_bought = bought;
    m_gameLevel = gameLevel;
    price = GameFormula::GetUnitPrice(bought, gameLevel);
    SetPrice(price);
}

void UIBuyUnit::SetPrice(std::int64_t shown) {
    if (priceTxt)
        priceTxt->SetText(UIManager::AbbreviationLongString(shown));
}

void UIBuyUnit::OnGoldChange(std::int64_t gold) {
    // Gold equal to the price is enough: at a price of 100, 100 gold gives ByGold and 99 gives
    // ByAds.
    SetVisual(gold < price ? BuyMode::ByAds : BuyMode::ByGold);
}

void UIBuyUnit::SetVisual(BuyMode mode) {
    currBuyMode = mode;
    if (goldGrp)
        goldGrp->SetActive(mode == BuyMode::ByGold);
    if (adsGrp)
        adsGrp->SetActive(mode == BuyMode::ByAds);
    if (bgImg)
        bgImg->SetSprite(bgFrame[static_cast<std::size_t>(mode)]);
}

void UIBuyUnit::SetVisualBuyByGold() {
    SetVisual(BuyMode::ByGold);
}

void UIBuyUnit::SetVisualBuyByAds() {
    SetVisual(BuyMode::ByAds);
}

void UIBuyUnit::SetIcon(const std::string& sprite) {
    if (icon)
        icon->SetSprite(sprite);
}

void UIBuyUnit::OnClickBuyBtn() {
    if (currBuyMode == BuyMode::ByAds)
        BuyUnitByAds();
    else
        BuyUnitByGold();
}

void UIBuyUnit::BuyUnitByGold() {
    Kelm::GameSaveFile& save = Kelm::SaveLoad::SaveFile();
    // Kept aside because UpdatePrice overwrites `price` with the next unit's; reading it
    // afterwards would charge too much or too little for this one.
    const std::int64_t cost = price;
    // An advertisement purchase raises the price without a gold change, so the gold mode can
    // outlive the gold that pays for it; such a click only switches to the advertisement mode.
    if (save.Gold() < cost) {
        engine::Log::InfoF("Not enough gold for a unit: {} of {}", save.Gold(), cost);
        SetVisual(BuyMode::ByAds);
        return;
    }
    UpdatePrice(m_bought + 1, m_gameLevel);
    // The new price is already in place, so a gold-change listener run by this compares the
    // remaining gold with what the next unit costs.
    save.SetGold(Kelm::Gold::Sub(save.Gold(), cost));
    onBuySuccess.Raise();
}

void UIBuyUnit::BuyUnitByAds() {
    Orvane::Ads::Advertisements* ads = Orvane::Ads::Advertisements::Instance();
    if (!ads)
        return;
    ads->ShowRewardedVideo(
        [button = engine::Ref<UIBuyUnit>(*this)](bool) {
            // The button may be gone by the time the video ends.
            if (button)
                button->GrantAdUnits();
        },
        "BuyUnit");
}

void UIBuyUnit::GrantAdUnits() {
    // Room is counted when the video ends, not at the click: 5 empty slots give 2 units, 1 gives
    // 1, and a full board gives none.
    const int count = std::clamp(EmptySlotsOfPlayerBoard(), 0, kUnitsPerAd);
    for (int i = 0; i < count; ++i) {
        UpdatePrice(m_bought + 1, m_gameLevel);
        onBuySuccess.Raise();
    }
}
