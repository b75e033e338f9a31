#include "game/core/SaveLoad.h"

#include "engine/StoredSettings.h"
#include "engine/World.h"
#include "game/core/GameSaveFile.h"
#include "game/core/GameSaveFileExtend.h"
#include "game/core/StoredKeys.h"

namespace Kelm {

GameSaveFile& SaveLoad::SaveFile() {
    SaveLoad* holder = Instance();
    holder->CreateRecord();
    return *holder->saveFile;
}

bool SaveLoad::SaveNow() {
    SaveFile();
    return Instance()->Save();
}

SaveLoad::SaveLoad() = default;
SaveLoad::~SaveLoad() = default;

void SaveLoad::OnCreate() {
    CreateRecord();
}

void SaveLoad::OnAppPause(bool paused) {
    if (paused)
        Save();
}

void SaveLoad::OnAppQuit() {
    Save();
}

void SaveLoad::CreateRecord() {
    if (saveFile)
        return;
    saveFile = std::make_unique<GameSaveFile>();
    GameSaveFileExtend::CallFunction(*saveFile, "InitBeforeLoad");
    engine::World& world = GetWorld();
    if (world.Settings().HasKey(StoredKeys::old_player))
        GameSaveFileExtend::Load(*saveFile, fileName);
    GameSaveFileExtend::CallFunction(*saveFile, "InitAfterLoad");
    GameSaveFileExtend::Save(*saveFile, fileName);
    world.Settings().SetInt(StoredKeys::old_player, 1);
    world.Settings().Save();
    world.MarkSurviveSceneLoads(Instance()->GetSceneObject());
}

bool SaveLoad::Save() {
    return saveFile && GameSaveFileExtend::Save(*saveFile, fileName);
}

}  // namespace Kelm
