/*
 * Keeps three states of the levels apart: the board on screen, the list in the loaded game data,
 * and the list as last written to levels.txt. SelectLevel takes a string from the list to the
 * board, SaveLevel takes it back, and Write puts the whole list on disk and remembers it as
 * written. Pickers call in through listeners attached on the first frame, while the keys are
 * polled in OnFrame. The written list and the last picked level are static, so they outlive this
 * object when a level is played in another scene.
 */
#include "game/tools/MapMakerTool.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/TextLabel.h"
#include "engine/Toggle.h"
#include "engine/World.h"
#include "game/core/SaveLoad.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/ChampionOrigin.h"
#include "game/gameplay/GPExecutor.h"
#include "game/gameplay/GameDatabase.h"
#include "game/gameplay/MergeChamp.h"
#include "game/gameplay/MergeChampSlot.h"
#include "game/tools/DuplicateReport.h"
#include "game/tools/LevelListFile.h"
#include "game/tools/LevelPower.h"
#include "game/tools/UINumberSelect.h"

namespace {

constexpr int kMeleeLine = 0;
constexpr int kRangedLine = 1;

}  // namespace

void MapMakerTool::OnFirstFrame() {
    if (fuzzleSelect)
        fuzzleSelect->onSelectNumber.AddListener(this, &MapMakerTool::SelectFuzzle);
    if (tinboltSelect)
        tinboltSelect->onSelectNumber.AddListener(this, &MapMakerTool::SelectTinbolt);
    // This attaches the level picker's listener for the starting mode, so the toggle below only
    // has to show that mode and is set without notifying.
    SetSelectLevelRealMode(selectLevelRealMode);
    if (realModeToggle) {
        realModeToggle->SetIsOnWithoutNotify(selectLevelRealMode);
        realModeToggle->onValueChanged.AddListener(this, &MapMakerTool::SetSelectLevelRealMode);
    }
    LoadLevelDatabase();
    const GameDatabase* db = LevelDatabase();
    if (!db)
        return;
    // Taken once only: on a later start the loaded list may hold edits that were never written,
    // and copying it again would make them count as written.
    if (!writtenLevels)
        writtenLevels = db->glds;
    // The static value may come from an earlier run of the scene, so it is checked against the
    // list before it replaces currentLevel.
    if (pickedLevel >= 0 && pickedLevel < static_cast<int>(db->glds.size()))
        currentLevel = pickedLevel;
    // The board starts on the level being edited, so that S at once cannot wipe a level with
    // an empty board.
    if (IsLevel(currentLevel, "MapMakerTool"))
        SelectLevel(currentLevel);
    if (levelSelect)
        levelSelect->ChangeNumber(currentLevel);
}

void MapMakerTool::OnFrame() {
    const engine::Input& input = GetWorld().GetService<engine::Input>();
    // While the quit question is open, keys, champion removal and the status refresh all stop, so
    // nothing can be edited behind it.
    if (quitPrompt && quitPrompt->IsActiveSelf())
        return;
    // Not during a drag: the slot under the pointer is then the dragged champion's own.
    if (input.PointerDown(engine::PointerButton::Secondary) && !input.PointerHeld() && board &&
        board->hoveringSlot)
        board->RemoveChampionAtSlot(board->hoveringSlot.Get());
    if (input.KeyDown(engine::Key::S)) {
        // Ctrl+S writes the list as it stands. Changes on the board are not part of it until a
        // plain S has saved them into their level.
        if (input.KeyHeld(engine::Key::Control))
            Write();
        else
            SaveLevelWithLog();
    }
    if (input.KeyDown(engine::Key::A))
        AddNewLevelWithLog();
    if (input.KeyDown(engine::Key::E))
        EstimatePowerLevel(currentLevel);
    // Polled, so that drags and picker moves show up without having to report to this class.
    RefreshStatus();
}

GameDatabase* MapMakerTool::LevelDatabase() {
    GameDatabase* db = GameDatabase::Instance();
    if (!db)
        engine::Log::Error("MapMakerTool: no game data is loaded");
    return db;
}

bool MapMakerTool::IsLevel(int x, const char* caller) const {
    const GameDatabase* db = GameDatabase::Instance();
    if (db && x >= 0 && x < static_cast<int>(db->glds.size()))
        return true;
    // Levels are shown counting from 1. The index is widened before the addition because the
    // largest int plus one would overflow.
    engine::Log::WarningF("{}: there is no level {} (the list has {})", caller,
                          static_cast<long long>(x) + 1, db ? db->glds.size() : 0);
    return false;
}

// Has to run after every change of the list's length, as AddNewLevel and CloneLevel do, or the
// picker keeps its old range.
void MapMakerTool::LoadLevelDatabase() {
    if (const GameDatabase* db = LevelDatabase(); db && levelSelect)
        levelSelect->maxIndex = static_cast<int>(db->glds.size());
}

