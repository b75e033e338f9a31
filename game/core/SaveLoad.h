#pragma once

#include <memory>
#include <string>

#include "game/core/Singleton.h"

namespace Kelm {

class GameSaveFile;

// Holds the save record for the whole run. Made on first use: it loads the save file (when an
// earlier run left one, as the "old_player" flag tells), writes it straight back and then
// survives every scene load. The record is written again when the application is paused or
// quits, and whenever the game flow calls SaveNow.
class SaveLoad : public ::Singleton<SaveLoad> {
public:
    // The holder's record (the holder is made, and the file loaded, on first use).
    static GameSaveFile& SaveFile();
    // Writes the record now. The game flow calls it right after NextLevel or PlayLevel has
    // changed the level, so a crash later in the run does not lose the level reached. False
    // when the write failed (the previous file is then kept).
    static bool SaveNow();

    SaveLoad();
    ~SaveLoad() override;

protected:
    void OnCreate() override;
    void OnAppPause(bool paused) override;
    void OnAppQuit() override;

private:
    // The creation step, once per holder: also run early when the record is asked for before
    // the engine has created the holder.
    void CreateRecord();
    bool Save();

public:
    std::string fileName = "gamesave.gd";
    std::unique_ptr<GameSaveFile> saveFile;
};

}  // namespace Kelm
