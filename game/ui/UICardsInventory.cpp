/*
 * Shows one champion line at a time as a row of cards and moves the marker to its tab. Opening the
 * panel and switching a tab on both end in Refresh, which walks the line's upgrade chain and
 * remembers the tab for the next opening.
 */
#include "game/ui/UICardsInventory.h"

#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/TextLabel.h"
#include "engine/Toggle.h"
#include "engine/Tweens.h"
#include "engine/World.h"
#include "game/core/PlayerSave.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/ChampionOrigin.h"
#include "game/gameplay/GameDatabase.h"
#include "game/ui/UICardSlot.h"

namespace {

constexpr float kFocusSlideSeconds = 0.25f;

}  // namespace

void UICardsInventory::OnCreate() {
    for (std::size_t t = 0; t < tabToggles.size(); ++t)
        if (tabToggles[t])
            tabToggles[t]->onValueChanged.AddListener(
                [this, tab = static_cast<int>(t)](bool on) { OnTabValueChange(tab, on); });
}

void UICardsInventory::OnEnable() {
    // Rebuilt on each opening, so champions merged while the panel was closed show unlocked.
    Refresh(lastestTab);
}

void UICardsInventory::OnTabValueChange(int tabID, bool status) {
    // A negative id becomes a huge unsigned value here and fails the bounds test below.
    const auto tab = static_cast<std::size_t>(tabID);
    if (tab < tabTxt.size() && tabTxt[tab])
        tabTxt[tab]->SetColor(status ? tabTxtColorEnable : tabTxtColorDisable);
    if (status)
        Refresh(tabID);
}

void UICardsInventory::Refresh(int tabID) {
    const GameDatabase* db = GameDatabase::Instance();
    const auto tab = static_cast<std::size_t>(tabID);
    // A tab past the game's lines shows no cards rather than failing.
    const ChampionData* data = nullptr;
    if (db && tabID >= 0 && tab < db->championOrigins.size() && db->championOrigins[tab])
        data = db->championOrigins[tab]->init_champion.Get();
    // Cards and levels advance together: with 3 levels and 5 cards, the first three show levels 1
    // to 3, then `data` is null and the last two are hidden. An empty card entry is skipped
    // without using up a level.
    for (const engine::Ref<UICardSlot>& card : cards) {
        if (!card)
            continue;
        card->GetSceneObject().SetActive(data != nullptr);
        if (!data)
            continue;
        card->Display(*data);
        // After Display, which would otherwise wipe out the black silhouette.
        card->ActiveLockFrame(!PlayerSave::HasMergedChamp(*data));
        data = data->nextUpgrade.Get();
    }
    if (focusTabBar && tab < tabToggles.size() && tabToggles[tab]) {
        // The marker and the tabs share a parent, so the tab's place is the marker's goal.
        const auto* tabRect =
            tabToggles[tab]->GetSceneObject().GetComponent<engine::RectTransform>();
        if (tabRect) {
            // The callbacks hold their own reference and test it, since the marker may go away
            // during the slide.
            engine::Ref<engine::RectTransform> bar = focusTabBar;
            GetWorld()
                .GetService<engine::Tweens>()
                .FloatTo([bar] { return bar ? bar->AnchoredPosition().x : 0.f; },
                         [bar](float x) {
                             if (bar)
                                 bar->SetAnchoredPosition({x, bar->AnchoredPosition().y});
                         },
                         tabRect->AnchoredPosition().x, kFocusSlideSeconds)
                .SetTarget(engine::Ref<engine::Object>(bar.Get()))
                .SetUpdateInRealTime();
        }
    }
    lastestTab = tabID;
}
