#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Template.h"
#include "game/tools/DuplicateReport.h"

class GameDatabase;
class MergeChamp;
class UINumberSelect;
namespace engine {
class SceneObject;
class TextLabel;
class Toggle;
}  // namespace engine

// The level editor: the designer picks a level, places champions of either line at chosen
// levels on the board, drags them like a player and saves the board back into the level list
// as its positioning string. It also appends empty levels, clones the last ones, reports exact
// duplicates and estimates each level's strength. The list is edited in the loaded game data;
// Write puts it into the content folder's levels.txt once the content loader accepts it.
//
// Keys: S saves the board into the level, A appends a level, E estimates the level, Ctrl+S
// writes levels.txt; the secondary pointer button removes the champion under the pointer.
class MapMakerTool : public engine::Behaviour {
public:
    // The level picker's range: the number of levels in the list.
    void LoadLevelDatabase();
    // Adds a melee champion of level x + 1, from the back row first.
    void SelectFuzzle(int x);
    // Adds a ranged champion of level x + 1, from the front row first.
    void SelectTinbolt(int x);
    // Loads level x onto the board for editing.
    void SelectLevel(int x);
    // Plays level x in the real battle scene.
    void SelectLevelRealMode(int x);
    // Switches what picking a level does: play it (true) or edit it (false).
    void SetSelectLevelRealMode(bool realMode);
    // Empties the board.
    void ClearAll();
    // Writes the board into the level being edited.
    void SaveLevel();
    // SaveLevel, then logs "Saved level " and the level's number (the S key).
    void SaveLevelWithLog();
    // Appends an empty level.
    void AddNewLevel();
    // AddNewLevel, then logs "Add new level" (the A key).
    void AddNewLevelWithLog();
    // Appends copies of the last cloneNumber levels (all of them when there are fewer), in order.
    void CloneLevel();
    // Logs every board that more than one level uses, with those levels, then the number of
    // distinct boards.
    void LogDuplicate();
    // Logs the strength estimate of level x.
    void EstimatePowerLevel(int x);
    // Logs the estimate of every level in order.
    void EstimatePowerAllLevel();

    // Writes the level list into contentFolder's levels.txt, the previous file kept as
    // levels.txt.bak, once the content loader accepts the folder with it; false with the
    // loader's message (or why the file cannot be written) logged as an error otherwise.
    bool Write();
    // True when the level list differs from what levels.txt holds.
    bool HasUnwrittenChanges() const;
    // Whether quitting may go ahead: yes with nothing unwritten or when the quit question is
    // already open (asked twice means quit); otherwise it opens the question and says no.
    bool AskToQuit();

    // Where Write puts levels.txt; empty leaves writing off. Set before the tool scene loads.
    inline static std::filesystem::path contentFolder;
    // The level list as levels.txt holds it; taken from the game data at the first start.
    inline static std::optional<std::vector<std::string>> writtenLevels;
    // The level picked last: the editor opens on it again when the real mode comes back.
    inline static int pickedLevel = 0;

    bool selectLevelRealMode = false;
    engine::Ref<MergeChamp> board;
    engine::Ref<UINumberSelect> fuzzleSelect;
    engine::Ref<UINumberSelect> tinboltSelect;
    engine::Ref<UINumberSelect> levelSelect;
    int currentLevel = 0;
    DuplicateReport::Map dup;  // working map of the duplicate report
    int cloneNumber = 10;

    engine::Ref<engine::Toggle> realModeToggle;     // on screen: selectLevelRealMode
    engine::Ref<engine::TextLabel> statusText;      // what is being edited, and what is unsaved
    engine::Ref<engine::TextLabel> fuzzleName;      // the melee level the picker is on
    engine::Ref<engine::TextLabel> tinboltName;     // the ranged level the picker is on
    engine::Ref<engine::SceneObject> quitPrompt;    // asks before unwritten changes are dropped
    engine::Ref<engine::TextLabel> quitQuestion;    // its question
    engine::Ref<engine::SceneObject> writeAndQuit;  // its button that writes first
    // Made to survive into the battle scene by the real mode: the way back to the editor.
    engine::Template<engine::SceneObject> backToEditor;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    // The loaded level list, or nullptr (error logged).
    static GameDatabase* LevelDatabase();
    // Whether x names a level of the list (warning logged when not).
    bool IsLevel(int x, const char* caller) const;
    void AddChampion(int line, int x, bool lastEmpty);
    void RefreshStatus();
    // Shows the name of the level a champion picker is on.
    static void ShowPickedName(int line, const UINumberSelect* select, engine::TextLabel* name);
};
