#pragma once

#include <memory>
#include <string>

#include "game/core/Singleton.h"

namespace Kelm {

class GameSaveFile;

// Holds the save record for the whole run. Made on first use: it loads the save file whenever
// there is one (whatever the stored settings say: a present save is an old player), writes it
// straight back and then survives every scene load. The record is written again when the
// application is paused or quits, and whenever the game flow calls SaveNow.
//
// A save path that may not be written over (see GameSaveFileExtend::LoadResult::Refused) is
// never written for the rest of the run. A write that fails keeps the previous file and warns
// once, until a write succeeds again.
class SaveLoad : public ::Singleton<SaveLoad> {
public:
    // The holder's record (the holder is made, and the file loaded, on first use).
    static GameSaveFile& SaveFile();
    // Writes the record now. The game flow calls it right after NextLevel or PlayLevel has
    // changed the level, so a crash later in the run does not lose the level reached. False
    // when the write failed (the previous file is then kept).
    static bool SaveNow();
    // True when the player's latest progress is not on disk: the last write failed, or the
    // save path was refused. Readable after the holder is gone, so a run can end saying so.
    static bool ProgressUnsaved() { return progressUnsaved; }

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

private:
    // False when the file at the save path must not be written over.
    bool writable = true;
    inline static bool progressUnsaved = false;
};

}  // namespace Kelm
