/*
 * Checks that the battle scene is put together from the game database and that its player board
 * answers to dragging. The template tests instantiate a champion or a scenery straight from its
 * data and look for the parts the data names. The drag tests step once so that the level fills the
 * boards, add a second champion, and play pointer input through the InputDriver. They then read
 * the board back as text, three digits a slot: one for the line and two for the level, with 000
 * for an empty slot.
 */
#include "scenes/BattleScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/InputDriver.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "game/core/PlayerSave.h"
#include "game/gameplay/Champion.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/ChampionOrigin.h"
#include "game/gameplay/EnvironmentData.h"
#include "game/gameplay/GameDatabase.h"
#include "game/gameplay/MergeChamp.h"
#include "scenes/GameFixture.h"
#include "scenes/SceneList.h"

namespace {

// Searches depth first, the object itself included, and returns the first match or null. Body
// parts may sit at any depth below a champion's root, so looking at the direct children would not
// be enough.
engine::SceneObject* FindByName(engine::SceneObject& object, const std::string& name) {
    if (object.GetName() == name)
        return &object;
    for (engine::SceneObject* child : object.Children())
        if (engine::SceneObject* found = FindByName(*child, name))
            return found;
    return nullptr;
}

// Finds a board among the active scene's root objects, so the scene has to be loaded before Board
// is called.
struct Game : scenes_testing::Game {
    MergeChamp& Board(const std::string& name) {
        return *world.ActiveScene().FindRoot(name)->GetComponent<MergeChamp>();
    }
};

// Scenes are loaded by number in some places and by name in others; both have to lead to the same
// scene.
TEST(BattleScene, TheScenesAreRegisteredInBuildOrder) {
    Game game;
    EXPECT_EQ(game.world.SceneIndex("Loading"), scenes::kLoadingScene);
    EXPECT_EQ(game.world.SceneIndex("Main"), scenes::kMainScene);
    EXPECT_EQ(game.world.SceneIndex("Bonus"), scenes::kBonusScene);
}

TEST(BattleScene, ChampionTemplatesBuildTheLinesNamedBodyPartsAtTheLevelsScale) {
    Game game;
    game.world.LoadScene("Main");
    const ChampionOrigin& melee = *game.db->championOrigins[0];
    // The upgrade tree counts from 0 and levels from 1, so index 2 holds level 3.
    ChampionData& third = *melee.upgradeTree[2];
    Champion* champion = third.champTemplate.Instantiate();
    ASSERT_NE(champion, nullptr);
    // Compares addresses: the champion must point at the database's own record and not at an equal
    // copy.
    EXPECT_EQ(champion->soData.Get(), &third);
    EXPECT_EQ(champion->Level(), 3);
    engine::SceneObject& root = champion->GetSceneObject();
    for (const BodyPartLook& part : melee.look.bodyParts)
        EXPECT_NE(FindByName(root, part.name), nullptr) << part.name;
    EXPECT_FLOAT_EQ(root.GetTransform().LocalScale().x, third.look.scale);
    EXPECT_TRUE(champion->animator);
    EXPECT_TRUE(champion->hpBar && champion->levelLabel && champion->outline);
}

// A level wears what its look names and paints its band parts in its band colour.
TEST(BattleScene, ChampionTemplatesDressEachLevelInItsBandAndAccessories) {
    Game game;
    game.world.LoadScene("Main");
    const ChampionOrigin& melee = *game.db->championOrigins[0];
    // Guards the front() call further down, which needs at least one band part.
    ASSERT_FALSE(melee.look.bandParts.empty());
    for (const int level : {1, 9, 17}) {
        SCOPED_TRACE(level);
        ChampionData& data = *melee.upgradeTree[static_cast<std::size_t>(level - 1)];
        engine::SceneObject& root = data.champTemplate.Instantiate()->GetSceneObject();
        for (const ChampionAccessory& accessory : melee.look.accessories) {
            // The line lists every accessory it can have, and the level's look names those it
            // wears. The parts must be present when worn and absent otherwise, so an accessory
            // left on at the wrong level fails as well.
            const bool worn = std::find(data.look.accessories.begin(), data.look.accessories.end(),
                                        accessory.name) != data.look.accessories.end();
            for (const BodyPartLook& part : accessory.parts)
                EXPECT_EQ(FindByName(root, part.name) != nullptr, worn) << part.name;
        }
        const std::string band = melee.look.bandParts.front();
        // The colour sits on the renderer of a separate object, named after the part with " Shape"
        // added.
        const auto* shape = FindByName(root, band + " Shape")->GetComponent<engine::MeshRenderer>();
        EXPECT_EQ(shape->SharedMaterial()->GetColor("_Color"), data.look.band);
    }
}

TEST(BattleScene, SceneryTemplatesPutUpTheGroundTheSkyAndTheProps) {
    Game game;
    game.world.LoadScene("Main");
    EnvironmentData& environment = *game.db->environments[1];
    engine::SceneObject* scenery = environment.envTemplate.Instantiate();
    ASSERT_NE(scenery, nullptr);
    EXPECT_NE(scenery->FindChild("Ground"), nullptr);
    EXPECT_NE(scenery->FindChild("Sky"), nullptr);
    // Looks the props up by the names in the same data the template was built from, so the check
    // follows the database when the scenery changes.
    for (const SceneryProp& prop : environment.scenery.props)
        EXPECT_NE(scenery->FindChild(prop.name), nullptr) << prop.name;
}

TEST(BattleScene, APlayerDragsOneChampionOntoAnEqualOneAndTheyMerge) {
    Game game;
    game.world.LoadScene("Main");
    game.headless.Step();  // the level starts: the saved board, one Fuzzle in slot 2
    MergeChamp& player = game.Board("Player Board");
    player.AddFuzzle();  // slot 12
    game.headless.Step();
    // Two of the fifteen slots are taken, which also confirms that both champions are there before
    // the drag.
    ASSERT_EQ(player.GetEmptySlotCount(), 13);

    auto& driver = game.world.GetService<engine::InputDriver>();
    driver.PressAtWorld(scenes::SlotPosition(false, 12));
    driver.DragToWorld(scenes::SlotPosition(false, 2), 8);
    driver.ReleaseAtWorld(scenes::SlotPosition(false, 2));
    driver.StepUntilDone();

    EXPECT_EQ(player.GetEmptySlotCount(), 14);
    // The third group, 002, is slot 2 with a level-2 Fuzzle: two of level 1 became one of the next
    // level, in the slot that was dropped on.
    EXPECT_EQ(player.SerializePositioning(), "000000002000000000000000000000000000000000000");
    EXPECT_EQ(PlayerSave::GetPlayerBoard(), player.SerializePositioning())
        << "the save record follows the board";
    EXPECT_EQ(game.Board("Enemy Board").SerializePositioning(), game.db->EnemyBoard(0))
        << "the enemy board is the level's, and only the player's board takes drags";
}

// Picked up again while it still slides into the slot it was dropped on, a champion follows
// the pointer, not the slide.
TEST(BattleScene, AChampionPickedUpWhileLandingGoesWhereItIsDragged) {
    Game game;
    game.world.LoadScene("Main");
    game.headless.Step();
    MergeChamp& player = game.Board("Player Board");
    player.AddFuzzle();  // slot 12, beside the saved one in slot 2
    game.headless.Step();

    auto& driver = game.world.GetService<engine::InputDriver>();
    driver.PressAtWorld(scenes::SlotPosition(false, 12));
    driver.DragToWorld(scenes::SlotPosition(false, 7), 8);
    driver.ReleaseAtWorld(scenes::SlotPosition(false, 7));
    // Nothing steps the game on between this press and the release before it, so the champion is
    // caught still sliding. If the slide kept moving it, the second drag would not bring it to
    // slot 2 and no merge would follow.
    driver.PressAtWorld(scenes::SlotPosition(false, 7));
    driver.DragToWorld(scenes::SlotPosition(false, 2), 8);
    driver.ReleaseAtWorld(scenes::SlotPosition(false, 2));
    driver.StepUntilDone();

    // Only a merge in slot 2 gives this text; a champion left in slot 7 or 12 would show up as a
    // second group.
    EXPECT_EQ(player.SerializePositioning(), "000000002000000000000000000000000000000000000");
}

}  // namespace
