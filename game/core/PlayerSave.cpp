/*
 * Reads and writes progress in two places: board, level and gold belong to the record that
 * SaveLoad holds, while the produced flags are integers in the world's stored settings, one key
 * per asset name. GetHighestMeleeLevel joins the record's level with the enemy board that the
 * loaded content lists for it.
 */
#include "game/core/PlayerSave.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/StoredSettings.h"
#include "engine/World.h"
#include "game/core/GameSaveFile.h"
#include "game/core/IProgressContent.h"
#include "game/core/SaveLoad.h"

namespace {

// The melee line's digit in a board string.
constexpr char kMeleeLine = '0';
// Characters per slot in a board string: the line digit and a two-digit level.
constexpr std::size_t kSlotChars = 3;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool PlayerSave::HasMergedChamp(const engine::Object& data) {
    // Only exactly 1 counts as produced; a missing key reads as 0.
    return engine::World::Current().Settings().GetInt(MergedKey(data), 0) == 1;
}

void PlayerSave::SetHasMergedChamp(const engine::Object& data, int value) {
    engine::World::Current().Settings().SetInt(MergedKey(data), value);
}

void PlayerSave::SavePlayerBoard(std::string board) {
    Kelm::SaveLoad::SaveFile().player_board = std::move(board);
}

std::string PlayerSave::GetPlayerBoard() {
    return Kelm::SaveLoad::SaveFile().player_board;
}

int PlayerSave::GetHighestMeleeLevel() {
    const int level = Kelm::SaveLoad::SaveFile().curGameLevel;
    const IProgressContent* content = IProgressContent::Loaded();
    const std::string* listed = content ? content->ListedEnemyBoard(level) : nullptr;
    if (!listed) {
        engine::Log::WarningF("No enemy board for level {}; the highest melee level is 1", level);
        return 1;
    }
    const std::string& board = *listed;
    engine::Log::Info(board);
    int highest = 1;
    // Steps over whole slots and ignores a shorter tail. In "003112010" the slots give melee level
    // 3, another line's slot that is skipped, and melee level 10, so the result is 10.
    for (std::size_t at = 0; at + kSlotChars <= board.size(); at += kSlotChars) {
        if (board[at] != kMeleeLine || !IsDigit(board[at + 1]) || !IsDigit(board[at + 2]))
            continue;
        highest = std::max(highest, (board[at + 1] - '0') * 10 + (board[at + 2] - '0'));
    }
    return highest;
}

void PlayerSave::InitGold() {
    onGoldChange.Raise(Kelm::SaveLoad::SaveFile().Gold());
}

std::string PlayerSave::MergedKey(const engine::Object& data) {
    std::string key(has_merged_champ);
    // The key template must contain {0}: without it find returns npos and replace throws
    // std::out_of_range.
    key.replace(key.find("{0}"), 3, data.GetName());
    return key;
}
