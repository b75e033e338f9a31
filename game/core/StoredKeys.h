#pragma once

#include <string_view>

// The stored-settings keys the game reads and writes, each spelled once. Keys of the player's
// progress are old_player and the has_merged ones; `save reset` deletes exactly those.
struct StoredKeys {
    // Present once a run has saved: the next start loads the save file instead of starting afresh.
    static constexpr std::string_view old_player = "old_player";
    // A champion level's "produced" flag; {0} is the name of its ChampionData asset.
    static constexpr std::string_view has_merged = "has_merged_{0}";
    // The displayed level at which the rate prompt was last shown.
    static constexpr std::string_view last_rate_level = "last_rate_level";
    // 1 (or absent) while the draw-mode tutorial is still to be played.
    static constexpr std::string_view play_draw_mode_first_time = "play_draw_mode_first_time";
};