void MapMakerTool::AddChampion(int line, int x, bool lastEmpty) {
    const GameDatabase* db = LevelDatabase();
    if (!db || !board)
        return;
    const ChampionOrigin* origin = line < static_cast<int>(db->championOrigins.size())
                                       ? db->championOrigins[line].Get()
                                       : nullptr;
    // A line the data lacks counts as having 0 levels. The test below then stops at `x >= levels`
    // and never reaches through the null origin.
    const int levels = origin ? static_cast<int>(origin->upgradeTree.size()) : 0;
    if (x < 0 || x >= levels || !origin->upgradeTree[x]) {
        engine::Log::WarningF("MapMakerTool: line {} has no level {} (it has {})", line,
                              static_cast<long long>(x) + 1, levels);
        return;
    }
    if (board->GetEmptySlotCount() == 0) {
        engine::Log::Warning("MapMakerTool: the board is full; remove a champion first");
        return;
    }
    const MergeChamp::ChampTemplate& champ = origin->upgradeTree[x]->champTemplate;
    if (lastEmpty)
        board->AddChampionAtLastEmptySlot(champ);
    else
        board->AddChampionAtFirstEmptySlot(champ);
}

void MapMakerTool::SelectFuzzle(int x) {
    AddChampion(kMeleeLine, x, true);
}

void MapMakerTool::SelectTinbolt(int x) {
    AddChampion(kRangedLine, x, false);
}

void MapMakerTool::SelectLevel(int x) {
    GameDatabase* db = LevelDatabase();
    if (!db || !board || !IsLevel(x, "SelectLevel"))
        return;
    currentLevel = x;
    pickedLevel = x;
    // Whatever was on the board and not saved is dropped here, so picking the current level again
    // takes the board back to what the list holds.
    board->ClearAllChampion();
    board->DeserializePositioning(db->glds[x]);
}

void MapMakerTool::SelectLevelRealMode(int x) {
    if (!IsLevel(x, "SelectLevelRealMode"))
        return;
    // Remembered before the scene changes, so that OnFirstFrame can open the editor on this level
    // again.
    pickedLevel = x;
    if (backToEditor)
        if (engine::SceneObject* back = backToEditor.Instantiate())
            GetWorld().MarkSurviveSceneLoads(*back);
    // The save holder comes on first use: here it must hold the level before the scene loads.
    Kelm::SaveLoad::SaveFile();
    if (GPExecutor* executor = GPExecutor::Instance())
        executor->PlayLevel(x);
}

void MapMakerTool::SetSelectLevelRealMode(bool realMode) {
    selectLevelRealMode = realMode;
    if (!levelSelect)
        return;
    // Both listeners go first, whichever was attached. Setting the same mode twice therefore
    // leaves a single listener, and one pick cannot both edit and play a level.
    levelSelect->onSelectNumber.RemoveListener(this, &MapMakerTool::SelectLevel);
    levelSelect->onSelectNumber.RemoveListener(this, &MapMakerTool::SelectLevelRealMode);
    if (realMode)
        levelSelect->onSelectNumber.AddListener(this, &MapMakerTool::SelectLevelRealMode);
    else
        levelSelect->onSelectNumber.AddListener(this, &MapMakerTool::SelectLevel);
}

void MapMakerTool::ClearAll() {
    if (board)
        board->ClearAllChampion();
}

void MapMakerTool::SaveLevel() {
    GameDatabase* db = LevelDatabase();
    if (!db || !board || !IsLevel(currentLevel, "SaveLevel"))
        return;
    // Only the loaded list changes. From here on HasUnwrittenChanges sees the difference, if the
    // new string is not the one last written.
    db->glds[currentLevel] = board->SerializePositioning();
}

void MapMakerTool::SaveLevelWithLog() {
    SaveLevel();
    engine::Log::Info("Saved level " + std::to_string(static_cast<long long>(currentLevel) + 1));
}

// The new level goes to the end and is not opened: currentLevel and the board stay as they are.
void MapMakerTool::AddNewLevel() {
    if (GameDatabase* db = LevelDatabase())
        db->glds.emplace_back();
    LoadLevelDatabase();
}

void MapMakerTool::AddNewLevelWithLog() {
    AddNewLevel();
    engine::Log::Info("Add new level");
}

void MapMakerTool::CloneLevel() {
    GameDatabase* db = LevelDatabase();
    if (!db)
        return;
    std::vector<std::string>& glds = db->glds;
    const int count = static_cast<int>(glds.size());
    // With 12 levels and a cloneNumber of 10, `first` is 2, so copying starts at level 3. With 4
    // levels it is 0, the whole list. A cloneNumber of 0 or less makes it equal to `count`, an
    // empty range.
    const int first = std::max(0, count - std::max(0, cloneNumber));
    glds.insert(glds.end(), glds.begin() + first, glds.begin() + count);
    LoadLevelDatabase();
    if (first < count)
        engine::Log::InfoF("Cloned levels {} to {} as {} to {}", first + 1, count, count + 1,
                           glds.size());
}

