#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Event.h"
#include "game/core/StoredKeys.h"

namespace engine {
class Object;
}

// The game's way to the player's progress: the save record held by Kelm::SaveLoad, and the
// progress flags kept in the stored settings.
class PlayerSave {
public:
    // Stored-settings key of a champion level's "produced" flag; {0} is the asset's name.
    static constexpr std::string_view has_merged_champ = StoredKeys::has_merged;
    // A fresh board: one level-1 melee champion in slot 2.
    static constexpr std::string_view init_board = "000000001000000000000000000000000000000000000";

    // Whether this champion level (a ChampionData asset) has been produced, by a merge or as a
    // line's level 1. The flag is keyed by the asset's name.
    static bool HasMergedChamp(const engine::Object& data);
    // Stores the produced flag of a champion level (a ChampionData asset).
    static void SetHasMergedChamp(const engine::Object& data, int value);
    // Keeps the player's board string in the record (written at the next save point).
    static void SavePlayerBoard(std::string board);
    // The player's board string.
    static std::string GetPlayerBoard();
    // The highest melee level on the current level's enemy board, at least 1.
    static int GetHighestMeleeLevel();
    // Raises onGoldChange with the unchanged gold, for listeners made with a new scene.
    static void InitGold();

    // Raised with the new total whenever the gold is set. Listeners remove themselves when their
    // object goes away.
    inline static engine::Event<std::int64_t> onGoldChange;

private:
    static std::string MergedKey(const engine::Object& data);
};
