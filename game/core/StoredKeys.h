#pragma once

#include <string_view>

// The stored-settings keys the game reads and writes, each spelled once. Keys of the player's
// progress are old_player, the has_merged ones and the tutorial's; `save reset` deletes exactly
// those.
struct StoredKeys {
    // Present once a run has saved: the next start loads the save file instead of starting afresh.
    static constexpr std::string_view old_player = "old_player";
    // A champion level's "produced" flag; {0} is the name of its ChampionData asset.
    static constexpr std::string_view has_merged = "has_merged_{0}";
    // The displayed level at which the rate prompt was last shown.
    static constexpr std::string_view last_rate_level = "last_rate_level";
    // The first-run tutorial's steps, each 1 once done.
    static constexpr std::string_view tut_first_fight = "tut_first_fight";
    static constexpr std::string_view tut_first_buy_unit = "tut_first_buy_unit";
    static constexpr std::string_view tut_second_buy_unit = "tut_second_buy_unit";
    static constexpr std::string_view tut_first_merge = "tut_first_merge";
    // 1 (or absent) while the draw-mode tutorial is still to be played.
    static constexpr std::string_view play_draw_mode_first_time = "play_draw_mode_first_time";
    // Absent or 0: interstitials and banners may show; anything else: the player removed them.
    static constexpr std::string_view REMOVE_ADS = "REMOVE_ADS";
};
