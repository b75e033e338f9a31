#pragma once

#include <filesystem>
#include <string>
#include <vector>

class GameDatabase;
namespace engine {
class World;
}

// Turns a content folder (game.json, the champion line files, levels.txt) into the game's data
// assets: one GameDatabase, one ChampionOrigin per line, one ChampionData per level, one
// EnvironmentData per scenery and the two end-of-fight AudioClips, all wired together.
//
// Everything is read and checked before the first asset is made, so a broken folder leaves
// the world untouched. The error is handed back rather than logged, so the caller decides
// where it is shown (the command line prints it once, the game logs it).
//
// Champion templates are not built here: every ChampionData's champTemplate is left empty,
// and the scene builder fills it from the line's ChampionOrigin::look and the level's
// ChampionData::look once the database is loaded. Scenery and draw-board templates likewise
// come from EnvironmentData::scenery and BonusLevelData::drawBoard.
class ContentLoader {
public:
    // Loads the folder into the world and returns the database. Nullptr on the first broken
    // rule, with `error` naming the file, the entry or line, and the rule.
    static GameDatabase* Load(engine::World& world, const std::filesystem::path& folder,
                              std::string& error);
    // Whether the folder stays valid with `levels` as its level list (line i of levels.txt
    // is levels[i]): every rule of Load, with its error text, and nothing made.
    static bool CheckLevelList(const std::filesystem::path& folder,
                               const std::vector<std::string>& levels, std::string& error);
};
