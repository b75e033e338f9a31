#include "game/core/SaveLoad.h"

#include "engine/Log.h"
#include "engine/StoredSettings.h"
#include "engine/World.h"
#include "game/core/GameSaveFile.h"
#include "game/core/GameSaveFileExtend.h"

namespace Kelm {
namespace {

// Present once a run has saved: the next start loads the file instead of starting afresh.
constexpr const char* kOldPlayerKey = "old_player";

}  // namespace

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
    progressUnsaved = false;
    GameSaveFileExtend::CallFunction(*saveFile, "InitBeforeLoad");
    engine::World& world = GetWorld();
    // Read whenever it is there: settings that were lost or cannot be read must never cost
    // the player the save.
    writable = GameSaveFileExtend::LoadChecked(*saveFile, fileName) !=
               GameSaveFileExtend::LoadResult::Refused;
    GameSaveFileExtend::CallFunction(*saveFile, "InitAfterLoad");
    Save();
    world.Settings().SetInt(kOldPlayerKey, 1);
    world.Settings().Save();
    world.MarkSurviveSceneLoads(Instance()->GetSceneObject());
}

bool SaveLoad::Save() {
    if (!saveFile)
        return false;
    if (!writable) {
        // Said once when the file was loaded.
        progressUnsaved = true;
        return false;
    }
    std::string reason;
    if (GameSaveFileExtend::Save(*saveFile, fileName, reason)) {
        progressUnsaved = false;
        return true;
    }
    if (!progressUnsaved)
        engine::Log::WarningF("Could not write the save file {} ({}); the previous save is kept",
                              GameSaveFileExtend::PathOf(fileName).string(), reason);
    progressUnsaved = true;
    return false;
}

}  // namespace Kelm
