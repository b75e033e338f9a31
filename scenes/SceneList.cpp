/*
 * Ties each scene name to the function that builds it; the builders run when the world loads the
 * scene, not at registration.
 */
#include "scenes/SceneList.h"

#include "engine/World.h"
#include "scenes/BattleScene.h"
#include "scenes/BonusScene.h"
#include "scenes/CubeBoardScene.h"
#include "scenes/LevelEditorScene.h"
#include "scenes/LoadingScene.h"

namespace scenes {

void RegisterScenes(engine::World& world) {
    // The order of these calls must match the indices in SceneList.h: "MapMakerTool" comes fifth
    // and is kMapMakerToolScene, 4.
    world.RegisterScene("Loading", [&world](engine::Scene&) { BuildLoadingScene(world); });
    world.RegisterScene("Main", [&world](engine::Scene&) { BuildBattleScene(world); });
    world.RegisterScene("Bonus", [&world](engine::Scene&) { BuildBonusScene(world); });
    world.RegisterScene("DrawModeTool",
                        [&world](engine::Scene&) { BuildDrawModeToolScene(world); });
    world.RegisterScene("MapMakerTool", [&world](engine::Scene&) { BuildLevelEditorScene(world); });
    world.RegisterScene("MergeCube", [&world](engine::Scene&) { BuildCubeBoardScene(world); });
}

}  // namespace scenes
