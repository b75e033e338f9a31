/*
 * Builds one champion line of five levels in a headless world and checks how an inventory of eight
 * cards displays it. The levels are chained through nextUpgrade from the origin's init_champion,
 * and the origin is listed in the database before the first Refresh. Refresh then takes a tab
 * index, fills the cards by level and switches off those left over.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Image.h"
#include "engine/SceneObject.h"
#include "engine/TextLabel.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/ChampionOrigin.h"
#include "game/gameplay/GameDatabase.h"
#include "game/ui/UICardSlot.h"
#include "game/ui/UICardsInventory.h"
#include "support/HeadlessWorld.h"

namespace {

TEST(UICardsInventory, CardsPastTheLinesTopLevelAreHiddenAndATabPastTheLinesShowsNone) {
    testing_support::HeadlessWorld headless;
    engine::World& world = headless.World();
    GameDatabase& db = world.CreateAsset<GameDatabase>("GameDatabase");
    ChampionOrigin& origin = world.CreateAsset<ChampionOrigin>("Short Line");
    // Points at the level made in the previous pass, so null marks level 1, which becomes the
    // start of the line.
    ChampionData* below = nullptr;
    for (int level = 1; level <= 5; ++level) {
        ChampionData& data = world.CreateAsset<ChampionData>("Short_" + std::to_string(level));
        data.display_name = "Short " + std::to_string(level);
        if (below)
            below->nextUpgrade = data;
        else
            origin.init_champion = data;
        below = &data;
    }
    db.championOrigins.emplace_back(origin);

    engine::SceneObject& panel = world.CreateObject("Cards");
    UICardsInventory& inventory = panel.AddComponent<UICardsInventory>();
    for (int i = 0; i < 8; ++i) {
        engine::SceneObject& object = world.CreateObject("Card", panel);
        UICardSlot& card = object.AddComponent<UICardSlot>();
        card.champNameLabel = world.CreateObject("Name", object).AddComponent<engine::TextLabel>();
        card.champIconImg = world.CreateObject("Picture", object).AddComponent<engine::Image>();
        inventory.cards.emplace_back(card);
    }
    inventory.Refresh(0);
    // Card index i stands for level i + 1, so indices 0 to 4 show and 5 to 7 are hidden.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(inventory.cards[static_cast<std::size_t>(i)]->GetSceneObject().IsActiveSelf(),
                  i < 5)
            << "card " << i + 1;
    EXPECT_EQ(inventory.cards[4]->champNameLabel->Text(), "Short 5");

    // Only index 0 exists in championOrigins. Tab 3 must hide the cards, yet still be remembered
    // as the latest tab.
    inventory.Refresh(3);
    EXPECT_FALSE(inventory.cards[0]->GetSceneObject().IsActiveSelf()) << "no such line";
    EXPECT_EQ(inventory.lastestTab, 3);
}

}  // namespace