void MapMakerTool::LogDuplicate() {
    if (const GameDatabase* db = LevelDatabase())
        DuplicateReport::Log(db->glds, dup);
}

void MapMakerTool::EstimatePowerLevel(int x) {
    const GameDatabase* db = LevelDatabase();
    if (!db || !IsLevel(x, "EstimatePowerLevel"))
        return;
    // Numbered by the level's index in the list, as the editor's estimate always was;
    // FindDuplicate's counts from 1, as the player does.
    engine::Log::Info(LevelPower::Estimate(db->glds[x]).Line(x));
}

void MapMakerTool::EstimatePowerAllLevel() {
    const GameDatabase* db = LevelDatabase();
    if (!db)
        return;
    for (int i = 0; i < static_cast<int>(db->glds.size()); ++i)
        EstimatePowerLevel(i);
}

bool MapMakerTool::Write() {
    const GameDatabase* db = LevelDatabase();
    if (!db)
        return false;
    if (contentFolder.empty()) {
        engine::Log::Error(
            "levels.txt not written: the editor was opened without a content folder");
        return false;
    }
    std::string error;
    if (!LevelListFile::Write(contentFolder, db->glds, error)) {
        engine::Log::Error("levels.txt not written: " + error);
        return false;
    }
    // Reached only after a successful write, so a refused or failed one leaves the changes counted
    // as unwritten.
    writtenLevels = db->glds;
    engine::Log::InfoF("Wrote {} levels to {} (the previous file is levels.txt.bak)",
                       db->glds.size(), engine::Printable((contentFolder / "levels.txt").string()));
    return true;
}

// Compares whole lists, so an edit that is later put back no longer counts. Changes still on the
// board are not seen here, and the answer is false until the first frame has taken writtenLevels.
bool MapMakerTool::HasUnwrittenChanges() const {
    const GameDatabase* db = GameDatabase::Instance();
    return db && writtenLevels && db->glds != *writtenLevels;
}

bool MapMakerTool::AskToQuit() {
    if (!HasUnwrittenChanges() || !quitPrompt || quitPrompt->IsActiveSelf())
        return true;
    // The question and its button must be up to date before the prompt opens, because OnFrame no
    // longer refreshes them while it is active.
    RefreshStatus();
    quitPrompt->SetActive(true);
    return false;
}

// Makes the same range checks as AddChampion but logs nothing, since it runs with every status
// refresh. A level that does not exist leaves the label empty.
void MapMakerTool::ShowPickedName(int line, const UINumberSelect* select, engine::TextLabel* name) {
    const GameDatabase* db = GameDatabase::Instance();
    if (!db || !select || !name)
        return;
    const ChampionOrigin* origin = line < static_cast<int>(db->championOrigins.size())
                                       ? db->championOrigins[line].Get()
                                       : nullptr;
    const int x = select->Current();
    const bool known = origin && x >= 0 && x < static_cast<int>(origin->upgradeTree.size()) &&
                       origin->upgradeTree[x];
    name->SetText(known ? origin->upgradeTree[x]->display_name : "");
}

void MapMakerTool::RefreshStatus() {
    ShowPickedName(kMeleeLine, fuzzleSelect.Get(), fuzzleName.Get());
    ShowPickedName(kRangedLine, tinboltSelect.Get(), tinboltName.Get());
    const GameDatabase* db = GameDatabase::Instance();
    if (!db)
        return;
    const bool unwritten = HasUnwrittenChanges();
    if (statusText) {
        std::string status =
            fmt::format("Editing level {} of {}", currentLevel + 1L, db->glds.size());
        // Guards the indexing in the next test, as currentLevel may lie outside the list, for
        // instance when the list is empty.
        const bool listed = currentLevel >= 0 && currentLevel < static_cast<int>(db->glds.size());
        // The board is compared as text, so moving a champion to another slot counts as a change
        // if its string differs.
        if (board && listed && board->SerializePositioning() != db->glds[currentLevel])
            status += "\nboard changed: S saves it into the level";
        if (unwritten)
            status += "\nlevels.txt not written yet: WRITE or Ctrl+S";
        statusText->SetText(std::move(status));
    }
    if (quitQuestion)
        quitQuestion->SetText(unwritten ? "levels.txt is not written.\nQuit without writing?"
                                        : "Quit the level editor?");
    if (writeAndQuit)
        writeAndQuit->SetActive(unwritten);
}
