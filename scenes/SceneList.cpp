#include "scenes/SceneList.h"

#include "engine/World.h"
#include "scenes/BattleScene.h"
#include "scenes/BonusScene.h"
#include "scenes/CubeBoardScene.h"
#include "scenes/LevelEditorScene.h"

namespace scenes {

void RegisterScenes(engine::World& world) {
    // The loading scene gets its start-up sequence with the services that it brings up.
    world.RegisterScene("Loading", [](engine::Scene&) {});
    world.RegisterScene("Main", [&world](engine::Scene&) { BuildBattleScene(world); });
    world.RegisterScene("Bonus", [&world](engine::Scene&) { BuildBonusScene(world); });
    world.RegisterScene("DrawModeTool",
                        [&world](engine::Scene&) { BuildDrawModeToolScene(world); });
    world.RegisterScene("MapMakerTool", [&world](engine::Scene&) { BuildLevelEditorScene(world); });
    world.RegisterScene("MergeCube", [&world](engine::Scene&) { BuildCubeBoardScene(world); });
}

}  // namespace scenes
